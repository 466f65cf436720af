// The ageing pass over a row's sites: a cell older than the death age dies
// (its code and age go to 0, its site gets back the initial probability);
// the others take their age from their time stamp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/runtime/wrapping.h"

namespace vellamir {

// Ages `count` sites without branches, and returns a non-zero value when
// any of them lives on (an OR of the lanes' masks; the population is
// counted after growth, with the row's states). The arrays are parameters
// so that the compiler takes them as apart and vectorises the loop without
// first testing whether they overlap.
inline std::uint32_t AgeSites(const std::int32_t* __restrict stamps, std::int32_t* __restrict ages,
                              std::uint8_t* __restrict codes, std::uint8_t* __restrict probabilities, std::size_t count,
                              std::int32_t now, std::int32_t death, std::uint8_t reset) {
  std::uint32_t survivors = 0;
  for (std::size_t x = 0; x < count; ++x) {
    const std::int32_t age = WrapSub(now, stamps[x]);
    // All ones where the site dies: selects the compiler can run on many
    // sites at once.
    const std::uint32_t mask = 0U - static_cast<std::uint32_t>(age > death);
    ages[x] = static_cast<std::int32_t>(static_cast<std::uint32_t>(age) & ~mask);
    codes[x] = static_cast<std::uint8_t>(codes[x] & ~mask);
    probabilities[x] = static_cast<std::uint8_t>((probabilities[x] & ~mask) | (reset & mask));
    survivors |= ~mask;
  }
  return survivors;
}

}  // namespace vellamir
