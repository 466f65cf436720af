// The background job of the windows' experiment view: its bytes are the
// batch runner's for any number of workers, paused and resumed or not; a
// cancelled job offers nothing.
#include "experiment/experiment_job.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "batch/batch_run.h"
#include "experiment/ordered_runner.h"

namespace vellamir::experiment {
namespace {

const std::vector<std::string> kArgs = {"--seed",       "9",      "--runs",       "3",        "--steps", "60", "--vary",
                                        "probab=30,60", "--vary", "aging=off,on", "--summary"};

BatchOptions Options() { return std::get<BatchOptions>(ParseBatchOptions(kArgs)); }

std::string BatchOutput(std::vector<std::string> args) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(batch::RunBatch(args, out, err), 0) << err.str();
  return out.str();
}

void WaitUntilOver(const ExperimentJob& job) {
  while (job.CurrentState() == ExperimentJob::State::kRunning)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TEST(ExperimentJob, GivesTheBatchRunnersBytesForAnyNumberOfWorkers) {
  const std::string summary = BatchOutput(kArgs);
  std::vector<std::string> perRunArgs(kArgs.begin(), kArgs.end() - 1);
  const std::string perRun = BatchOutput(perRunArgs);
  for (const unsigned threads : {1U, 2U, 3U}) {
    ExperimentJob job(Options(), true, threads);
    WaitUntilOver(job);
    ASSERT_EQ(job.CurrentState(), ExperimentJob::State::kFinished) << threads;
    const ExperimentResults* results = job.Results();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->summary, summary) << threads;
    EXPECT_EQ(results->perRun, perRun) << threads;
    EXPECT_EQ(results->plot.Data().series.size(), 4U);
    EXPECT_EQ(job.RunsDone(), 12U);
  }
}

TEST(ExperimentJob, PausedAndResumedEndsWithTheSameBytes) {
  // 400 runs on two workers: far more than they finish between the job's
  // start and the pause on any machine, however loaded.
  std::vector<std::string> args = kArgs;
  args[3] = "100";
  const std::string summary = BatchOutput(args);
  BatchOptions options = Options();
  options.runs = 100;
  ExperimentJob job(options, false, 2);
  job.Pause();
  EXPECT_EQ(job.CurrentState(), ExperimentJob::State::kPaused);
  const std::uint64_t heldAt = job.RunsDone();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Only the runs in hand when it paused may have finished since.
  EXPECT_LE(job.RunsDone(), heldAt + 2 + 2 * kResultsAheadPerWorker);
  EXPECT_EQ(job.Results(), nullptr);
  job.Resume();
  WaitUntilOver(job);
  ASSERT_EQ(job.CurrentState(), ExperimentJob::State::kFinished);
  EXPECT_EQ(job.Results()->summary, summary);
  EXPECT_FALSE(job.Results()->perRun.has_value());
}

TEST(ExperimentJob, CancelledWhileRunningOrPausedOffersNothing) {
  for (const bool paused : {false, true}) {
    BatchOptions options = Options();
    options.runs = 400;
    ExperimentJob job(options, false, 2);
    if (paused) job.Pause();
    job.Cancel();
    EXPECT_EQ(job.CurrentState(), ExperimentJob::State::kCancelled);
    job.Resume();  // changes nothing any more
    EXPECT_EQ(job.CurrentState(), ExperimentJob::State::kCancelled);
    EXPECT_EQ(job.Results(), nullptr);
  }
  // Destroyed while running: it stops and joins its threads.
  BatchOptions options = Options();
  options.runs = 400;
  { ExperimentJob job(options, false, 3); }
}

}  // namespace
}  // namespace vellamir::experiment
