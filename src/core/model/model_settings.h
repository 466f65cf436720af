// The inputs of a run, as the user gives them: the texts of the three
// integer fields and the two boxes, with the window's defaults, and a table
// of them that every front end walks (the form's controls, the batch
// runner's options and --vary, the CSV columns, the JSON, the batch command
// the window copies). A new input is a member and a row here, a control in
// the form's layout table, and the rule of the model that reads it.
#pragma once

#include <span>
#include <string>

namespace vellamir {

// The random seeds a set-up plants besides the centre seed, when asked.
inline constexpr int kRandomCells = 21;

struct ModelSettings {
  std::string probab = "100";   // growth probability in percent
  std::string statProb = "60";  // state 1/2 probability in percent
  std::string death = "30";     // death age in steps
  bool randomCells = false;     // kRandomCells random extra seeds at set-up
  bool aging = false;           // cells age and die

  friend bool operator==(const ModelSettings&, const ModelSettings&) = default;
};

struct SettingField {
  const char* name;    // --NAME and --vary NAME=...; also the JSON key with '-' as '_'
  const char* column;  // the CSV column
  std::string help;    // for --help
  // A field text, or else a box (on/off in CSV and --vary, a bare option).
  std::string ModelSettings::*text = nullptr;
  bool ModelSettings::*box = nullptr;

  bool IsBox() const { return box != nullptr; }
  // Whether `value` is one this setting takes as written text (CSV, --vary,
  // a link, JSON): a box only "on" or "off"; a field any text (its integer
  // grammar is the model's to check, with the model's message).
  bool Accepts(const std::string& value) const;
  // Why `value` is not accepted ("aging takes on or off, not 'yes'"), or
  // empty.
  std::string Refusal(const std::string& value) const;
  // The setting's value as CSV and --vary write it: the text, or on/off.
  std::string ValueIn(const ModelSettings& settings) const;
  // Sets the value from such a text (a box from "on" or "off").
  void Set(ModelSettings& settings, const std::string& value) const;
  std::string JsonKey() const;
};

// The words a box is written with.
inline constexpr char kBoxOn[] = "on";
inline constexpr char kBoxOff[] = "off";

std::span<const SettingField> SettingFields();
// "probab, statprob or death" (fields) or "random-cells or aging" (boxes),
// for help texts.
std::string SettingNames(bool boxes);
// The field of that name, or nullptr.
const SettingField* FindSettingField(const std::string& name);

}  // namespace vellamir
