// An experiment of 200 runs x 300 steps with one and with two worker
// threads: the second core's speed-up and the work per run. And many tiny
// runs on one and on a thousand workers: what handing results over costs
// when the workers far outnumber the processors. And the snapshot of the
// largest lattice at 1 and at 4 pixels a site, written from the model.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "batch/batch_run.h"
#include "core/model/headless_run.h"
#include "experiment/batch_options.h"
#include "experiment/experiment_job.h"
#include "export/png_encoding.h"

namespace vellamir::batch {
namespace {

// Swallows the CSV without the cost of keeping it.
class NullBuffer final : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void BM_Experiment200Runs(benchmark::State& state) {
  const std::string jobs = std::to_string(state.range(0));
  const std::vector<std::string> args = {"--seed", "2026", "--runs", "200", "--probab", "60", "--jobs", jobs};
  NullBuffer sink;
  std::ostream out(&sink);
  std::ostream err(&sink);
  for (auto _ : state) {
    if (RunBatch(args, out, err) != 0) state.SkipWithError("the experiment failed");
  }
  state.counters["s_per_run"] = benchmark::Counter(200.0 * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Experiment200Runs)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The summary of the same experiment, as the batch runner writes it and as
// the windows' background job makes it: the job's cost over the batch run.
void BM_Summary200Runs(benchmark::State& state) {
  const std::vector<std::string> args = {"--seed", "2026", "--runs", "200", "--summary", "--jobs", "2"};
  NullBuffer sink;
  std::ostream out(&sink);
  std::ostream err(&sink);
  for (auto _ : state) {
    if (RunBatch(args, out, err) != 0) state.SkipWithError("the experiment failed");
  }
}
BENCHMARK(BM_Summary200Runs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Summary200RunsAsAJob(benchmark::State& state) {
  const auto options = std::get<experiment::BatchOptions>(
      experiment::ParseBatchOptions({"--seed", "2026", "--runs", "200", "--summary"}));
  for (auto _ : state) {
    const experiment::ExperimentJob job(options, false, 2);
    while (job.CurrentState() == experiment::ExperimentJob::State::kRunning) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
}
BENCHMARK(BM_Summary200RunsAsAJob)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_TinyRunsManyWorkers(benchmark::State& state) {
  const std::string jobs = std::to_string(state.range(0));
  const std::vector<std::string> args = {"--seed", "1",     "--steps", "1",  "--lattice", "1x1",
                                         "--runs", "20000", "--jobs",  jobs, "--summary"};
  NullBuffer sink;
  std::ostream out(&sink);
  std::ostream err(&sink);
  for (auto _ : state) {
    if (RunBatch(args, out, err) != 0) state.SkipWithError("the experiment failed");
  }
}
BENCHMARK(BM_TinyRunsManyWorkers)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_SnapshotOfTheLargestLattice(benchmark::State& state) {
  struct NoReport final : StepReport {
    void StepCompleted(std::int32_t, const StepCounts&) override {}
  } report;
  ModelSettings settings;
  settings.probab = "60";
  HeadlessRun run({kMaxSide, kMaxSide}, settings, 1, report);
  GrowthModel& model = run.model;
  model.CreateCells();
  for (int step = 0; step < 30; ++step) model.RunTimeStep();
  NullBuffer sink;
  std::ostream out(&sink);
  for (auto _ : state) {
    if (!exporting::WriteLatticePng(out, model, static_cast<int>(state.range(0)))) state.SkipWithError("no picture");
  }
}
BENCHMARK(BM_SnapshotOfTheLargestLattice)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vellamir::batch
