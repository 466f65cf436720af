/*
 * Lays out a plot of means and deviation bands as lists of shapes and texts in pixels, without
 * drawing anything. LayoutPlot fixes the area and both scales, then AddSeries, AddScales and
 * AddLegend append to the one PlotLayout, reading its area. The y scale comes from the same shown
 * counts that are drawn, so hiding a count can change it. Curves and legend rows agree because
 * both take colours from SettingColor and dashes from CountDashes by the same indices. SampleSteps
 * stands apart and picks the steps to sample.
 */
#include "chart/plot_layout.h"

#include <algorithm>
#include <cmath>

namespace vellamir::chart {

namespace {

// The plot area leaves room for the y labels on the left, the caption above,
// the x labels and the axis title below, and the legend on the right.
constexpr int kPlotLeft = 60;
constexpr int kPlotTop = 36;
constexpr int kPlotBottomRoom = 46;
constexpr int kLegendWidth = 230;
constexpr int kLegendRow = 18;
constexpr int kKeyLength = 28;
constexpr int kMeanWidth = 2;
constexpr int kBandAlpha = 48;  // of 255: eight overlapping bands stay readable
// Counts and steps are whole numbers: an empty plot's scales run to 10.
constexpr double kLeastRange = 10.0;

// Colours told apart by most people with a colour vision deficiency.
constexpr Color kPalette[] = {RGB(0, 114, 178), RGB(213, 94, 0),   RGB(0, 158, 115),   RGB(204, 121, 167),
                              RGB(230, 159, 0), RGB(86, 180, 233), RGB(102, 102, 102), RGB(136, 34, 85)};

// Takes the upper edge of the bands, mean plus deviation, so that they fit under the scale's top.
// Hidden counts don't stretch the scale, a missing deviation counts as 0, and without data the
// result is 0, which ScaleTop replaces by kLeastRange.
double HighestValue(const PlotData& data) {
  double highest = 0.0;
  for (const PlotSeries& series : data.series) {
    for (int count = 0; count < kPlotCounts; ++count) {
      if (!data.shown[static_cast<std::size_t>(count)]) continue;
      const auto& means = series.mean[static_cast<std::size_t>(count)];
      const auto& deviations = series.deviation[static_cast<std::size_t>(count)];
      for (std::size_t i = 0; i < means.size(); ++i) {
        const double deviation = i < deviations.size() ? deviations[i] : 0.0;
        highest = std::max(highest, means[i] + deviation);
      }
    }
  }
  return highest;
}

// The y range's top: the highest value, raised to a whole number of the
// ticks' step so that the top carries a label.
double ScaleTop(double highest) {
  if (!(highest > 0.0)) return kLeastRange;
  ChartScale probe{0.0, highest};
  const std::vector<Tick> ticks = TicksFor(probe);
  double step = 0.0;
  // Finds the distance between the first two labelled ticks. For a highest value of 37 the labels
  // fall at 0, 10, 20 and 30, so the step is 10 and the top becomes ceil(3.7) * 10 = 40.
  for (std::size_t i = 1; i < ticks.size() && step == 0.0; ++i) {
    if (!ticks[i].label.empty()) {
      for (std::size_t j = 0; j < i; ++j) {
        if (!ticks[j].label.empty()) step = ticks[i].value - ticks[j].value;
      }
    }
  }
  // Without two labelled ticks there is no step to round to, and the range ends at the highest
  // value itself.
  if (!(step > 0.0)) return highest;
  return std::ceil(highest / step) * step;
}

void AddScales(PlotLayout& layout, const ChartScale& x, const ChartScale& y, const std::string& quantity) {
  const PixelBox& area = layout.area;
  for (const Tick& tick : TicksFor(x)) {
    const int column = MapToPixel(x, tick.value, area.left, area.right);
    const bool major = !tick.label.empty();
    layout.ticks.push_back({{column, area.bottom + 1}, {column, area.bottom + (major ? kMajorTick : kMinorTick)}});
    if (major) layout.texts.push_back({tick.label, {column, area.bottom + kMajorTick + kLabelGap}});
  }
  for (const Tick& tick : TicksFor(y)) {
    const int row = MapToPixel(y, tick.value, area.bottom, area.top);
    const bool major = !tick.label.empty();
    layout.ticks.push_back({{area.left - (major ? kMajorTick : kMinorTick), row}, {area.left - 1, row}});
    if (major)
      layout.texts.push_back({tick.label, {area.left - kMajorTick - kLabelGap, row}, TextAnchor::kMiddleRight});
  }
  layout.texts.push_back({"step", {(area.left + area.right) / 2, area.bottom + kMajorTick + kLabelGap + 16}});
  layout.texts.push_back({quantity, {area.left, area.top - 16}});
}

// The band is one closed outline: its upper edge from left to right, then its lower edge back from
// right to left. Three samples give six points, the last below the first.
void AddSeries(PlotLayout& layout, const PlotData& data, const ChartScale& x, const ChartScale& y) {
  for (std::size_t s = 0; s < data.series.size(); ++s) {
    const PlotSeries& series = data.series[s];
    for (int count = 0; count < kPlotCounts; ++count) {
      const auto c = static_cast<std::size_t>(count);
      if (!data.shown[c]) continue;
      PlotBand band{{}, SettingColor(s), kBandAlpha};
      PlotLine line{{}, SettingColor(s), kMeanWidth, CountDashes(count)};
      // Samples without both a step and a mean are left out.
      const std::size_t points = std::min(data.at.size(), series.mean[c].size());
      for (std::size_t i = 0; i < points; ++i) {
        const auto step = static_cast<double>(data.at[i]);
        const double deviation = i < series.deviation[c].size() ? series.deviation[c][i] : 0.0;
        line.points.push_back(MapPoint(layout.area, x, y, step, series.mean[c][i]));
        band.points.push_back(MapPoint(layout.area, x, y, step, series.mean[c][i] + deviation));
      }
      // The index is unsigned, so it is tested before it is decremented: the body sees points - 1
      // down to 0, and nothing when points is 0.
      for (std::size_t i = points; i-- > 0;) {
        const double deviation = i < series.deviation[c].size() ? series.deviation[c][i] : 0.0;
        band.points.push_back(
            MapPoint(layout.area, x, y, static_cast<double>(data.at[i]), series.mean[c][i] - deviation));
      }
      if (points > 0) {
        layout.bands.push_back(std::move(band));
        layout.lines.push_back(std::move(line));
      }
    }
  }
}

// The legend right of the area: the counts' dashes first, then one row a
// setting in its colour, as many as fit, and how many more there are.
void AddLegend(PlotLayout& layout, const PlotData& data) {
  const int left = layout.area.right + 16;
  int row = layout.area.top + kLegendRow / 2;
  const auto addRow = [&](const std::string& text, Color color, std::vector<int> dashes) {
    layout.keys.push_back({{{left, row}, {left + kKeyLength, row}}, color, kMeanWidth, std::move(dashes)});
    layout.texts.push_back({text, {left + kKeyLength + 6, row}, TextAnchor::kMiddleLeft});
    row += kLegendRow;
  };
  for (int count = 0; count < kPlotCounts; ++count) {
    if (!data.shown[static_cast<std::size_t>(count)]) continue;
    addRow(data.measure.empty() ? CountName(count) : data.measure, clBlack, CountDashes(count));
  }
  row += kLegendRow / 2;
  const int last = layout.area.bottom - kLegendRow / 2;
  for (std::size_t s = 0; s < data.series.size(); ++s) {
    // The last setting is still drawn on the row where the summary would go, so the summary stands
    // for at least two settings. With three counts shown, settings start at row 108 and 18 of them
    // fit before row 432: a 19th alone is drawn there, while 20 settings give "and 2 more
    // settings".
    if (row + kLegendRow > last && s + 1 < data.series.size()) {
      layout.texts.push_back(
          {"and " + std::to_string(data.series.size() - s) + " more settings", {left, row}, TextAnchor::kMiddleLeft});
      return;
    }
    addRow(data.series[s].name, SettingColor(s), {});
  }
}

}  // namespace

Color SettingColor(std::size_t setting) { return kPalette[setting % std::size(kPalette)]; }

std::vector<int> CountDashes(int count) {
  switch (count) {
    case 1:
      return {8, 4};
    case 2:
      return {2, 3};
    default:
      return {};
  }
}

// Index 1 is state 2 and index 2 is state 1, the order of the arrays in PlotSeries; CountDashes
// must keep to it too.
const char* CountName(int count) {
  switch (count) {
    case 1:
      return "state 2";
    case 2:
      return "state 1";
    default:
      return "total";
  }
}

std::vector<std::uint64_t> SampleSteps(std::uint64_t steps, std::size_t most) {
  std::vector<std::uint64_t> at;
  if (steps == 0 || most == 0) return at;
  // A limit of 1 yields just the last step; it must be handled here, since intervals below would
  // be 0 and divide by zero.
  if (steps <= most || most == 1) {
    for (std::uint64_t step = steps <= most ? 1 : steps; step <= steps; ++step) at.push_back(step);
    return at;
  }
  // Sample i of most - 1 intervals falls at 1 + round(i * (steps - 1) / (most - 1)),
  // in integers, so every platform picks the same steps.
  const std::uint64_t intervals = most - 1;
  // Splitting the span into quotient and remainder avoids the large product i * (steps - 1). For
  // 12 steps and 4 samples, span is 11 and intervals 3: i = 1 gives 1 + 3 + (4 + 3) / 6 = 5, and
  // the whole list is 1, 5, 8, 12.
  for (std::uint64_t i = 0; i <= intervals; ++i) {
    const std::uint64_t span = steps - 1;
    const std::uint64_t whole = span / intervals * i;
    const std::uint64_t rest = span % intervals * i;
    at.push_back(1 + whole + (2 * rest + intervals) / (2 * intervals));
  }
  return at;
}

PlotLayout LayoutPlot(const PlotData& data) {
  PlotLayout layout;
  layout.area = {kPlotLeft, kPlotTop, kPlotWidth - kLegendWidth, kPlotHeight - kPlotBottomRoom};
  // A run shorter than ten steps fills only the left part of the area: three steps end at 3 of 10.
  const ChartScale x{0.0, std::max(static_cast<double>(data.steps), kLeastRange)};
  const ChartScale y{0.0, ScaleTop(HighestValue(data))};
  const std::string quantity = data.measure.empty() ? "cells" : data.measure;
  layout.texts.push_back({"Mean " + quantity + " per step, band: one standard deviation",
                          {(layout.area.left + layout.area.right) / 2, 8}});
  AddSeries(layout, data, x, y);
  AddScales(layout, x, y, quantity);
  AddLegend(layout, data);
  return layout;
}

}  // namespace vellamir::chart
