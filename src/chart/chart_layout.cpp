/*
 * Turns a chart's size, scales and elements into pixel positions for a drawer, keeping no state
 * between calls. LayoutFrame fixes the area first and places caption, ticks and labels relative to
 * it. ElementLines sends both ends of a line through MapPoint, so the data lines up with the ticks
 * only when it is given the same area and scales.
 */
#include "chart/chart_layout.h"

namespace vellamir::chart {

PixelBox ChartAreaOf(int width, int height) {
  return {kLeftMargin, kTopMargin, width - kRightMargin, height - kBottomMargin};
}

// The vertical range runs from area.bottom to area.top because pixel rows grow downwards: RangeLow
// lands on the bottom row, RangeHigh on the top one.
PixelPoint MapPoint(const PixelBox& area, const ChartScale& x, const ChartScale& y, double valueX, double valueY) {
  return {MapToPixel(x, valueX, area.left, area.right), MapToPixel(y, valueY, area.bottom, area.top)};
}

ChartFrame LayoutFrame(int width, int height, const ChartScale& x, const ChartScale& y, const std::string& caption) {
  ChartFrame frame;
  frame.area = ChartAreaOf(width, height);
  const PixelBox& area = frame.area;
  // The caption ends at the area's right edge, its height above the area.
  frame.caption = {caption, {area.right + 1, area.top - kCaptionHeight}, TextAnchor::kTopRight};
  if (x.Visible) {
    for (const Tick& tick : TicksFor(x)) {
      const int column = MapToPixel(x, tick.value, area.left, area.right);
      const bool major = !tick.label.empty();
      // Starts one row below the area, whose edge row holds the border, so a labelled tick covers
      // bottom + 1 to bottom + 5.
      frame.ticks.push_back({{column, area.bottom + 1}, {column, area.bottom + (major ? kMajorTick : kMinorTick)}});
      if (major) frame.labels.push_back({tick.label, {column, area.bottom + kMajorTick + kLabelGap}});
    }
  }
  if (y.Visible) {
    for (const Tick& tick : TicksFor(y)) {
      const int row = MapToPixel(y, tick.value, area.bottom, area.top);
      const bool major = !tick.label.empty();
      frame.ticks.push_back({{area.left - (major ? kMajorTick : kMinorTick), row}, {area.left - 1, row}});
      if (major) {
        frame.labels.push_back({tick.label, {area.left - kMajorTick - kLabelGap, row}, TextAnchor::kMiddleRight});
      }
    }
  }
  return frame;
}

std::vector<PixelLine> ElementLines(const PixelBox& area, const ChartScale (&scales)[4],
                                    const std::vector<ChartElement>& elements, std::size_t from) {
  std::vector<PixelLine> lines;
  for (std::size_t i = from; i < elements.size(); ++i) {
    const ChartElement& element = elements[i];
    if (element.kind != ChartElement::Kind::Line) continue;
    // Layer 2 takes scales[2] and scales[3]; any other number falls back to the first pair.
    const int pair = element.layer == 2 ? 2 : 0;
    const ChartScale& x = scales[pair];
    const ChartScale& y = scales[pair + 1];
    lines.push_back(
        {MapPoint(area, x, y, element.x1, element.y1), MapPoint(area, x, y, element.x2, element.y2), element.color});
  }
  return lines;
}

}  // namespace vellamir::chart
