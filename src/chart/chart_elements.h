// The population chart's data: its ordered list of drawing elements and the
// pen state that new elements take.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "numeric/color.h"

namespace vellamir::chart {

using Color = TColor;

struct ChartElement {
  enum class Kind { MoveTo, Line };
  Kind kind = Kind::MoveTo;
  double x1 = 0.0;
  double y1 = 0.0;
  double x2 = 0.0;  // a move-to element has only its first point
  double y2 = 0.0;
  Color color = 0;
  int layer = 1;
};

class ChartFullError : public std::runtime_error {
 public:
  ChartFullError();
};

class ChartElements {
 public:
  static constexpr std::size_t kMaxElements = 1000;

  // Removes every element; pen colour and layer stay as they are.
  void Clear() { elements_.clear(); }
  void MoveTo(double x, double y);
  void Line(double x1, double y1, double x2, double y2);
  // Layers 1 and 2 exist; any other number is ignored. Returns whether the
  // layer was selected.
  bool SelectLayer(int layer);
  void SetDataColor(Color color) { color_ = color; }

  Color DataColor() const { return color_; }
  int ActiveLayer() const { return layer_; }
  std::size_t Count() const { return elements_.size(); }
  const ChartElement& operator[](std::size_t i) const { return elements_[i]; }
  const std::vector<ChartElement>& All() const { return elements_; }

 private:
  void Append(ChartElement element);

  std::vector<ChartElement> elements_;
  Color color_ = 0;  // black
  int layer_ = 1;
};

}  // namespace vellamir::chart
