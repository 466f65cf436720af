#include "session/form_controls.h"

namespace vellamir::session {

namespace {

using K = ControlKind;
using E = FixedEdge;

const ControlRow kControls[] = {
    {"lbl_Steps", K::kLabel, "lbl_Steps", {670, 80, 39, 12}, E::kLeft, -1, nullptr, nullptr},
    {"lbl_timesteps", K::kLabel, "Timesteps:", {616, 80, 47, 12}, E::kRight, -1, "lbl_Steps", nullptr},
    {"Lbl_Prob", K::kLabel, "Probability in % :", {440, 52, 79, 12}, E::kRight, -1, "E_probab", nullptr},
    {"Lbl_death", K::kLabel, "die with age :", {458, 76, 61, 12}, E::kRight, -1, "E_death", nullptr},
    {"Lbl_statProb",
     K::kLabel,
     "State 1/2 Probability in % :",
     {616, 52, 121, 12},
     E::kLeft,
     -1,
     "E_statProb",
     nullptr},
    {"B_setup", K::kButton, "new Setup", {526, 8, 75, 25}, E::kLeft, 0, nullptr, nullptr},
    {"B_stop", K::kButton, "start / stop", {444, 8, 75, 25}, E::kLeft, 1, nullptr, nullptr},
    {"E_probab",
     K::kEdit,
     nullptr,
     {526, 48, 27, 20},
     E::kNone,
     2,
     nullptr,
     "Probability in %",
     &ModelSettings::probab},
    {"Cb_rnd",
     K::kCheckBox,
     "random distributed cells",
     {616, 8, 129, 17},
     E::kLeft,
     3,
     nullptr,
     nullptr,
     nullptr,
     &ModelSettings::randomCells},
    {"E_death", K::kEdit, nullptr, {526, 72, 27, 20}, E::kNone, 4, nullptr, "die with age", &ModelSettings::death},
    {"E_statProb",
     K::kEdit,
     nullptr,
     {742, 48, 27, 20},
     E::kNone,
     5,
     nullptr,
     "State 1/2 Probability in %",
     &ModelSettings::statProb},
    {"Cb_aging",
     K::kCheckBox,
     "activate aging",
     {616, 24, 129, 17},
     E::kLeft,
     6,
     nullptr,
     nullptr,
     nullptr,
     &ModelSettings::aging},
};

}  // namespace

std::span<const ControlRow> FormControls() { return kControls; }

const ControlRow* FindControl(std::string_view name) {
  for (const ControlRow& row : kControls) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

std::string InitialText(const ControlRow& row) {
  return row.setting != nullptr ? ModelSettings{}.*row.setting : std::string(row.text);
}

}  // namespace vellamir::session
