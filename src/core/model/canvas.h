// The four painting operations a cell needs, and the colour values they take.
#pragma once

#include <cstdint>

namespace vellamir {

// A colour as 0x00BBGGRR: red in the low byte.
using TColor = std::int32_t;

constexpr TColor RGB(int r, int g, int b) { return static_cast<TColor>(r | (g << 8) | (b << 16)); }

constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clWhite = RGB(255, 255, 255);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clGreen = RGB(0, 128, 0);
constexpr TColor clBlue = RGB(0, 0, 255);

class Canvas {
 public:
  virtual ~Canvas() = default;

  // 0 and 1 both give the thinnest, one-pixel pen.
  virtual void SetPenWidth(int width) = 0;
  virtual void SetBrushColor(TColor color) = 0;
  virtual void SetPenColor(TColor color) = 0;
  // A rectangle filled with the brush and outlined with the pen. The right
  // and bottom edges are not painted: it covers columns x1 .. x2-1 and rows
  // y1 .. y2-1.
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
};

}  // namespace vellamir
