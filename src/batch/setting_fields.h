// The five inputs of a run, as the batch runner names them: one row each,
// walked by everything that handles a setting (the options and --vary, the
// CSV columns, the JSON of metadata and shard records), so that a new input
// is one row here and a member of ModelSettings.
#pragma once

#include <span>
#include <string>

#include "core/model/model_settings.h"

namespace vellamir::batch {

struct SettingField {
  const char* name;    // --NAME and --vary NAME=...; also the JSON key with '-' as '_'
  const char* column;  // the CSV column
  const char* help;    // for --help
  // A field text, or else a box (on/off in CSV and --vary, a bare option).
  std::string ModelSettings::*text = nullptr;
  bool ModelSettings::*box = nullptr;

  bool IsBox() const { return box != nullptr; }
  // The setting's value as CSV and --vary write it: the text, or on/off.
  std::string ValueIn(const ModelSettings& settings) const;
  // Sets the value from such a text (a box from "on" or "off").
  void Set(ModelSettings& settings, const std::string& value) const;
  std::string JsonKey() const;
};

std::span<const SettingField> SettingFields();
// The field of that name, or nullptr.
const SettingField* FindSettingField(const std::string& name);

}  // namespace vellamir::batch
