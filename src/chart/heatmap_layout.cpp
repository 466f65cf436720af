#include "chart/heatmap_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "numeric/round_half_even.h"

namespace vellamir::chart {

namespace {

constexpr int kTop = 36;
constexpr int kBottomRoom = 46;
constexpr int kBarRoom = 130;  // right of the grid: the bar and its labels
constexpr int kBarGap = 24;
constexpr int kBarWidth = 18;
// The plot's text is 11 pixels an em; no digit, letter or sign of its font
// is wider than this, so a text of n characters fits in n times it.
constexpr int kWidestCharacter = 7;
constexpr int kTextHeight = 13;

// Colour anchors at eighths of the scale, from dark blue-violet to yellow,
// each lighter than the one before, told apart without hue as well.
constexpr std::array<std::array<int, 3>, 9> kAnchors = {{{68, 1, 84},
                                                         {71, 44, 122},
                                                         {59, 81, 139},
                                                         {44, 113, 142},
                                                         {33, 144, 141},
                                                         {39, 173, 129},
                                                         {92, 200, 99},
                                                         {170, 220, 50},
                                                         {253, 231, 37}}};

int TextWidth(const std::string& text) { return static_cast<int>(text.size()) * kWidestCharacter; }

// A value as the cell shows it: three significant digits or so, fixed.
std::string CellText(double value) {
  const double size = std::fabs(value);
  const int decimals = size >= 100.0 ? 0 : size >= 10.0 ? 1 : size >= 1.0 ? 2 : 3;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Whether a text on this colour reads better in white than in black.
bool Dark(Color color) {
  const int r = color & 0xFF;
  const int g = (color >> 8) & 0xFF;
  const int b = (color >> 16) & 0xFF;
  return 299 * r + 587 * g + 114 * b < 128 * 1000;
}

// The boundaries of `count` equal parts of [from, to], in whole pixels.
std::vector<int> Cuts(int from, int to, std::size_t count) {
  std::vector<int> cuts;
  for (std::size_t i = 0; i <= count; ++i) {
    const double at = from + static_cast<double>(i) * (to - from) / static_cast<double>(count);
    cuts.push_back(static_cast<int>(RoundHalfEven(at)));
  }
  return cuts;
}

}  // namespace

Color HeatColor(double t) {
  const double clamped = std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 0.0;
  const double position = clamped * 8.0;
  const auto low = std::min(static_cast<std::size_t>(position), std::size_t{7});
  const double within = position - static_cast<double>(low);
  int channels[3];
  for (std::size_t c = 0; c < 3; ++c) {
    const double value = kAnchors[low][c] + (kAnchors[low + 1][c] - kAnchors[low][c]) * within;
    channels[c] = static_cast<int>(RoundHalfEven(value));
  }
  return RGB(channels[0], channels[1], channels[2]);
}

PlotLayout LayoutHeatmap(const HeatmapData& data) {
  PlotLayout layout;
  int labelWidth = TextWidth(data.rowInput);
  for (const std::string& value : data.rowValues) labelWidth = std::max(labelWidth, TextWidth(value));
  const int left = std::min(20 + labelWidth, layout.width / 3);
  layout.area = {left, kTop, layout.width - kBarRoom, layout.height - kBottomRoom};
  const PixelBox& area = layout.area;
  layout.texts.push_back(
      {"Mean " + data.quantity + " at step " + std::to_string(data.step), {(area.left + area.right) / 2, 8}});
  layout.texts.push_back({data.rowInput, {area.left - 6, area.top - 16}, TextAnchor::kTopRight});
  layout.texts.push_back({data.columnInput, {(area.left + area.right) / 2, area.bottom + kMajorTick + kLabelGap + 16}});

  const std::size_t rows = data.rowValues.size();
  const std::size_t columns = data.columnValues.size();
  double lowest = 0.0;
  double highest = 0.0;
  if (!data.values.empty()) {
    const auto [low, high] = std::minmax_element(data.values.begin(), data.values.end());
    lowest = *low;
    highest = *high;
  }
  const double span = highest - lowest;
  const auto shareOf = [&](double value) { return span > 0.0 ? (value - lowest) / span : 0.5; };

  // The cells, each [x0, x1) x [y0, y1) inside the area's border.
  if (rows > 0 && columns > 0 && data.values.size() == rows * columns) {
    const std::vector<int> xs = Cuts(area.left + 1, area.right, columns);
    const std::vector<int> ys = Cuts(area.top + 1, area.bottom, rows);
    for (std::size_t r = 0; r < rows; ++r) {
      for (std::size_t c = 0; c < columns; ++c) {
        const double value = data.values[r * columns + c];
        const Color color = HeatColor(shareOf(value));
        const int x0 = xs[c];
        const int x1 = xs[c + 1];
        const int y0 = ys[r];
        const int y1 = ys[r + 1];
        layout.bands.push_back({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, color, 255});
        const std::string text = CellText(value);
        if (TextWidth(text) + 4 <= x1 - x0 && kTextHeight + 2 <= y1 - y0) {
          layout.texts.push_back(
              {text, {(x0 + x1) / 2, (y0 + y1) / 2}, TextAnchor::kMiddleLeft, Dark(color) ? clWhite : clBlack});
          // Centred: the anchor is the text's left end, half its width before the middle.
          layout.texts.back().anchor.x -= TextWidth(text) / 2;
        }
      }
    }
    for (std::size_t r = 0; r < rows; ++r) {
      layout.texts.push_back(
          {data.rowValues[r], {area.left - kLabelGap - 2, (ys[r] + ys[r + 1]) / 2}, TextAnchor::kMiddleRight});
    }
    for (std::size_t c = 0; c < columns; ++c) {
      layout.texts.push_back({data.columnValues[c], {(xs[c] + xs[c + 1]) / 2, area.bottom + kLabelGap + 2}});
    }
  }

  // The colour bar, a line a pixel row, lowest at the bottom, with the
  // values' scale beside it.
  const int barLeft = area.right + kBarGap;
  for (int y = area.top; y <= area.bottom; ++y) {
    const double t = static_cast<double>(area.bottom - y) / static_cast<double>(area.bottom - area.top);
    layout.keys.push_back({{{barLeft, y}, {barLeft + kBarWidth, y}}, HeatColor(t), 1, {}});
  }
  const ChartScale scale{lowest, span > 0.0 ? highest : lowest + 1.0};
  for (const Tick& tick : TicksFor(scale)) {
    const int row = MapToPixel(scale, tick.value, area.bottom, area.top);
    const bool major = !tick.label.empty();
    const int end = barLeft + kBarWidth + 1;
    layout.ticks.push_back({{end, row}, {end + (major ? kMajorTick : kMinorTick), row}});
    if (major) layout.texts.push_back({tick.label, {end + kMajorTick + kLabelGap, row}, TextAnchor::kMiddleLeft});
  }
  return layout;
}

}  // namespace vellamir::chart
