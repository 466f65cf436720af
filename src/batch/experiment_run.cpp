/*
 * Computes the plan's runs on worker threads and gathers their steps in one output object that
 * writes to `out`. The job number links the two callbacks: the first turns it into a planned run
 * and computes it, the second looks the same run up again to label the steps it adds.
 */
#include "batch/experiment_run.h"

#include <algorithm>
#include <string>
#include <thread>

#include "batch/checked_output.h"
#include "batch/progress_display.h"
#include "batch/resource_limits.h"
#include "experiment/batch_options.h"
#include "experiment/experiment_output.h"
#include "experiment/experiment_plan.h"
#include "experiment/ordered_runner.h"
#include "experiment/run_counts.h"
#include "platform/system.h"

namespace vellamir::batch {

void RunExperiment(const experiment::BatchOptions& options, const experiment::ExperimentPlan& plan, std::ostream& out,
                   std::ostream& err, bool showProgress, experiment::PlotSamples* plot) {
  experiment::ExperimentOutput output(options, plan, out, plot);
  const unsigned threads = WorkerCount(options, plan, platform::AvailableProcessors());
  ProgressDisplay progress(err, plan.RunCount(), showProgress);
  experiment::RunInOrder<experiment::RunSteps>(
      plan.RunCount(), threads,
      [&](std::uint64_t job) {
        // Worker code reads the plan and options through const references and returns its steps,
        // so it touches neither `output` nor `progress`.
        const experiment::PlannedRun run = plan.RunAt(job);
        return experiment::RunCounts(plan.SettingAt(run.setting), run.seed, options.steps, options.lattice,
                                     options.measures);
      },
      [&](std::uint64_t job, experiment::RunSteps&& steps) {
        output.Add(plan.RunAt(job), steps);
        ThrowIfFailed(out);  // a full disk stops the experiment here
        progress.RunDone();
      });
  // Skipped when a run or a failed write throws, so a stopped experiment does not get its closing
  // output.
  output.Finish();
}

}  // namespace vellamir::batch
