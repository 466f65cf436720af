// The browser's chart: it records the elements and scales that the page
// draws. A set-up's Clear starts a new generation, which tells the page to
// draw the chart afresh; otherwise it draws only what was appended.
#pragma once

#include <cstdint>

#include "chart/chart_elements.h"
#include "chart/chart_scale.h"
#include "chart/line_chart.h"

namespace vellamir::web {

class RecordedChart final : public chart::LineChart {
 public:
  void Clear() override {
    elements_.Clear();
    ++generation_;
  }
  void MoveTo(double x, double y) override { elements_.MoveTo(x, y); }
  void Line(double x1, double y1, double x2, double y2) override { elements_.Line(x1, y1, x2, y2); }
  void SelectLayer(int layer) override { elements_.SelectLayer(layer); }
  void SetDataColor(TColor color) override { elements_.SetDataColor(color); }
  void SetRanges(double xLow, double xHigh, double yLow, double yHigh) override {
    scales[0] = {xLow, xHigh};
    scales[1] = {yLow, yHigh};
    ++generation_;
  }

  const chart::ChartElements& Elements() const { return elements_; }
  std::uint32_t Generation() const { return generation_; }
  // Layer 1's x and y, layer 2's x and y; layer 2's are hidden.
  chart::ChartScale scales[4] = {{}, {}, {0.0, 1.0, false}, {0.0, 1.0, false}};

 private:
  chart::ChartElements elements_;
  std::uint32_t generation_ = 0;
};

}  // namespace vellamir::web
