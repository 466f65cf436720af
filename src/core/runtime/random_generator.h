// The model's pseudo-random generator: a 32-bit linear congruential
// generator. Its exact form matters, since it shapes the model's statistics:
// every draw first advances seed := seed * 134775813 + 1 (mod 2^32).
#pragma once

#include <cstdint>

#include "core/runtime/extended.h"

namespace vellamir {

class RandomGenerator {
 public:
  static constexpr std::uint32_t kMultiplier = 134775813U;

  // The seed after one more draw from `seed`: the draw's numerator.
  static constexpr std::uint32_t After(std::uint32_t seed) { return seed * kMultiplier + 1U; }
  // The seed after two more draws, straight from `seed` (the step applied
  // twice is again affine), so that both can be made at once.
  static constexpr std::uint32_t AfterTwo(std::uint32_t seed) {
    return seed * (kMultiplier * kMultiplier) + (kMultiplier + 1U);
  }

  void SetSeed(std::uint32_t seed) { seed_ = seed; }
  std::uint32_t Seed() const { return seed_; }

  // A value in [0, n): the high 32 bits of the 64-bit product seed * n.
  std::uint32_t NextInt(std::uint32_t n) {
    Advance();
    return static_cast<std::uint32_t>((std::uint64_t{seed_} * n) >> 32);
  }

  // A value in [0, 1): seed * 2^-32 at extended precision (exact).
  Extended NextReal() {
    Advance();
    return Extended::FromFraction32(seed_);
  }

  // The same draw as its numerator k: the value is k * 2^-32.
  std::uint32_t NextFraction32() {
    Advance();
    return seed_;
  }

 private:
  void Advance() { seed_ = After(seed_); }

  std::uint32_t seed_ = 0;
};

}  // namespace vellamir
