/*
 * Paints filled and outlined rectangles into a pixel buffer and copies that buffer out as bytes.
 * Right and bottom bounds are exclusive throughout. Both copies make sure the buffer exists before
 * they measure it.
 */
#include "core/model/raster_canvas.h"

#include <algorithm>

namespace vellamir {

namespace {

template <std::size_t kChannels>
void CopyBytes(const std::vector<std::uint32_t>& pixels, std::span<std::uint8_t> out) {
  std::uint8_t* byte = out.data();
  for (const std::uint32_t pixel : pixels) {
    // Shifting keeps the byte order independent of the machine's: 0xFF102030 gives 0x10, 0x20,
    // 0x30.
    byte[0] = static_cast<std::uint8_t>(pixel >> 16);
    byte[1] = static_cast<std::uint8_t>(pixel >> 8);
    byte[2] = static_cast<std::uint8_t>(pixel);
    if constexpr (kChannels == 4) byte[3] = 0xFF;
    byte += kChannels;
  }
}

}  // namespace

RasterCanvas::RasterCanvas(int width, int height) : width_(std::max(width, 0)), height_(std::max(height, 0)) {}

void RasterCanvas::AllocateWhite() const {
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), ToPixel(clWhite));
}

void RasterCanvas::CopyRgb(std::span<std::uint8_t> out) const {
  EnsurePixels();
  CopyBytes<3>(pixels_, out.first(pixels_.size() * 3));
}

void RasterCanvas::CopyRgba(std::span<std::uint8_t> out) const {
  EnsurePixels();
  CopyBytes<4>(pixels_, out.first(pixels_.size() * 4));
}

void RasterCanvas::Fill(int x1, int y1, int x2, int y2, std::uint32_t pixel) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, width_);
  y2 = std::min(y2, height_);
  // The row loop copes with an empty range by itself, but a reversed pointer range would send
  // std::fill out of bounds.
  if (x1 >= x2) return;
  for (int y = y1; y < y2; ++y) {
    std::uint32_t* row = pixels_.data() + Index(x1, y);
    std::fill(row, row + (x2 - x1), pixel);
  }
}

void RasterCanvas::RectangleClipped(int x1, int y1, int x2, int y2) {
  if (x2 <= x1 || y2 <= y1) return;
  // The pen's outline lies inside the rectangle; a wider pen draws a thicker
  // outline inwards.
  const int edge = std::max(penWidth_, 1);
  Fill(x1, y1, x2, y2, pen_);
  // A rectangle too thin for an interior turns the inset bounds round, and Fill paints nothing:
  // width 3 with edge 2 gives 2 to 1.
  if (brush_ != pen_) Fill(x1 + edge, y1 + edge, x2 - edge, y2 - edge, brush_);
}

}  // namespace vellamir
