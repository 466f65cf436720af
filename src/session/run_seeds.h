// Where the window's runs take their seeds: from the clock (the default), or
// from a fixed 64-bit seed S, with which every set-up restarts the SplitMix64
// sequence exactly as `vellamir-batch --seed S` does. A new choice takes
// effect at the next set-up.
#pragma once

#include <cstdint>
#include <optional>

#include "core/runtime/seed_source.h"

namespace vellamir::session {

class RunSeeds final : public SeedSource {
 public:
  // `clock` replaces the clock (tests); the object keeps the reference.
  explicit RunSeeds(SeedSource* clock = nullptr, std::optional<std::uint64_t> fixed = std::nullopt);

  // The choice for the next set-up: a fixed seed, or none for the clock.
  void Choose(std::optional<std::uint64_t> fixed) { chosen_ = fixed; }
  std::optional<std::uint64_t> Chosen() const { return chosen_; }
  // The seed of the run set up last (none: it took its seeds from the clock).
  std::optional<std::uint64_t> OfCurrentRun() const;

  void Restart() override;
  std::uint32_t NextSeed() override;

 private:
  ClockSeedSource ownClock_;
  SeedSource* clock_;
  std::optional<std::uint64_t> chosen_;
  std::optional<SplitMixSeedSource> fixed_;  // of the current run
};

}  // namespace vellamir::session
