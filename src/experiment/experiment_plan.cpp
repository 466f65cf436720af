/*
 * Computes an experiment's settings and runs from their indices instead of storing them. Runs are
 * numbered setting by setting, and a shard takes every N-th of them starting at its own index, so
 * a position in the shard leads to a run, and the run to its setting and seed. ExperimentTooLarge
 * is to be asked before a plan is relied on: counts that overflow become 0 in the constructor,
 * without an error.
 */
#include "experiment/experiment_plan.h"

#include <limits>

namespace vellamir::experiment {

namespace {

// Compares addresses, so `field` must be the very table entry that the variation points to, not a
// copy of it.
const Variation* Find(const BatchOptions& options, const SettingField& field) {
  for (const Variation& variation : options.vary) {
    if (variation.field == &field) return &variation;
  }
  return nullptr;
}

// a * b, or nothing when it does not fit 64 bits.
std::optional<std::uint64_t> CheckedProduct(std::uint64_t a, std::uint64_t b) {
  // Dividing first avoids the overflow it tests for: with b = 2 the limit is 2^63 - 1, so a = 2^63
  // gives nothing. A zero b is let through before the division and gives 0.
  if (b != 0 && a > std::numeric_limits<std::uint64_t>::max() / b) return std::nullopt;
  return a * b;
}

// Without variations the product is 1, the base setting alone. Once it overflows it stays empty,
// whatever sizes follow.
std::optional<std::uint64_t> SettingsOf(const std::vector<Variation>& vary) {
  std::optional<std::uint64_t> count = 1;
  for (const Variation& variation : vary) {
    if (count) count = CheckedProduct(*count, variation.values.size());
  }
  return count;
}

}  // namespace

ExperimentPlan::ExperimentPlan(const BatchOptions& options, std::uint64_t seed)
    : base_(options.settings),
      vary_(options.vary),
      settingCount_(SettingsOf(options.vary).value_or(0)),
      runsPerSetting_(options.Runs()),
      seed_(seed),
      shard_(options.shard.value_or(Shard{})) {
  const std::uint64_t total = CheckedProduct(settingCount_, runsPerSetting_).value_or(0);
  // With 10 runs, shard 1 of 4 holds runs 1, 5 and 9: (10 - 1 - 1) / 4 + 1 = 3. A shard index at
  // or past the total must be caught first, as the unsigned subtraction would wrap.
  runCount_ = shard_.index < total ? (total - shard_.index - 1) / shard_.count + 1 : 0;
}

Setting ExperimentPlan::SettingAt(std::uint64_t index) const {
  // The index in mixed radix, the last variation the fastest digit.
  Setting setting = base_;
  // With variations of 2 and 3 values, index 4 takes value 4 % 3 = 1 of the last one, then 4 / 3 =
  // 1 takes value 1 of the first.
  for (auto variation = vary_.rbegin(); variation != vary_.rend(); ++variation) {
    const std::uint64_t size = variation->values.size();
    variation->field->Set(setting, variation->values[index % size]);
    index /= size;
  }
  return setting;
}

std::uint64_t RunsOfSettingInShard(std::uint64_t setting, std::uint64_t runsPerSetting, std::uint64_t shardIndex,
                                   std::uint64_t shards) {
  // The shard's runs among the first `end` runs of the experiment.
  const auto before = [&](std::uint64_t end) { return end > shardIndex ? (end - shardIndex - 1) / shards + 1 : 0; };
  const std::uint64_t first = setting * runsPerSetting;  // within 64 bits for any accepted plan
  // With 5 runs per setting, shard 1 of 3 and setting 1, this is the count below 10 (runs 1, 4, 7)
  // less that below 5 (runs 1, 4), so 1.
  return before(first + runsPerSetting) - before(first);
}

PlannedRun ExperimentPlan::RunAt(std::uint64_t position) const {
  // In shard 1 of 4, position 2 is run 9 of the experiment; with 5 runs per setting that is run 4
  // of setting 1. The seed depends on the run within the setting alone, so run 4 of any setting
  // has the same seed. `position` must be below RunCount().
  const std::uint64_t index = shard_.index + position * shard_.count;  // ShardOf(index) == shard_.index
  const std::uint64_t run = index % runsPerSetting_;
  return {index, index / runsPerSetting_, run, seed_ + run};  // the seed wraps modulo 2^64
}

std::optional<std::string> ExperimentTooLarge(const BatchOptions& options) {
  if (!options.ExperimentMode()) return std::nullopt;
  if (options.Runs() > kMaxRunsPerSetting) {
    return "--runs is at most " + std::to_string(kMaxRunsPerSetting) + " (so that the exact sums cannot overflow)";
  }
  if (options.steps > kMaxExperimentSteps) {
    return "an experiment's runs have at most " + std::to_string(kMaxExperimentSteps) +
           " steps (a single run, without --runs, --vary or --summary, has no such bound)";
  }
  const std::optional<std::uint64_t> settings = SettingsOf(options.vary);
  // The product of the settings may overflow by itself, so it is tested before it is multiplied by
  // the runs.
  if (!settings || !CheckedProduct(*settings, options.Runs())) {
    return "the experiment has more than 2^64 - 1 runs (settings x runs per setting)";
  }
  return std::nullopt;
}

std::vector<std::string> FieldTextsToCheck(const BatchOptions& options) {
  std::vector<std::string> texts;
  for (const SettingField& field : SettingFields()) {
    if (field.IsBox()) continue;
    // A varied field's base value is left out, because SettingAt overwrites it in every setting.
    if (const Variation* variation = Find(options, field)) {
      texts.insert(texts.end(), variation->values.begin(), variation->values.end());
    } else {
      texts.push_back(field.ValueIn(options.settings));
    }
  }
  return texts;
}

}  // namespace vellamir::experiment
