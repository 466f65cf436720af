/*
 * Serves the run speeds from one fixed table, whose first row is also the default.
 */
#include "app/speed.h"

#include <array>

namespace vellamir::app {

namespace {

// Below the first row the interval is 1000 ms over the step rate, in whole milliseconds: 1000 / 30
// gives 33.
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

std::optional<Speed> FindSpeed(const QString& name) {
  for (const Speed& speed : kSpeeds) {
    if (name == QLatin1String(speed.name)) return speed;
  }
  return std::nullopt;
}

}  // namespace vellamir::app
