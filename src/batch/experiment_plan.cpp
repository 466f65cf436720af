/*
 * Numbers the runs of an experiment and works out each one on demand, without storing a list. The
 * constructor counts the settings and this shard's runs; RunAt turns a position within the shard
 * into a run, its setting's index and its seed, and SettingAt turns that index into field values.
 * The constructor reduces an overflowing count to zero without a message, so ExperimentTooLarge
 * has to be asked beforehand if the overflow is to be reported.
 */
#include "experiment_plan.h"

namespace vellamir::batch {

namespace {

// The result points into options.vary and holds only while that vector is unchanged.
const Variation* Find(const BatchOptions& options, Variation::Name name) {
  for (const Variation& variation : options.vary) {
    if (variation.name == name) return &variation;
  }
  return nullptr;
}

void Apply(Setting& setting, Variation::Name name, const std::string& value) {
  switch (name) {
    case Variation::Name::Probab:
      setting.probab = value;
      break;
    case Variation::Name::StatProb:
      setting.statProb = value;
      break;
    case Variation::Name::Death:
      setting.death = value;
      break;
    case Variation::Name::RandomCells:
      setting.randomCells = value == "on";
      break;
    case Variation::Name::Aging:
      setting.aging = value == "on";
      break;
  }
}

// a * b, or nothing when it does not fit 64 bits.
std::optional<std::uint64_t> CheckedProduct(std::uint64_t a, std::uint64_t b) {
  std::uint64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) return std::nullopt;
  return product;
}

// Counting starts at 1, the empty product, so no variations still give one setting. After an
// overflow the count stays empty.
std::optional<std::uint64_t> SettingsOf(const std::vector<Variation>& vary) {
  std::optional<std::uint64_t> count = 1;
  for (const Variation& variation : vary) {
    if (count) count = CheckedProduct(*count, variation.values.size());
  }
  return count;
}

}  // namespace

FixedInputs Setting::Inputs() const {
  FixedInputs inputs;
  inputs.probab = probab;
  inputs.statProb = statProb;
  inputs.death = death;
  inputs.randomCells = randomCells;
  inputs.aging = aging;
  return inputs;
}

ExperimentPlan::ExperimentPlan(const BatchOptions& options, std::uint64_t seed)
    : base_{options.probab, options.statProb, options.death, options.randomCells, options.aging},
      vary_(options.vary),
      settingCount_(SettingsOf(options.vary).value_or(0)),
      runsPerSetting_(options.Runs()),
      seed_(seed),
      shard_(options.shard.value_or(Shard{})) {
  const std::uint64_t total = CheckedProduct(settingCount_, runsPerSetting_).value_or(0);
  // The comparison comes first because the unsigned subtraction would wrap for a shard that starts
  // past the end. With 10 runs, index 1 and count 4, (10 - 1 - 1) / 4 + 1 gives 3 runs: 1, 5 and
  // 9.
  runCount_ = shard_.index < total ? (total - shard_.index - 1) / shard_.count + 1 : 0;
}

Setting ExperimentPlan::SettingAt(std::uint64_t index) const {
  // The index in mixed radix, the last variation the fastest digit.
  Setting setting = base_;
  // With variations of 2 and 3 values, index 4 picks value 4 % 3 = 1 of the last, then 4 / 3 = 1
  // picks value 1 of the first.
  for (auto variation = vary_.rbegin(); variation != vary_.rend(); ++variation) {
    const std::uint64_t size = variation->values.size();
    Apply(setting, variation->name, variation->values[index % size]);
    index /= size;
  }
  return setting;
}

// With 4 runs per setting, index 9 is run 1 of setting 2. The seed depends on the run alone, so
// equal run numbers share a seed across settings.
PlannedRun ExperimentPlan::RunAt(std::uint64_t position) const {
  const std::uint64_t index = shard_.index + position * shard_.count;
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
  if (!settings || !CheckedProduct(*settings, options.Runs())) {
    return "the experiment has more than 2^64 - 1 runs (settings x runs per setting)";
  }
  return std::nullopt;
}

std::vector<std::string> FieldTextsToCheck(const BatchOptions& options) {
  std::vector<std::string> texts;
  const std::pair<Variation::Name, const std::string*> fields[] = {{Variation::Name::Probab, &options.probab},
                                                                   {Variation::Name::StatProb, &options.statProb},
                                                                   {Variation::Name::Death, &options.death}};
  for (const auto& [name, single] : fields) {
    // A varied field's single value is left out, since Apply overwrites it in every setting.
    if (const Variation* variation = Find(options, name)) {
      texts.insert(texts.end(), variation->values.begin(), variation->values.end());
    } else {
      texts.push_back(*single);
    }
  }
  return texts;
}

}  // namespace vellamir::batch
