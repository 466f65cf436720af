/*
 * Keeps the choice apart from the source in use: Choose changes only chosen_, and Restart turns
 * that into fixed_ or goes back to the clock, so a run under way keeps its sequence.
 */
#include "session/run_seeds.h"

namespace vellamir::session {

RunSeeds::RunSeeds(SeedSource* clock, std::optional<std::uint64_t> fixed)
    : clock_(clock != nullptr ? clock : &ownClock_), chosen_(fixed) {}

std::optional<std::uint64_t> RunSeeds::OfCurrentRun() const {
  if (!fixed_) return std::nullopt;
  return fixed_->Start();
}

void RunSeeds::Restart() {
  if (chosen_) {
    fixed_.emplace(*chosen_);  // the batch runner's seed source, started afresh
  } else {
    fixed_.reset();
    clock_->Restart();
  }
}

std::uint32_t RunSeeds::NextSeed() { return fixed_ ? fixed_->NextSeed() : clock_->NextSeed(); }

}  // namespace vellamir::session
