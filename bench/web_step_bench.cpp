// The step's cost in WebAssembly, in a module of its own (the page's module
// carries no benchmark): the cost of a step per site on a full lattice
// whose cells all age, as the native model benchmark measures it, and of a
// whole run as the batch runner makes it, in nanoseconds.
// bench/web_bench.mjs and bench/web_model_bench.mjs run it under node.
#include <emscripten/bind.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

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

// A whole run as the batch runner makes it (no painting, no neighbour
// counts kept), set-up included: nanoseconds per site and step.
double RunNanosecondsPerSiteStep(int side, int steps, std::string probab, bool aging, std::string death) {
  FixedInputs inputs;
  inputs.probab = std::move(probab);
  inputs.aging = aging;
  inputs.death = std::move(death);
  struct : StepReport {
    void StepCompleted(std::int32_t, const StepCounts&) override {}
  } report;
  SplitMixSeedSource seeds(1);
  const auto start = std::chrono::steady_clock::now();
  GrowthModel model({side, side}, inputs, report, seeds);
  model.SetPainting(false);
  model.SetKeepingNeighbourCounts(false);
  model.CreateCells();
  for (int i = 0; i < steps; ++i) model.RunTimeStep();
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / (static_cast<double>(steps) * side * side);
}

}  // namespace
}  // namespace vellamir

EMSCRIPTEN_BINDINGS(vellamir_bench) {
  emscripten::function("stepNanosecondsPerSite", &vellamir::StepNanosecondsPerSite);
  emscripten::function("runNanosecondsPerSiteStep", &vellamir::RunNanosecondsPerSiteStep);
}
