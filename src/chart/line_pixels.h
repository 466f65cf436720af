// The pixels of a line from one pixel to another, one a column or a row
// along the longer axis (Bresenham's rule), both ends included: how the
// plot's picture draws its lines and how the page draws the chart's, so
// that both follow one rule.
#pragma once

#include <cmath>
#include <cstdlib>

#include "chart/chart_layout.h"

namespace vellamir::chart {

// The device pixel that stands for a chart pixel's centre at `scale`
// device pixels a pixel: the middle one of the scale's block.
inline int DevicePixel(int coordinate, double scale) {
  return static_cast<int>(std::floor(static_cast<double>(coordinate) * scale + (scale - 1.0) / 2.0));
}

// Calls pixel(x, y, last) for each pixel from a to b in order; `last` is
// true for b.
template <typename Pixel>
void ForEachLinePixel(PixelPoint a, PixelPoint b, Pixel&& pixel) {
  const int dx = std::abs(b.x - a.x);
  const int dy = -std::abs(b.y - a.y);
  const int sx = a.x < b.x ? 1 : -1;
  const int sy = a.y < b.y ? 1 : -1;
  int error = dx + dy;
  int x = a.x;
  int y = a.y;
  while (true) {
    const bool last = x == b.x && y == b.y;
    pixel(x, y, last);
    if (last) return;
    const int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x += sx;
    }
    if (doubled <= dx) {
      error += dx;
      y += sy;
    }
  }
}

}  // namespace vellamir::chart
