// The texts of the status line, the same in every front end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/model/step_report.h"

namespace vellamir::session {

// "seed: 42", "seed: clock", with " (next set-up: ...)" when the choice for
// the next set-up differs from the seed of the run on screen.
std::string SeedStatus(std::optional<std::uint64_t> current, std::optional<std::uint64_t> next);
// "speed: Fastest"
std::string SpeedStatus(std::string_view label);
// "step 300: total 5163, state 2 (white) 2551, state 1 (grey) 2612"
std::string CountsStatus(std::int64_t step, const StepCounts& counts);
inline constexpr char kNoStepYet[] = "no step yet";

}  // namespace vellamir::session
