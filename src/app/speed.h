// The speeds a run can go at: Fastest is the form's own 1 ms timer, the
// others a fixed number of steps per second.
#pragma once

#include <QString>
#include <optional>
#include <span>

namespace vellamir::app {

struct Speed {
  const char* name;   // on the command line and in the settings
  const char* label;  // in the menu and the status bar
  int intervalMs;
};

// Fastest first; it is the default.
std::span<const Speed> Speeds();
const Speed& DefaultSpeed();
std::optional<Speed> FindSpeed(const QString& name);

}  // namespace vellamir::app
