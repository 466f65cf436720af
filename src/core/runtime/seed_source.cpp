/*
 * Supplies re-seed values, either from the steady clock's tick count or from a 64-bit state that
 * each draw advances and then mixes into an output.
 */
#include "core/runtime/seed_source.h"

#include <chrono>

namespace vellamir {

std::uint32_t ClockSeedSource::NextSeed() {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks));
}

std::uint64_t SplitMixSeedSource::Next() {
  state_ += 0x9E3779B97F4A7C15ULL;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace vellamir
