// The form's fixed layout, one row per control with a text: its kind, text,
// place, the edge that stays when a wider font needs more room, its place in
// the Tab chain, the field a label names, and a field's accessible name.
// The form builds its controls from it and the tests check them against it.
// (The lattice panel and the chart, which have no text, are placed by the
// form itself.)
#pragma once

#include <QRect>
#include <QWidget>
#include <span>
#include <string>

#include "core/model/model_settings.h"

namespace vellamir::app {

enum class ControlKind { kLabel, kButton, kCheckBox, kEdit };
// A label is aligned to its fixed edge; fields keep their size.
enum class FixedEdge { kLeft, kRight, kNone };

struct ControlRow {
  const char* name;
  ControlKind kind;
  const char* text;  // a field's text comes from the settings member below
  QRect geometry;
  FixedEdge edge;
  int tabPosition;                                // 0 .. 6; -1: takes no focus
  const char* buddy;                              // the field a label names
  const char* accessibleName;                     // a field's
  std::string ModelSettings::*setting = nullptr;  // the field's input
  bool ModelSettings::*box = nullptr;             // the box's input
};

std::span<const ControlRow> FormControls();

// The control of a row, at its place, with its text (a field's from the
// settings' defaults), its focus and its accessible name.
QWidget* CreateControl(QWidget* parent, const ControlRow& row);

}  // namespace vellamir::app
