// Where the population chart's parts go in a chart of a given size: the
// chart area inside its margins, the caption, each scale's ticks and labels,
// and the pixels of the data elements. Every front end draws from this, so
// that the desktop chart and the browser's chart agree pixel for pixel on
// everything but the glyphs.
#pragma once

#include <string>
#include <vector>

#include "chart/chart_elements.h"
#include "chart/chart_scale.h"

namespace vellamir::chart {

inline constexpr int kLeftMargin = 50;
inline constexpr int kRightMargin = 20;
inline constexpr int kTopMargin = 20;
inline constexpr int kBottomMargin = 40;
inline constexpr int kMajorTick = 5;
inline constexpr int kMinorTick = 3;
inline constexpr int kLabelGap = 2;
inline constexpr int kCaptionHeight = 16;

// Pixel columns left .. right and rows top .. bottom, both ends included.
struct PixelBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct PixelPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PixelPoint&) const = default;
};

// A one-pixel line from one pixel to another, both drawn.
struct PixelLine {
  PixelPoint from;
  PixelPoint to;
  Color color = 0;
};

// How a text sits at its anchor pixel.
enum class TextAnchor {
  kTopCentre,    // centred on the anchor's column, its top on the anchor's row
  kMiddleRight,  // ends left of the anchor's column, centred on its row
  kTopRight,     // ends left of the anchor's column, its top on the anchor's row
  kMiddleLeft,   // begins right of the anchor's column, centred on its row
};

struct PlacedText {
  std::string text;
  PixelPoint anchor;
  TextAnchor how = TextAnchor::kTopCentre;
  Color color = clBlack;
};

// The frame drawn around the data: the area (white, with a one-pixel black
// border on its edge), the caption above it, and the visible scales' ticks
// (black) and labels, in drawing order.
struct ChartFrame {
  PixelBox area;
  PlacedText caption;
  std::vector<PixelLine> ticks;
  std::vector<PlacedText> labels;
};

PixelBox ChartAreaOf(int width, int height);

// The frame of a chart of this size with layer 1's scales.
ChartFrame LayoutFrame(int width, int height, const ChartScale& x, const ChartScale& y, const std::string& caption);

// A data point's pixel through a pair of scales.
PixelPoint MapPoint(const PixelBox& area, const ChartScale& x, const ChartScale& y, double valueX, double valueY);

// The lines of the elements [from, end) as they are drawn, clipped to the
// area by the one who draws (a line element whose ends fall on one pixel is
// that pixel). `scales` are the chart's four: layer 1's x and y, layer 2's.
std::vector<PixelLine> ElementLines(const PixelBox& area, const ChartScale (&scales)[4],
                                    const std::vector<ChartElement>& elements, std::size_t from);

}  // namespace vellamir::chart
