/*
 * Answers every question about speeds from one constant table, whose first row is the default.
 */
#include "session/speed.h"

#include <array>

namespace vellamir::session {

namespace {

// Intervals are 1000 ms divided by the rate, in whole milliseconds: 30 steps/s gives 33, in truth
// about 30.3 a second.
constexpr std::array<Speed, 5> kSpeeds{{
    {"fastest", "Fastest", 1},
    {"100", "100 steps/s", 10},
    {"30", "30 steps/s", 33},
    {"10", "10 steps/s", 100},
    {"2", "2 steps/s", 500},
}};

}  // namespace

std::span<const Speed> Speeds() { return kSpeeds; }

const Speed& DefaultSpeed() { return kSpeeds.front(); }

std::optional<Speed> FindSpeed(std::string_view name) {
  for (const Speed& speed : kSpeeds) {
    if (name == speed.name) return speed;
  }
  return std::nullopt;
}

std::string SpeedNames() {
  std::string names;
  for (const Speed& speed : kSpeeds) {
    if (!names.empty()) names += ", ";
    names += speed.name;
  }
  return names;
}

}  // namespace vellamir::session
