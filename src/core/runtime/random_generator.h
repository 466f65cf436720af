// The model's pseudo-random generator: a 32-bit linear congruential
// generator. Its exact form matters, since it shapes the model's statistics:
// every draw first advances seed := seed * 134775813 + 1 (mod 2^32).
#pragma once

#include <cstdint>

#include "core/runtime/extended.h"

namespace vellamir {

class RandomGenerator {
 public:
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
  void Advance() { seed_ = seed_ * 134775813U + 1U; }

  std::uint32_t seed_ = 0;
};

}  // namespace vellamir
