#include "core/model/model_settings.h"

#include <algorithm>
#include <vector>

namespace vellamir {

namespace {

const std::vector<SettingField>& Fields() {
  static const std::vector<SettingField> fields = {
      {"probab", "probab", "growth probability in percent", &ModelSettings::probab},
      {"statprob", "statprob", "state 1/2 probability in percent", &ModelSettings::statProb},
      {"death", "death", "death age in steps", &ModelSettings::death},
      {"random-cells", "random_cells",
       "plant " + std::to_string(kRandomCells) + " random seeds besides the centre seed", nullptr,
       &ModelSettings::randomCells},
      {"aging", "aging", "let cells age and die", nullptr, &ModelSettings::aging},
  };
  return fields;
}

}  // namespace

std::string SettingField::ValueIn(const ModelSettings& settings) const {
  if (IsBox()) return settings.*box ? "on" : "off";
  return settings.*text;
}

void SettingField::Set(ModelSettings& settings, const std::string& value) const {
  if (IsBox()) {
    settings.*box = value == "on";
  } else {
    settings.*text = value;
  }
}

std::string SettingField::JsonKey() const {
  std::string key = name;
  std::replace(key.begin(), key.end(), '-', '_');
  return key;
}

std::span<const SettingField> SettingFields() { return Fields(); }

const SettingField* FindSettingField(const std::string& name) {
  for (const SettingField& field : Fields()) {
    if (name == field.name) return &field;
  }
  return nullptr;
}

}  // namespace vellamir
