#include "core/model/geometry.h"

#include <algorithm>
#include <cmath>

#include "core/runtime/extended.h"
#include "core/runtime/wrapping.h"
#include "numeric/round_half_even.h"

namespace vellamir {

LatticeSize LatticeSizeForPanel(int width, int height) {
  return {static_cast<std::int32_t>(RoundHalfEven(width / static_cast<double>(kPixelsPerSite))),
          static_cast<std::int32_t>(RoundHalfEven(height / static_cast<double>(kPixelsPerSite)))};
}

std::int32_t Distance(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const std::int32_t dx = WrapSub(x1, x2);
  const std::int32_t dy = WrapSub(y1, y2);
  // The rounded root of an integer s never lies near a half (sqrt(s) = k + 1/2
  // would need s = k^2 + k + 1/4), it stays at least 1/(8k + 8) away from one.
  // While s is exact in a double, the double root, correctly rounded, is
  // therefore rounded to the same integer as the extended root: use the
  // faster one there. That covers every lattice the model accepts.
  constexpr std::int32_t kExactInDouble = 1 << 20;
  if (dx > -kExactInDouble && dx < kExactInDouble && dy > -kExactInDouble && dy < kExactInDouble) {
    const auto sum = static_cast<double>(std::int64_t{dx} * dx + std::int64_t{dy} * dy);
    return static_cast<std::int32_t>(RoundHalfEven(std::sqrt(sum)));
  }
  return ExtendedDistance(x1, y1, x2, y2);
}

std::int32_t ExtendedDistance(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  // The squares and their sum are below 2^64 and exact in the extended
  // format's 64-bit significand, so they are summed as integers.
  const std::int64_t dx = WrapSub(x1, x2);
  const std::int64_t dy = WrapSub(y1, y2);
  const auto sum = static_cast<std::uint64_t>(dx * dx) + static_cast<std::uint64_t>(dy * dy);
  const double root = Sqrt(Extended::FromUnsigned(sum)).ToDouble();
  return static_cast<std::int32_t>(RoundHalfEven(root));
}

std::int32_t CentreOf(std::int32_t sites) { return static_cast<std::int32_t>(RoundHalfEven(sites / 2.0)); }

NearCentre::NearCentre(LatticeSize size, std::int32_t centreX, std::int32_t centreY)
    : begin_(static_cast<std::size_t>(size.rows), 0), end_(static_cast<std::size_t>(size.rows), 0) {
  const auto near = [&](std::int32_t x, std::int32_t y) {
    return Distance(PixelCentre(x), PixelCentre(y), PixelCentre(centreX), PixelCentre(centreY)) < 100;
  };
  const std::int32_t middle = std::clamp(centreX, 0, size.cols - 1);
  for (std::int32_t y = 0; y < size.rows; ++y) {
    if (!near(middle, y)) continue;
    std::int32_t begin = middle;
    while (begin > 0 && near(begin - 1, y)) --begin;
    std::int32_t end = middle + 1;
    while (end < size.cols && near(end, y)) ++end;
    begin_[static_cast<std::size_t>(y)] = begin;
    end_[static_cast<std::size_t>(y)] = end;
  }
}

}  // namespace vellamir
