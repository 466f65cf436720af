// The window's form as data, the same for every front end: one row per
// control with a text (its kind, text, place, the edge that stays when a
// wider font needs more room, its place in the Tab chain, the field a label
// names, a field's accessible name and the input it binds), and the places
// of the lattice panel and the chart, which have no text. The desktop window
// builds its widgets from it and the browser page its elements.
#pragma once

#include <span>
#include <string>

#include "core/model/model_settings.h"
#include "numeric/color.h"

namespace vellamir::session {

// A control's place in the form, in pixels from the form's top left.
struct Place {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

enum class ControlKind { kLabel, kButton, kCheckBox, kEdit };
// A label is aligned to its fixed edge; fields keep their size.
enum class FixedEdge { kLeft, kRight, kNone };

struct ControlRow {
  const char* name = nullptr;
  ControlKind kind = ControlKind::kLabel;
  const char* text = nullptr;  // a field's text comes from the settings member below
  Place place{};
  FixedEdge edge = FixedEdge::kNone;
  int tabPosition = -1;                           // 0 .. 6; -1: takes no focus
  const char* buddy = nullptr;                    // the field a label names
  const char* accessibleName = nullptr;           // a field's
  std::string ModelSettings::*setting = nullptr;  // the field's input
  bool ModelSettings::*box = nullptr;             // the box's input
};

std::span<const ControlRow> FormControls();
// The row of a control by its name, or none.
const ControlRow* FindControl(std::string_view name);
// A row's initial text: a field's from the settings' defaults.
std::string InitialText(const ControlRow& row);

// The lattice panel (its sunken frame is 2 pixels wide, inside this place),
// the chart, and the size of the whole form.
inline constexpr Place kLatticePanel{8, 9, 404, 404};
inline constexpr Place kChartPlace{416, 112, 369, 320};
inline constexpr int kFormWidth = 785;
inline constexpr int kFormHeight = 432;

// The program's name as its user sees it: the window's title and the
// caption of its error report.
inline constexpr char kDisplayName[] = "Vellamir";
// The colour of the form and of the chart's frame in the browser page (the
// desktop window takes its style's).
inline constexpr TColor kFormFace = RGB(240, 240, 240);

inline constexpr char kChartCaption[] = "number of cells : red = total | blue = gray | green : white  ";
// The label of the step counter, read out with its number.
inline constexpr char kStepCounterDescription[] = "Timesteps";

}  // namespace vellamir::session
