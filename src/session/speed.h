// The speeds a run can go at: Fastest is the form's own 1 ms timer, the
// others a fixed number of steps per second.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vellamir::session {

struct Speed {
  const char* name;   // on the command line, in a link and in the settings
  const char* label;  // in the menu and the status bar
  int intervalMs;
};

// Fastest first; it is the default.
std::span<const Speed> Speeds();
const Speed& DefaultSpeed();
std::optional<Speed> FindSpeed(std::string_view name);
// "fastest, 100, 30, 10, 2"
std::string SpeedNames();

}  // namespace vellamir::session
