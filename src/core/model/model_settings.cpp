/*
 * Keeps one table of the run's inputs and answers by walking it or through a row's member pointer.
 * Each row points at either a text or a box of ModelSettings, and IsBox picks the branch in
 * reading, writing and checking alike. The settings object itself is always the caller's.
 */
#include "core/model/model_settings.h"

#include <algorithm>
#include <vector>

namespace vellamir {

namespace {

const std::vector<SettingField>& Fields() {
  // Built once, on first use, and never changed, so the spans and row pointers handed out stay
  // valid.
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

bool SettingField::Accepts(const std::string& value) const { return !IsBox() || value == kBoxOn || value == kBoxOff; }

std::string SettingField::Refusal(const std::string& value) const {
  if (Accepts(value)) return {};
  // Starting from a std::string makes each + join text; two char pointers cannot be added.
  return std::string(name) + " takes " + kBoxOn + " or " + kBoxOff + ", not '" + value + "'";
}

std::string SettingField::ValueIn(const ModelSettings& settings) const {
  if (IsBox()) return settings.*box ? kBoxOn : kBoxOff;
  return settings.*text;
}

void SettingField::Set(ModelSettings& settings, const std::string& value) const {
  if (IsBox()) {
    // Any word but "on" clears the box, even "yes", so Accepts must be asked first.
    settings.*box = value == kBoxOn;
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

std::string SettingNames(bool boxes) {
  std::vector<std::string> names;
  for (const SettingField& field : Fields()) {
    if (field.IsBox() == boxes) names.emplace_back(field.name);
  }
  std::string joined;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Three names: ", " before the second, " or " before the last.
    if (i > 0) joined += i + 1 == names.size() ? " or " : ", ";
    joined += names[i];
  }
  return joined;
}

const SettingField* FindSettingField(const std::string& name) {
  for (const SettingField& field : Fields()) {
    // Compares characters, not addresses; "random_cells" finds nothing.
    if (name == field.name) return &field;
  }
  return nullptr;
}

}  // namespace vellamir
