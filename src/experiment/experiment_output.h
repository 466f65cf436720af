// What an experiment writes as its runs come in, in the plan's order: every
// run's rows, or each setting's summary (a shard: its partial sums) once its
// last run is in; and, when asked, each setting's samples for the plot. The
// batch runner writes it to a file or standard output, the windows into
// memory: the same bytes.
#pragma once

#include <ostream>
#include <vector>

#include "core/model/step_report.h"
#include "experiment/batch_options.h"
#include "experiment/count_sums.h"
#include "experiment/experiment_plan.h"
#include "experiment/plot_samples.h"
#include "experiment/run_counts.h"

namespace vellamir::experiment {

class ExperimentOutput {
 public:
  // Writes the header. `plot` (may be null) takes each setting's sums of a
  // summary; it must outlive this.
  ExperimentOutput(const BatchOptions& options, const ExperimentPlan& plan, std::ostream& out,
                   PlotSamples* plot = nullptr);

  // The next run's counts (and measures) at steps 1 .. steps.
  void Add(const PlannedRun& run, const RunSteps& steps);
  // Writes every setting that is still due (settings with no run in this
  // shard too, so that every shard's file has the same rows).
  void Finish();

 private:
  void WriteSettingsBefore(std::uint64_t end);

  const ExperimentPlan& plan_;
  std::size_t steps_;
  bool summary_;
  bool partial_;
  std::ostream& out_;
  PlotSamples* plot_;
  MeasureSet measures_;
  std::uint64_t next_ = 0;  // the first setting not written yet
  std::vector<CountSums> sums_;
};

}  // namespace vellamir::experiment
