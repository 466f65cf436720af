// A site's state as the passes keep it: a code, 1 for state 1 and 16 for
// state 2, so that one sum over a neighbourhood yields both counts (state-1
// count + 16 x state-2 count, at most 8 x 16 = 128, a byte); and the
// majority rule over such a sum.
#pragma once

#include <cstdint>

namespace vellamir {

constexpr std::uint8_t CodeOf(std::int32_t state) { return state == 1 ? 1 : state == 2 ? 16 : 0; }
constexpr std::int32_t StateOf(std::uint8_t code) { return code == 1 ? 1 : code == 16 ? 2 : 0; }

// An occupied site with more than four neighbours in state 2 takes state
// 2, else with more than four in state 1 state 1; `sum` is the code sum of
// its neighbours. Written as selects, so that many sites go at once.
// Every value stays a byte, so that the vector lanes stay bytes too.
inline std::uint8_t Majority(std::uint8_t code, std::uint8_t sum) {
  const auto ones = static_cast<std::uint8_t>(sum & 0x0FU);
  const auto twos = static_cast<std::uint8_t>(sum >> 4U);
  const std::uint8_t byState1 = ones > 4 ? CodeOf(1) : code;
  const std::uint8_t majority = twos > 4 ? CodeOf(2) : byState1;
  // An empty site stays empty: by a mask, since a branch here, where the
  // compiler does single sites, is one the processor cannot predict.
  const auto occupied = static_cast<std::uint8_t>(0U - static_cast<unsigned>(code != 0));
  return static_cast<std::uint8_t>(majority & occupied);
}

}  // namespace vellamir
