// The lattice's geometry: its size from a drawing panel, its centre, where a
// site is painted, and distances in pixels to the centre, from which the
// time step takes the sites nearer than 100 pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace vellamir {

struct LatticeSize {
  std::int32_t cols = 0;
  std::int32_t rows = 0;
};

// Sites for a drawing panel of width x height pixels: each side / kPixelsPerSite,
// rounded half to even (404 gives 101, 402 gives 100, 406 gives 102).
LatticeSize LatticeSizeForPanel(int width, int height);

// The centre site's column or row on a side of `sites`: sites / 2, rounded
// half to even.
std::int32_t CentreOf(std::int32_t sites);

// The pixels a site is wide and high in the window's picture.
inline constexpr std::int32_t kPixelsPerSite = 4;

// The pixel centre of column or row i.
constexpr std::int32_t PixelCentre(std::int32_t i) { return kPixelsPerSite * i + kPixelsPerSite / 2; }

// Euclidean distance of two pixel points, rounded half to even.
std::int32_t Distance(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// The same, always through the extended square root rounded to a double
// (the root of the extended sum of squares, as the rule states it).
std::int32_t ExtendedDistance(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// Per row, the columns [begin, end) whose distance to the centre site is
// below 100 pixels. Distance grows with the column's distance from the
// centre's, so they are one run of columns (or none).
class NearCentre {
 public:
  NearCentre(LatticeSize size, std::int32_t centreX, std::int32_t centreY);
  bool Contains(std::int32_t x, std::int32_t y) const {
    const auto row = static_cast<std::size_t>(y);
    return x >= begin_[row] && x < end_[row];
  }
  std::int32_t Begin(std::int32_t y) const { return begin_[static_cast<std::size_t>(y)]; }
  std::int32_t End(std::int32_t y) const { return end_[static_cast<std::size_t>(y)]; }

 private:
  std::vector<std::int32_t> begin_;
  std::vector<std::int32_t> end_;
};

}  // namespace vellamir
