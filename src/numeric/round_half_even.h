// Rounding to an integer, halves to the even neighbour, independent of the
// floating-point environment's current rounding mode: the model's geometry
// and the chart's mapping to pixels both round this way.
#pragma once

#include <cmath>
#include <cstdint>

namespace vellamir {

inline std::int64_t RoundHalfEven(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;
  auto result = static_cast<std::int64_t>(below);
  if (fraction > 0.5 || (fraction == 0.5 && (result % 2) != 0)) {
    ++result;
  }
  return result;
}

}  // namespace vellamir
