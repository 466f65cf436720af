// The form's widgets, built from the form's table of controls.
#pragma once

#include <QRect>
#include <QWidget>

#include "session/form_controls.h"

namespace vellamir::app {

using session::ControlKind;
using session::ControlRow;
using session::FixedEdge;
using session::FormControls;

QRect ToRect(const session::Place& place);

// The control of a row, at its place, with its text (a field's from the
// settings' defaults), its focus and its accessible name.
QWidget* CreateControl(QWidget* parent, const ControlRow& row);

}  // namespace vellamir::app
