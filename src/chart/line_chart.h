// What a line chart takes from its owner: elements appended in the current
// colour and layer. The desktop's chart widget and the browser's recorded
// chart both implement it, so that one report feeds either.
#pragma once

#include "numeric/color.h"

namespace vellamir::chart {

class LineChart {
 public:
  virtual ~LineChart() = default;
  // Removes every element; colour and layer stay.
  virtual void Clear() = 0;
  virtual void MoveTo(double x, double y) = 0;
  virtual void Line(double x1, double y1, double x2, double y2) = 0;
  // Layers 1 and 2 exist; any other number changes nothing.
  virtual void SelectLayer(int layer) = 0;
  virtual void SetDataColor(TColor color) = 0;
  // Layer 1's ranges across and up; the chart is drawn afresh with them.
  virtual void SetRanges(double xLow, double xHigh, double yLow, double yHigh) = 0;
};

}  // namespace vellamir::chart
