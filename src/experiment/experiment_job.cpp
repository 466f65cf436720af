/*
 * Runs a planned experiment on a collector thread, which has workers compute the runs and takes
 * their counts back in the plan's order. A worker asks MayStartRun before it begins a run, so a
 * pause or a cancel takes effect between runs, not inside one. The mutex guards the state, the
 * failure text and the results; the count of delivered runs is atomic and read without it. Once
 * finished, cancelled or failed, the state no longer answers to Pause, Resume or Cancel.
 */
#include "experiment/experiment_job.h"

#include <exception>
#include <sstream>

#include "experiment/experiment_output.h"
#include "experiment/ordered_runner.h"
#include "experiment/run_counts.h"

namespace vellamir::experiment {

namespace {

// Thrown by a worker that finds the job cancelled: RunInOrder stops every
// worker and hands it on.
struct Cancelled {};

// Works on a copy, so the job's own options stay those of a summary. With `summary` off,
// ExperimentOutput writes a row per run and step instead of sums.
BatchOptions PerRunOptions(BatchOptions options) {
  options.summary = false;
  options.plot.reset();
  return options;
}

}  // namespace

ExperimentJob::ExperimentJob(const BatchOptions& options, bool perRunRows, unsigned threads,
                             std::function<void()> ended)
    : options_(options),
      plan_(options_, options_.seed.value_or(0)),
      perRunRows_(perRunRows),
      threads_(threads),
      ended_(std::move(ended)),
      collector_([this] {
        Run();
        if (ended_) ended_();
      }) {}

// The cancel has to come first: it wakes workers held in a pause, without which the join would not
// return. `ended` must not destroy the job, since it runs on the very thread joined here.
ExperimentJob::~ExperimentJob() {
  Cancel();
  collector_ = {};  // joins
}

void ExperimentJob::Pause() {
  const std::lock_guard lock(mutex_);
  if (state_ == State::kRunning) state_ = State::kPaused;
}

void ExperimentJob::Resume() {
  {
    const std::lock_guard lock(mutex_);
    if (state_ == State::kPaused) state_ = State::kRunning;
  }
  resumed_.notify_all();
}

void ExperimentJob::Cancel() {
  {
    const std::lock_guard lock(mutex_);
    if (state_ == State::kRunning || state_ == State::kPaused) state_ = State::kCancelled;
  }
  // Paused workers wait on this condition, so they must be woken to see the cancel and throw.
  resumed_.notify_all();
}

ExperimentJob::State ExperimentJob::CurrentState() const {
  const std::lock_guard lock(mutex_);
  return state_;
}

std::string ExperimentJob::Failure() const {
  const std::lock_guard lock(mutex_);
  return failure_;
}

const ExperimentResults* ExperimentJob::Results() const {
  const std::lock_guard lock(mutex_);
  // The pointer stays good after the lock is released: the results are stored once, before the
  // state becomes finished, and nothing changes them until the job is destroyed.
  return state_ == State::kFinished ? &*results_ : nullptr;
}

bool ExperimentJob::MayStartRun() {
  std::unique_lock lock(mutex_);
  resumed_.wait(lock, [&] { return state_ != State::kPaused; });
  return state_ == State::kRunning;
}

void ExperimentJob::Run() {
  try {
    std::ostringstream summary;
    std::ostringstream perRun;
    PlotSamples plot(options_);
    ExperimentOutput summaryOutput(options_, plan_, summary, &plot);
    const BatchOptions perRunOptions = PerRunOptions(options_);
    std::optional<ExperimentOutput> perRunOutput;
    if (perRunRows_) perRunOutput.emplace(perRunOptions, plan_, perRun);
    RunInOrder<RunSteps>(
        plan_.RunCount(), threads_,
        [&](std::uint64_t job) {
          if (!MayStartRun()) throw Cancelled{};
          const PlannedRun run = plan_.RunAt(job);
          return RunCounts(plan_.SettingAt(run.setting), run.seed, options_.steps, options_.lattice, options_.measures);
        },
        [&](std::uint64_t job, RunSteps&& steps) {
          const PlannedRun run = plan_.RunAt(job);
          summaryOutput.Add(run, steps);
          if (perRunOutput) perRunOutput->Add(run, steps);
          // Counts runs delivered in order, so a run computed ahead of its turn does not show as
          // progress yet.
          ++done_;
        });
    summaryOutput.Finish();
    if (perRunOutput) perRunOutput->Finish();
    ExperimentResults results{std::move(summary).str(), std::nullopt, std::move(plot)};
    if (perRunRows_) results.perRun = std::move(perRun).str();
    const std::lock_guard lock(mutex_);
    if (state_ == State::kCancelled) return;  // cancelled as the last run came in
    results_ = std::move(results);
    // A pause set while the last runs were in hand ends here as finished, for no run was left to
    // hold back.
    state_ = State::kFinished;
  } catch (const Cancelled&) {
    // The state says so already.
  } catch (const std::exception& error) {
    const std::lock_guard lock(mutex_);
    failure_ = error.what();
    state_ = State::kFailed;
  }
}

}  // namespace vellamir::experiment
