// What an experiment runs: the settings (the product of the variations, the
// first --vary slowest) and, within each, the runs with their seeds. The
// plan is computed as it goes, not stored: any setting or run is found from
// its index, so an experiment of any size streams in constant memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/model/model_inputs.h"
#include "experiment/batch_options.h"

namespace vellamir::experiment {

// A setting of an experiment: the base settings with the variations applied.
using Setting = ModelSettings;

// The shard that runs the run of this index: runs are dealt out in turn.
inline std::uint64_t ShardOf(std::uint64_t runIndex, std::uint64_t shards) { return runIndex % shards; }

// How many of a setting's runs per setting the shard holds: the runs of the
// setting whose index is the shard's index modulo the shard count.
std::uint64_t RunsOfSettingInShard(std::uint64_t setting, std::uint64_t runsPerSetting, std::uint64_t shardIndex,
                                   std::uint64_t shards);

struct PlannedRun {
  std::uint64_t index = 0;  // in the whole experiment: setting * runs + run
  std::uint64_t setting = 0;
  std::uint64_t run = 0;
  std::uint64_t seed = 0;
};

// The bounds an experiment must keep, checked before anything runs.
// - Runs per setting: a count is at most 4096 x 4096 = 2^24, so over fewer
//   than 2^40 runs the sum of a count stays below 2^64 and the summary's
//   n * (sum of squares) and sum^2 stay below 2^40 * 2^40 * 2^48 = 2^128;
//   see MeanAndDeviation.
// - Settings x runs per setting: a run's index fits 64 bits.
// - Steps of an experiment's run: a run's counts are held until its turn in
//   the output comes (12 bytes a step), and a summary holds one setting's
//   sums (80 bytes a step); a single run streams and has no such bound.
inline constexpr std::uint64_t kMaxRunsPerSetting = (std::uint64_t{1} << 40) - 1;
inline constexpr std::uint64_t kMaxExperimentSteps = 1'000'000;

class ExperimentPlan {
 public:
  ExperimentPlan(const BatchOptions& options, std::uint64_t seed);

  std::uint64_t SettingCount() const { return settingCount_; }
  Setting SettingAt(std::uint64_t index) const;
  std::uint64_t RunsPerSetting() const { return runsPerSetting_; }
  // The runs of this shard: those whose index is I modulo N, in output order.
  std::uint64_t RunCount() const { return runCount_; }
  PlannedRun RunAt(std::uint64_t position) const;

 private:
  Setting base_;
  std::vector<Variation> vary_;
  std::uint64_t settingCount_ = 1;
  std::uint64_t runsPerSetting_ = 1;
  std::uint64_t seed_ = 0;
  Shard shard_;
  std::uint64_t runCount_ = 0;
};

// Why the experiment exceeds a bound above, or nothing when it keeps them.
std::optional<std::string> ExperimentTooLarge(const BatchOptions& options);

// The field texts to check before anything runs, in the order they are
// reported: for each field its varied values, or else its single value.
std::vector<std::string> FieldTextsToCheck(const BatchOptions& options);

}  // namespace vellamir::experiment
