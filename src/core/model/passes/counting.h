// The counting pass over a row: its cells in state 1 and in state 2, after
// ageing and growth.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace vellamir {

struct StateCounts {
  std::uint32_t state1 = 0;
  std::uint32_t state2 = 0;
};

// Counts the states of `width` codes. Integer sums: any order gives the
// same counts.
inline StateCounts CountStates(const std::uint8_t* codes, std::size_t width) {
  StateCounts counts;
  // In chunks of at most 255 sites, whose counts fit a byte, so that the
  // vector lanes stay bytes until a chunk is summed up.
  for (std::size_t chunk = 0; chunk < width; chunk += 255) {
    const std::size_t chunkWidth = std::min<std::size_t>(255, width - chunk);
    std::uint8_t chunkState1 = 0;
    std::uint8_t chunkState2 = 0;
    for (std::size_t x = chunk; x < chunk + chunkWidth; ++x) {
      chunkState1 = static_cast<std::uint8_t>(chunkState1 + (codes[x] & 0x01U));
      chunkState2 = static_cast<std::uint8_t>(chunkState2 + (codes[x] >> 4U));
    }
    counts.state1 += chunkState1;
    counts.state2 += chunkState2;
  }
  return counts;
}

}  // namespace vellamir
