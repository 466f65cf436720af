// One lattice site: its pixel position, state, growth probability and the
// counters and time marks the rules need. It paints itself as a grey square.
#pragma once

#include <cstdint>

#include "core/model/canvas.h"
#include "core/runtime/extended.h"

namespace vellamir {

class TCell {
 public:
  TCell(std::int32_t positionX, std::int32_t positionY, std::int32_t size)
      : PositionX_(positionX), PositionY_(positionY), Size_(size) {}

  std::int32_t CountState2 = 0;
  std::int32_t CountState1 = 0;
  std::int32_t Distance = 0;
  Extended Probability;
  std::int32_t TimeStamp = 0;
  std::int32_t Age = 0;
  std::int32_t GrayLevel = 0;

  // Published properties: read directly, written through setters that only
  // store the value (setting the state does not repaint the cell).
  std::int32_t PositionX() const { return PositionX_; }
  std::int32_t PositionY() const { return PositionY_; }
  std::int32_t Size() const { return Size_; }
  std::int32_t State() const { return State_; }
  void SetPositionX(std::int32_t value) { PositionX_ = value; }
  void SetPositionY(std::int32_t value) { PositionY_ = value; }
  void SetSize(std::int32_t value) { Size_ = value; }
  void SetState(std::int32_t value) { State_ = value; }

  // Paints the square of half-edge Size around the centre in the grey level
  // GrayLevel mod 256. A template so that the model's raster canvas is called
  // directly; any Canvas works.
  template <typename CanvasType>
  void Draw(CanvasType& canvas) const {
    canvas.SetPenWidth(0);
    const int g = GrayLevel & 0xFF;
    const TColor grey = RGB(g, g, g);
    canvas.SetBrushColor(grey);
    canvas.SetPenColor(grey);
    canvas.Rectangle(PositionX_ - Size_, PositionY_ - Size_, PositionX_ + Size_, PositionY_ + Size_);
  }

 private:
  std::int32_t PositionX_;
  std::int32_t PositionY_;
  std::int32_t Size_;
  std::int32_t State_ = 0;
};

}  // namespace vellamir
