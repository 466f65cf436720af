// An experiment's plot as a PNG file, drawn from its layout into a raster of
// our own, text included, so that the desktop, the page and the batch runner
// write the very same bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "chart/plot_layout.h"

namespace vellamir::exporting {

// The size of the plot's texts, in pixels an em, as the chart's.
inline constexpr int kPlotTextSize = 11;

// The picture's bytes, or nothing when the font cannot be read.
std::optional<std::string> PlotPng(const chart::PlotLayout& layout, std::span<const std::uint8_t> font);

// The picture's pixels (R, G, B, A row by row) at `scale` device pixels a
// layout pixel, as a window shows it on a denser screen: lines, borders and
// text drawn at that density, not enlarged. Scale 1 gives PlotPng's pixels.
struct PlotPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};
std::optional<PlotPixels> DrawPlot(const chart::PlotLayout& layout, std::span<const std::uint8_t> font, int scale);

}  // namespace vellamir::exporting
