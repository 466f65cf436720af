// What the model tells its front end: the chart restart of a set-up, and the
// counts of every completed step. The desktop window draws the step label and
// the population chart from these; the batch runner writes CSV.
#pragma once

#include <cstdint>

namespace vellamir {

// Occupied sites of one step, counted before segregation.
struct StepCounts {
  std::int32_t total = 0;
  std::int32_t state2 = 0;
  std::int32_t state1 = 0;
  friend bool operator==(const StepCounts&, const StepCounts&) = default;
};

class StepReport {
 public:
  virtual ~StepReport() = default;
  // A set-up started a new run: remove every chart element and add a move-to
  // element at (0, 0).
  virtual void RestartChart() {}
  // Step `timeStep` (1, 2, ...) has completed with `counts`.
  virtual void StepCompleted(std::int32_t timeStep, const StepCounts& counts) = 0;
  // Steps 1 .. 299 also plot: select layer 1, then one segment each from
  // (timeStep - 1, previous) to (timeStep, current) for the total (red),
  // state 2 (green) and state 1 (blue). A front end without a chart leaves
  // it as it is.
  virtual void PlotStep(std::int32_t /*timeStep*/, const StepCounts& /*previous*/, const StepCounts& /*current*/) {}
};

}  // namespace vellamir
