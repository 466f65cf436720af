/*
 * Collects drawing steps in order, up to a fixed number, and stamps them with the current color
 * and layer.
 */
#include "chart/chart_elements.h"

namespace vellamir::chart {

ChartFullError::ChartFullError() : std::runtime_error("The chart holds 1000 elements and cannot take another") {}

void ChartElements::Append(ChartElement element) {
  // Tested before anything changes, so a full chart keeps its elements.
  if (elements_.size() >= kMaxElements) throw ChartFullError();
  // Room for a whole run at once, so that steps never reallocate.
  if (elements_.capacity() == 0) elements_.reserve(kMaxElements);
  // Overwrites whatever color and layer the caller's element carried.
  element.color = color_;
  element.layer = layer_;
  elements_.push_back(element);
}

void ChartElements::MoveTo(double x, double y) { Append({ChartElement::Kind::MoveTo, x, y, x, y}); }

void ChartElements::Line(double x1, double y1, double x2, double y2) {
  Append({ChartElement::Kind::Line, x1, y1, x2, y2});
}

// Layers other than 1 and 2 return false and leave the current one selected.
bool ChartElements::SelectLayer(int layer) {
  if (layer != 1 && layer != 2) return false;
  layer_ = layer;
  return true;
}

}  // namespace vellamir::chart
