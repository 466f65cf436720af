// What an experiment runs: the settings (the product of the variations, the
// first --vary slowest) and, within each, the runs with their seeds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "batch_options.h"
#include "model/model_inputs.h"

namespace vellamir::batch {

struct Setting {
  std::string probab;
  std::string statProb;
  std::string death;
  bool randomCells = false;
  bool aging = false;

  FixedInputs Inputs() const;
};

struct PlannedRun {
  std::uint64_t index = 0;  // in the whole experiment: setting * runs + run
  std::size_t setting = 0;
  std::uint64_t run = 0;
  std::uint64_t seed = 0;
};

struct ExperimentPlan {
  std::vector<Setting> settings;
  std::uint64_t runsPerSetting = 1;
  std::vector<PlannedRun> runs;  // those of this shard, in output order
};

// Every setting, and the runs of the shard: those whose index is I modulo N
// (with a summary too: a shard then writes the partial sums of its runs).
ExperimentPlan PlanExperiment(const BatchOptions& options, std::uint64_t seed);

// The field texts to check before anything runs, in the order they are
// reported: for each field its varied values, or else its single value.
std::vector<std::string> FieldTextsToCheck(const BatchOptions& options);

}  // namespace vellamir::batch
