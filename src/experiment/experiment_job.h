// An experiment run in the background on worker threads, for a window that
// watches its progress, pauses, resumes or cancels it, and then offers its
// results: the summary and, when asked for, the per-run rows, byte for byte
// what the batch runner writes for the same options, and the plot's
// samples. Runs are taken in the plan's order and delivered in it, so a
// paused and resumed job ends with the very bytes of an uninterrupted one.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "experiment/batch_options.h"
#include "experiment/experiment_plan.h"
#include "experiment/experiment_results.h"

namespace vellamir::experiment {

class ExperimentJob {
 public:
  enum class State { kRunning, kPaused, kFinished, kCancelled, kFailed };

  // Starts the runs of a summary's options (with their seed) at once, on
  // `threads` workers besides the thread that collects their results.
  // `ended` (may be empty) is called on that thread once the job has
  // finished, been cancelled or failed, so a window hears of it at once.
  ExperimentJob(const BatchOptions& options, bool perRunRows, unsigned threads, std::function<void()> ended = {});
  // Cancels what is still running and waits for the workers.
  ~ExperimentJob();
  ExperimentJob(const ExperimentJob&) = delete;
  ExperimentJob& operator=(const ExperimentJob&) = delete;

  // Pausing lets the runs in hand finish and starts no other until resumed.
  void Pause();
  void Resume();
  // Stops after the runs in hand; nothing of the results is kept.
  void Cancel();

  State CurrentState() const;
  std::uint64_t RunsDone() const { return done_.load(); }
  std::uint64_t RunCount() const { return plan_.RunCount(); }
  // What went wrong, once failed (memory or threads ran out).
  std::string Failure() const;
  // The results, once finished; none before or otherwise.
  const ExperimentResults* Results() const;

 private:
  void Run();
  // Blocks while paused; false once cancelled.
  bool MayStartRun();

  BatchOptions options_;
  ExperimentPlan plan_;
  bool perRunRows_;
  unsigned threads_;
  std::function<void()> ended_;
  std::atomic<std::uint64_t> done_{0};
  mutable std::mutex mutex_;
  std::condition_variable resumed_;
  State state_ = State::kRunning;
  std::string failure_;
  std::optional<ExperimentResults> results_;
  std::jthread collector_;  // last: it starts once everything above is there
};

}  // namespace vellamir::experiment
