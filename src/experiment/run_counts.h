// One run of an experiment, headless: its counts at every step.
#pragma once

#include <cstdint>
#include <vector>

#include "core/model/step_report.h"
#include "experiment/experiment_plan.h"

namespace vellamir::experiment {

// The counts of steps 1 .. steps of one run.
std::vector<StepCounts> RunCounts(const Setting& setting, std::uint64_t seed, std::uint64_t steps, LatticeSize lattice);

}  // namespace vellamir::experiment
