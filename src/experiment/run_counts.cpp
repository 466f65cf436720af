#include "experiment/run_counts.h"

#include "core/model/headless_run.h"

namespace vellamir::experiment {

namespace {

struct CollectingReport final : StepReport {
  void StepCompleted(std::int32_t, const StepCounts& c) override { counts.push_back(c); }
  std::vector<StepCounts> counts;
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

}  // namespace vellamir::experiment
