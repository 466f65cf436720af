// A model run without a window, as the batch runner, its experiments and
// the benchmarks make it: fixed inputs from a setting, re-seeds from
// SplitMix64 started at the seed, no painting and no neighbour counts kept
// (nothing reads them). The report hears every step. CreateCells starts
// the run.
#pragma once

#include <cstdint>

#include "core/model/growth_model.h"
#include "core/model/model_inputs.h"
#include "core/runtime/seed_source.h"

namespace vellamir {

struct HeadlessRun {
  HeadlessRun(LatticeSize size, const ModelSettings& settings, std::uint64_t seed, StepReport& report)
      : inputs(settings), seeds(seed), model(size, inputs, report, seeds) {
    model.SetPainting(false);
    model.SetKeepingNeighbourCounts(false);
  }
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;

  FixedInputs inputs;
  SplitMixSeedSource seeds;
  GrowthModel model;
};

}  // namespace vellamir
