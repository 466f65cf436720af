/*
 * Plays one run from its seed and gathers two records of it, step by step. The model hands its
 * counts to the report as it goes, while the measures are worked out here from the model's form
 * after each step.
 */
#include "experiment/run_counts.h"

#include "core/model/headless_run.h"

namespace vellamir::experiment {

namespace {

struct CollectingReport final : StepReport {
  void StepCompleted(std::int32_t, const StepCounts& c) override { counts.push_back(c); }
  std::vector<StepCounts> counts;
};

}  // namespace

RunSteps RunCounts(const Setting& setting, std::uint64_t seed, std::uint64_t steps, LatticeSize lattice,
                   const MeasureSet& measures) {
  // Made before the run that reports into it, so that it is destroyed after it.
  CollectingReport report;
  report.counts.reserve(static_cast<std::size_t>(steps));
  HeadlessRun run(lattice, setting, seed, report);
  RunSteps result;
  result.measuresPerStep = measures.Size();
  result.measures.reserve(static_cast<std::size_t>(steps) * result.measuresPerStep);
  const unsigned parts = measures.Parts();
  FormScratch scratch;
  run.model.CreateCells();
  for (std::uint64_t step = 0; step < steps; ++step) {
    run.model.RunTimeStep();
    // The values lie flat: with 3 measures, those of step 2 start at index 3.
    if (!measures.Empty()) {
      for (const MeasureValue& value : MeasureValues(measures, run.model.Form(parts, scratch)))
        result.measures.push_back(value);
    }
  }
  result.counts = std::move(report.counts);
  return result;
}

}  // namespace vellamir::experiment
