// The population chart's side of the step report: a set-up restarts the
// chart at the origin, and each step up to the run length appends its three
// segments (total in red, state 2 in green, state 1 in blue), selecting
// layer 1 first, which repaints the chart with what came before.
#pragma once

#include <cstdint>

#include "chart/line_chart.h"
#include "core/model/step_report.h"

namespace vellamir::session {

class ChartReport {
 public:
  explicit ChartReport(chart::LineChart& chart) : chart_(chart) {}

  void Restart();
  void Plot(std::int32_t timeStep, const StepCounts& previous, const StepCounts& current);

 private:
  chart::LineChart& chart_;
};

}  // namespace vellamir::session
