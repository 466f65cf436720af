// The step's cost in WebAssembly, in a module of its own (the page's module
// carries no benchmark): the cost of a step per site on a full lattice
// whose cells all age, as the native model benchmark measures it, in
// nanoseconds. bench/web_bench.mjs runs it under node.
#include <emscripten/bind.h>

#include <chrono>
#include <cstdint>

#include "core/model/growth_model.h"
#include "core/model/model_inputs.h"
#include "core/runtime/seed_source.h"

namespace vellamir {
namespace {

double StepNanosecondsPerSite(int side, int steps) {
  FixedInputs inputs;
  inputs.death = "2000000000";
  inputs.aging = true;
  struct : StepReport {
    void StepCompleted(std::int32_t, const StepCounts&) override {}
  } report;
  SplitMixSeedSource seeds(7);
  GrowthModel model({side, side}, inputs, report, seeds);
  model.CreateCells();
  for (int i = 0; i <= side / 2; ++i) model.RunTimeStep();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < steps; ++i) model.RunTimeStep();
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / (static_cast<double>(steps) * side * side);
}

}  // namespace
}  // namespace vellamir

EMSCRIPTEN_BINDINGS(vellamir_bench) {
  emscripten::function("stepNanosecondsPerSite", &vellamir::StepNanosecondsPerSite);
}
