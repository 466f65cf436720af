#include "experiment_plan.h"

namespace vellamir::batch {

namespace {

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

std::vector<Setting> ProductOfVariations(const BatchOptions& options) {
  const Setting base{options.probab, options.statProb, options.death, options.randomCells, options.aging};
  std::vector<Setting> settings{base};
  // Each variation multiplies the list; earlier variations end up slowest.
  for (const Variation& variation : options.vary) {
    std::vector<Setting> next;
    next.reserve(settings.size() * variation.values.size());
    for (const Setting& setting : settings) {
      for (const std::string& value : variation.values) {
        Setting varied = setting;
        Apply(varied, variation.name, value);
        next.push_back(varied);
      }
    }
    settings = std::move(next);
  }
  return settings;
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

ExperimentPlan PlanExperiment(const BatchOptions& options, std::uint64_t seed) {
  ExperimentPlan plan;
  plan.settings = ProductOfVariations(options);
  plan.runsPerSetting = options.Runs();
  const Shard shard = options.shard.value_or(Shard{});
  for (std::size_t s = 0; s < plan.settings.size(); ++s) {
    for (std::uint64_t r = 0; r < plan.runsPerSetting; ++r) {
      const std::uint64_t index = s * plan.runsPerSetting + r;
      if (index % shard.count != shard.index) continue;
      plan.runs.push_back({index, s, r, seed + r});  // wraps modulo 2^64
    }
  }
  return plan;
}

std::vector<std::string> FieldTextsToCheck(const BatchOptions& options) {
  std::vector<std::string> texts;
  const std::pair<Variation::Name, const std::string*> fields[] = {{Variation::Name::Probab, &options.probab},
                                                                   {Variation::Name::StatProb, &options.statProb},
                                                                   {Variation::Name::Death, &options.death}};
  for (const auto& [name, single] : fields) {
    if (const Variation* variation = Find(options, name)) {
      texts.insert(texts.end(), variation->values.begin(), variation->values.end());
    } else {
      texts.push_back(*single);
    }
  }
  return texts;
}

}  // namespace vellamir::batch
