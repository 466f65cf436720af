// Runs an experiment: every run of the plan on worker threads, written as
// long-format CSV in plan order, or summarised per setting and step from
// exact sums (a shard of a summary writes its partial sums instead).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/model/step_report.h"
#include "experiment/batch_options.h"
#include "experiment/experiment_plan.h"
#include "experiment/plot_samples.h"

namespace vellamir::batch {

void RunExperiment(const experiment::BatchOptions& options, const experiment::ExperimentPlan& plan, std::ostream& out,
                   std::ostream& err, bool showProgress, experiment::PlotSamples* plot = nullptr);

}  // namespace vellamir::batch
