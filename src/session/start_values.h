// The values that choose how runs start, read with their reasons: a seed or
// a speed given by name on the desktop's command line (--seed, --speed) or
// in a link (seed=, speed=), and a seed typed into a seed dialog.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "session/speed.h"

namespace vellamir::session {

// The value, or none and why not.
template <typename Value>
struct ValueReading {
  std::optional<Value> value;
  std::string problem;  // empty when the value was read
};

// "NAME needs a whole number from 0 to 18446744073709551615, not 'TEXT'"
ValueReading<std::uint64_t> ReadSeedValue(std::string_view name, std::string_view text);
// "NAME takes one of fastest, 100, 30, 10, 2, not 'TEXT'"
ValueReading<Speed> ReadSpeedValue(std::string_view name, std::string_view text);
// A seed as typed into a dialog, with the dialog's own reason.
ValueReading<std::uint64_t> ReadTypedSeed(std::string_view typed);

}  // namespace vellamir::session
