/*
 * Holds the form's labels, buttons, boxes and fields as one constant table and answers lookups in
 * it. Rows refer to each other by name, a label to its field through buddy, and reach their input
 * through a pointer to a ModelSettings member. Code that has found a row can therefore read or
 * write its input without a switch over names. A renamed control must be changed in the buddy
 * columns and in the callers that look it up by text.
 */
#include "session/form_controls.h"

namespace vellamir::session {

namespace {

using K = ControlKind;
using E = FixedEdge;

// A column left out of a row is none: no focus (tabPosition -1), no buddy,
// no accessible name, no input.
const ControlRow kControls[] = {
    {.name = "lbl_Steps", .kind = K::kLabel, .text = "lbl_Steps", .place = {670, 80, 39, 12}, .edge = E::kLeft},
    {.name = "lbl_timesteps",
     .kind = K::kLabel,
     .text = "Timesteps:",
     .place = {616, 80, 47, 12},
     .edge = E::kRight,
     .buddy = "lbl_Steps"},
    {.name = "Lbl_Prob",
     .kind = K::kLabel,
     .text = "Probability in % :",
     .place = {440, 52, 79, 12},
     .edge = E::kRight,
     .buddy = "E_probab"},
    {.name = "Lbl_death",
     .kind = K::kLabel,
     .text = "die with age :",
     .place = {458, 76, 61, 12},
     .edge = E::kRight,
     .buddy = "E_death"},
    {.name = "Lbl_statProb",
     .kind = K::kLabel,
     .text = "State 1/2 Probability in % :",
     .place = {616, 52, 121, 12},
     .edge = E::kLeft,
     .buddy = "E_statProb"},
    {.name = "B_setup",
     .kind = K::kButton,
     .text = "new Setup",
     .place = {526, 8, 75, 25},
     .edge = E::kLeft,
     .tabPosition = 0},
    {.name = "B_stop",
     .kind = K::kButton,
     .text = "start / stop",
     .place = {444, 8, 75, 25},
     .edge = E::kLeft,
     .tabPosition = 1},
    {.name = "E_probab",
     .kind = K::kEdit,
     .place = {526, 48, 27, 20},
     .edge = E::kNone,
     .tabPosition = 2,
     .accessibleName = "Probability in %",
     .setting = &ModelSettings::probab},
    {.name = "Cb_rnd",
     .kind = K::kCheckBox,
     .text = "random distributed cells",
     .place = {616, 8, 129, 17},
     .edge = E::kLeft,
     .tabPosition = 3,
     .box = &ModelSettings::randomCells},
    {.name = "E_death",
     .kind = K::kEdit,
     .place = {526, 72, 27, 20},
     .edge = E::kNone,
     .tabPosition = 4,
     .accessibleName = "die with age",
     .setting = &ModelSettings::death},
    {.name = "E_statProb",
     .kind = K::kEdit,
     .place = {742, 48, 27, 20},
     .edge = E::kNone,
     .tabPosition = 5,
     .accessibleName = "State 1/2 Probability in %",
     .setting = &ModelSettings::statProb},
    {.name = "Cb_aging",
     .kind = K::kCheckBox,
     .text = "activate aging",
     .place = {616, 24, 129, 17},
     .edge = E::kLeft,
     .tabPosition = 6,
     .box = &ModelSettings::aging},
};

}  // namespace

// The five labels come first, then the controls that take focus, in the order of their tab
// positions 0 to 6. The span looks into a static table, so it stays valid for the whole program.
std::span<const ControlRow> FormControls() { return kControls; }

// The match is exact and case counts: the names begin with both "lbl_" and "Lbl_". Callers must
// expect null unless they name a row known to be in the table.
const ControlRow* FindControl(std::string_view name) {
  for (const ControlRow& row : kControls) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

std::string InitialText(const ControlRow& row) {
  // A bound field takes its text from a freshly made ModelSettings, so a changed default shows in
  // the form without touching the table. Rows without a setting must have a text, because a
  // std::string cannot be made from null; B_setup, for one, gives "new Setup".
  return row.setting != nullptr ? ModelSettings{}.*row.setting : std::string(row.text);
}

}  // namespace vellamir::session
