// Helpers shared by the model tests: fixed seeds, a report that records what
// the model said, and a small builder for a model with given inputs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/model/growth_model.h"
#include "extended_values.h"

namespace vellamir::testing {

// Hands out the same seed at every re-seed, and counts the re-seeds.
class FixedSeeds final : public SeedSource {
 public:
  explicit FixedSeeds(std::uint32_t seed = 12345) : seed_(seed) {}
  std::uint32_t NextSeed() override {
    ++reseeds;
    return seed_;
  }
  int reseeds = 0;

 private:
  std::uint32_t seed_;
};

// The seed whose first real draw is `draw` * 2^32: the generator's step
// run backwards through the multiplier's inverse modulo 2^32.
inline std::uint32_t SeedForFirstDraw(std::uint32_t drawnSeed) {
  std::uint32_t inverse = 134775813U;  // Newton's iteration for the inverse of an odd number
  for (int i = 0; i < 5; ++i) inverse *= 2U - 134775813U * inverse;
  return (drawnSeed - 1U) * inverse;
}

struct RecordingReport final : StepReport {
  struct Plot {
    std::int32_t timeStep;
    StepCounts previous;
    StepCounts current;
  };
  void RestartChart() override { ++restarts; }
  void StepCompleted(std::int32_t timeStep, const StepCounts& counts) override {
    steps.push_back(timeStep);
    counts_.push_back(counts);
  }
  void PlotStep(std::int32_t timeStep, const StepCounts& previous, const StepCounts& current) override {
    plots.push_back({timeStep, previous, current});
  }
  int restarts = 0;
  std::vector<std::int32_t> steps;
  std::vector<StepCounts> counts_;
  std::vector<Plot> plots;
};

// A model with its inputs, report and seeds, set up by CreateCells.
struct ModelRig {
  explicit ModelRig(FixedInputs in = {}, LatticeSize size = {101, 101}, std::uint32_t seed = 12345)
      : inputs(std::move(in)), seeds(seed), model(size, inputs, report, seeds) {
    model.CreateCells();
  }

  int CountOccupied() const {
    int occupied = 0;
    for (int y = 0; y < model.RowCount(); ++y) {
      for (int x = 0; x < model.ColCount(); ++x) occupied += model.Cells(x, y).State() > 0 ? 1 : 0;
    }
    return occupied;
  }

  void ClearStates() {
    for (int y = 0; y < model.RowCount(); ++y) {
      for (int x = 0; x < model.ColCount(); ++x) model.SetCellState(x, y, 0);
    }
  }

  FixedInputs inputs;
  RecordingReport report;
  FixedSeeds seeds;
  GrowthModel model;
};

}  // namespace vellamir::testing
