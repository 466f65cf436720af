/*
 * Draws a step's counts as three segments, each from the previous count to the current one: step 1
 * spans x from 0 to 1. Restart clears the chart for a new run.
 */
#include "session/chart_report.h"

#include "numeric/color.h"

namespace vellamir::session {

void ChartReport::Restart() {
  chart_.Clear();
  chart_.MoveTo(0.0, 0.0);
}

void ChartReport::Plot(std::int32_t timeStep, const StepCounts& previous, const StepCounts& current) {
  const double from = static_cast<double>(timeStep) - 1.0;
  const double to = static_cast<double>(timeStep);
  chart_.SelectLayer(1);
  chart_.SetDataColor(clRed);
  chart_.Line(from, previous.total, to, current.total);
  chart_.SetDataColor(clGreen);
  chart_.Line(from, previous.state2, to, current.state2);
  chart_.SetDataColor(clBlue);
  chart_.Line(from, previous.state1, to, current.state1);
}

}  // namespace vellamir::session
