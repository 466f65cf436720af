// A canvas over a plain buffer of 32-bit pixels 0xFFRRGGBB, row by row with
// no padding: the layout a desktop toolkit can show without converting it,
// and that an image encoder can save.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/model/canvas.h"

namespace vellamir {

class RasterCanvas final : public Canvas {
 public:
  // A new raster is entirely white. Its memory is taken at the first paint
  // or read, so that a model that never paints costs none.
  RasterCanvas(int width, int height);

  void SetPenWidth(int width) override { penWidth_ = width; }
  void SetBrushColor(TColor color) override { brush_ = ToPixel(color); }
  void SetPenColor(TColor color) override { pen_ = ToPixel(color); }
  void Rectangle(int x1, int y1, int x2, int y2) override {
    EnsurePixels();
    // Cells are painted with pen and brush alike and lie inside the raster;
    // that case runs inline, without clipping.
    if (pen_ == brush_ && x1 >= 0 && y1 >= 0 && x1 < x2 && y1 < y2 && x2 <= width_ && y2 <= height_) {
      FillInside(x1, y1, x2, y2, pen_);
    } else {
      RectangleClipped(x1, y1, x2, y2);
    }
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::uint32_t* Pixels() const {
    EnsurePixels();
    return pixels_.data();
  }
  std::uint32_t Pixel(int x, int y) const { return Pixels()[Index(x, y)]; }
  int BytesPerLine() const { return width_ * 4; }
  // The pixels as bytes, row by row: R, G, B for an encoder, or R, G, B and
  // an opaque A for a browser's canvas. `out` holds 3 or 4 bytes a pixel.
  void CopyRgb(std::span<std::uint8_t> out) const;
  void CopyRgba(std::span<std::uint8_t> out) const;

  static constexpr std::uint32_t ToPixel(TColor color) {
    const auto c = static_cast<std::uint32_t>(color);
    return 0xFF000000U | ((c & 0xFFU) << 16) | (c & 0xFF00U) | ((c >> 16) & 0xFFU);
  }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }
  void EnsurePixels() const {
    if (pixels_.empty()) AllocateWhite();
  }
  void AllocateWhite() const;
  void Fill(int x1, int y1, int x2, int y2, std::uint32_t pixel);
  void RectangleClipped(int x1, int y1, int x2, int y2);
  void FillInside(int x1, int y1, int x2, int y2, std::uint32_t pixel) {
    std::uint32_t* row = pixels_.data() + Index(x1, y1);
    const auto width = static_cast<std::size_t>(x2 - x1);
    for (int y = y1; y < y2; ++y, row += width_) {
      for (std::size_t x = 0; x < width; ++x) row[x] = pixel;
    }
  }

  int width_;
  int height_;
  mutable std::vector<std::uint32_t> pixels_;
  int penWidth_ = 1;
  std::uint32_t pen_ = ToPixel(clBlack);
  std::uint32_t brush_ = ToPixel(clWhite);
};

}  // namespace vellamir
