// The fonts of the window and the chart: Tahoma when it can be had, else the
// system's sans-serif. Debian ships a metric-compatible Tahoma with Wine's
// fonts, outside fontconfig's search path; it is registered at start-up.
#pragma once

#include <QFont>

namespace vellamir::app {

// Registers the Tahoma file if it is installed; returns whether Tahoma is
// now available. Safe to call more than once.
bool RegisterTahoma();

// Tahoma (or the fallback) with the given character height in pixels.
QFont TahomaFont(int pixelHeight);

}  // namespace vellamir::app
