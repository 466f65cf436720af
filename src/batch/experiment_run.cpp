#include "batch/experiment_run.h"

#include <algorithm>
#include <string>
#include <thread>

#include "batch/checked_output.h"
#include "batch/experiment_csv.h"
#include "batch/ordered_runner.h"
#include "batch/progress_display.h"
#include "batch/resource_limits.h"
#include "core/model/headless_run.h"
#include "export/counts_csv.h"
#include "platform/system.h"

namespace vellamir::batch {

namespace {

struct CollectingReport final : StepReport {
  void StepCompleted(std::int32_t, const StepCounts& c) override { counts.push_back(c); }
  std::vector<StepCounts> counts;
};

void WriteRunRows(std::ostream& out, const std::string& prefix, const std::vector<StepCounts>& counts) {
  std::string rows;
  for (std::size_t step = 0; step < counts.size(); ++step) {
    rows += prefix;
    rows += exporting::CountsRow(static_cast<std::int64_t>(step) + 1, counts[step]);
  }
  out << rows;
}

// The per-step sums of one setting's runs, written once its last run of
// this shard is in: as the summary, or as partial sums when the runs are
// divided among shards. Settings without a run in this shard are written
// too (with no runs), so that every shard's file has the same rows.
class SettingSums {
 public:
  SettingSums(const BatchOptions& options, const ExperimentPlan& plan, std::ostream& out)
      : plan_(plan), steps_(static_cast<std::size_t>(options.steps)), partial_(options.shard.has_value()), out_(out) {}

  void Add(std::uint64_t setting, const std::vector<StepCounts>& counts) {
    WriteUpTo(setting);
    if (sums_.empty()) sums_.resize(steps_);
    for (std::size_t step = 0; step < steps_; ++step) sums_[step].Add(counts[step]);
  }
  // Writes every setting that is still due.
  void Finish() { WriteUpTo(plan_.SettingCount()); }

 private:
  // Writes the settings before `end`.
  void WriteUpTo(std::uint64_t end) {
    while (next_ < end) {
      sums_.resize(steps_);
      const Setting setting = plan_.SettingAt(next_);
      for (std::size_t step = 0; step < steps_; ++step) {
        const std::string settingAndStep = SettingAndStep(setting, step + 1);
        out_ << (partial_ ? PartialSumsRow(settingAndStep, sums_[step]) : SummaryRow(settingAndStep, sums_[step]));
      }
      ThrowIfFailed(out_);
      sums_.clear();
      ++next_;
    }
  }

  const ExperimentPlan& plan_;
  std::size_t steps_;
  bool partial_;
  std::ostream& out_;
  std::uint64_t next_ = 0;  // the first setting not written yet
  std::vector<CountSums> sums_;
};

}  // namespace

std::vector<StepCounts> RunCounts(const Setting& setting, std::uint64_t seed, std::uint64_t steps,
                                  LatticeSize lattice) {
  CollectingReport report;
  report.counts.reserve(static_cast<std::size_t>(steps));
  HeadlessRun run(lattice, setting, seed, report);
  run.model.CreateCells();
  for (std::uint64_t step = 0; step < steps; ++step) run.model.RunTimeStep();
  return std::move(report.counts);
}

void RunExperiment(const BatchOptions& options, const ExperimentPlan& plan, std::ostream& out, std::ostream& err,
                   bool showProgress) {
  if (!options.summary) {
    out << RunsHeader();
  } else {
    out << (options.shard ? PartialSumsHeader() : SummaryHeader());
  }

  const unsigned threads = WorkerCount(options, plan, platform::AvailableProcessors());
  ProgressDisplay progress(err, plan.RunCount(), showProgress);
  SettingSums sums(options, plan, out);

  RunInOrder<std::vector<StepCounts>>(
      plan.RunCount(), threads,
      [&](std::uint64_t job) {
        const PlannedRun run = plan.RunAt(job);
        return RunCounts(plan.SettingAt(run.setting), run.seed, options.steps, options.lattice);
      },
      [&](std::uint64_t job, std::vector<StepCounts>&& counts) {
        const PlannedRun run = plan.RunAt(job);
        if (options.summary) {
          sums.Add(run.setting, counts);
        } else {
          WriteRunRows(out, RunPrefix(plan.SettingAt(run.setting), run), counts);
        }
        ThrowIfFailed(out);  // a full disk stops the experiment here
        progress.RunDone();
      });
  if (options.summary) sums.Finish();
  out.flush();
}

}  // namespace vellamir::batch
