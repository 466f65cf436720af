// Runs an experiment: every run of the plan on worker threads, written as
// long-format CSV in plan order, or summarised per setting and step from
// exact sums (a shard of a summary writes its partial sums instead).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "batch/count_sums.h"
#include "batch/experiment_plan.h"
#include "core/model/step_report.h"

namespace vellamir::batch {

// The counts of steps 1 .. steps of one run.
std::vector<StepCounts> RunCounts(const Setting& setting, std::uint64_t seed, std::uint64_t steps, LatticeSize lattice);

void RunExperiment(const BatchOptions& options, const ExperimentPlan& plan, std::ostream& out, std::ostream& err,
                   bool showProgress);

}  // namespace vellamir::batch
