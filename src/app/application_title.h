// The title a program shows by default: its file name without directory and
// without everything from the first "." on, every character after the first
// in lower case.
#pragma once

#include <QString>

namespace vellamir::app {

QString ApplicationTitle(const QString& programPath);

}  // namespace vellamir::app
