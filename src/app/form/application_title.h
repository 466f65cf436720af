// The title a program shows by default: its file name without directory and
// without everything from the first "." on, every character after the first
// in lower case.
#pragma once

#include <QString>

#include "session/form_controls.h"

namespace vellamir::app {

QString ApplicationTitle(const QString& programPath);

// The program's name as the user sees it, "Vellamir": the application's
// display name, set at start-up so that the error report's caption (the
// title rule applied to it) reads as the window's does.
inline constexpr const char* kDisplayName = session::kDisplayName;
void SetDisplayName();

// The error report's caption: the title rule applied to the application's
// display name.
QString ReportCaption();

}  // namespace vellamir::app
