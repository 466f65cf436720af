// Costs of the growth model: set-up, one time step with and without painting
// the raster, and how the step's cost grows with the lattice.
#include <benchmark/benchmark.h>

#include "core/model/growth_model.h"

namespace vellamir {
namespace {

struct NoReport final : StepReport {
  void StepCompleted(std::int32_t, const StepCounts&) override {}
};

// A model part-way through a run of the desktop program's defaults with a
// growth probability below 1, so that steps draw random numbers, and ageing
// on, so that cells change their grey level every step.
struct Rig {
  explicit Rig(std::int32_t side, bool painting = true) : seeds(2026), model({side, side}, inputs, report, seeds) {
    inputs.probab = "60";
    inputs.aging = true;
    model.SetPainting(painting);
    model.CreateCells();
    for (int i = 0; i < side / 2; ++i) model.RunTimeStep();
  }
  FixedInputs inputs;
  NoReport report;
  SplitMixSeedSource seeds;
  GrowthModel model;
};

void BM_Setup(benchmark::State& state) {
  Rig rig(101);
  for (auto _ : state) rig.model.SetupLattice();
}
BENCHMARK(BM_Setup)->Unit(benchmark::kMicrosecond);

void BM_StepModelOnly(benchmark::State& state) {
  Rig rig(101, false);
  for (auto _ : state) {
    rig.model.RunTimeStep();
    rig.model.SetTimeStep(50);  // keep the colony's state, and its cost, steady
  }
}
BENCHMARK(BM_StepModelOnly)->Unit(benchmark::kMicrosecond);

void BM_StepWithPainting(benchmark::State& state) {
  Rig rig(101);
  for (auto _ : state) {
    rig.model.RunTimeStep();
    rig.model.SetTimeStep(50);
  }
}
BENCHMARK(BM_StepWithPainting)->Unit(benchmark::kMicrosecond);

// The same amount of work per site at every size: a full lattice whose cells
// all age, so that every site is repainted at every step.
void BM_StepPerSite(benchmark::State& state) {
  const auto side = static_cast<std::int32_t>(state.range(0));
  FixedInputs inputs;
  inputs.death = "2000000000";
  inputs.aging = true;
  NoReport report;
  SplitMixSeedSource seeds(7);
  GrowthModel model({side, side}, inputs, report, seeds);
  model.CreateCells();
  for (int i = 0; i <= side / 2; ++i) model.RunTimeStep();
  for (auto _ : state) model.RunTimeStep();
  state.counters["per_site"] = benchmark::Counter(static_cast<double>(state.iterations()) * side * side,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StepPerSite)->Arg(101)->Arg(201)->Arg(401)->Arg(1001)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vellamir
