/*
 * Builds the status line's texts from the values passed in and keeps no state.
 */
#include "session/status_texts.h"

namespace vellamir::session {

namespace {

std::string SeedText(std::optional<std::uint64_t> seed) { return seed ? std::to_string(*seed) : "clock"; }

}  // namespace

std::string SeedStatus(std::optional<std::uint64_t> current, std::optional<std::uint64_t> next) {
  std::string text = "seed: " + SeedText(current);
  // Two empty optionals are equal, so clock followed by clock adds nothing; 42 followed by none
  // gives "seed: 42 (next set-up: clock)".
  if (next != current) text += " (next set-up: " + SeedText(next) + ")";
  return text;
}

std::string SpeedStatus(std::string_view label) { return "speed: " + std::string(label); }

std::string CountsStatus(std::int64_t step, const StepCounts& counts) {
  return "step " + std::to_string(step) + ": total " + std::to_string(counts.total) + ", state 2 (white) " +
         std::to_string(counts.state2) + ", state 1 (grey) " + std::to_string(counts.state1);
}

}  // namespace vellamir::session
