// The four painting operations a cell needs.
#pragma once

#include "numeric/color.h"

namespace vellamir {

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
