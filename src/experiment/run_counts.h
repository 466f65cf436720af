// One run of an experiment, headless: its counts at every step, and the
// measures of form asked for.
#pragma once

#include <cstdint>
#include <vector>

#include "core/measures/measure_table.h"
#include "core/model/step_report.h"
#include "experiment/experiment_plan.h"

namespace vellamir::experiment {

struct RunSteps {
  std::vector<StepCounts> counts;      // of steps 1 .. steps
  std::vector<MeasureValue> measures;  // step by step, the measures asked for each; empty without
  std::size_t measuresPerStep = 0;
};

// Runs steps 1 .. steps of one run, measuring `measures` after each.
RunSteps RunCounts(const Setting& setting, std::uint64_t seed, std::uint64_t steps, LatticeSize lattice,
                   const MeasureSet& measures = {});

}  // namespace vellamir::experiment
