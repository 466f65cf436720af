// The measures of form written as plain loops over every site of a lattice
// of states (0 empty, 1, 2), for the tests: each neighbour found by
// wrapping the coordinates, each group by a flood fill. What the model's
// counting over row runs must agree with.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/measures/form_counts.h"
#include "core/model/geometry.h"

namespace vellamir::testing {

// One scan over the sites adds up frontier, pairs and radii, and a second scan finds the groups,
// both filling the same counts. The states are read row by row, so there must be one for each
// site, and the centre must lie inside the lattice for the radii to hold.
inline FormCounts PlainForm(LatticeSize size, const std::vector<int>& states, std::int32_t centreX,
                            std::int32_t centreY) {
  const auto at = [&](std::int32_t x, std::int32_t y) {
    // In C++ the remainder of a negative number is not positive, hence the second step: with 5
    // columns, x = -1 gives -1, then 4, and x = 5 gives 0, then 5 % 5 = 0.
    const std::int32_t wx = ((x % size.cols) + size.cols) % size.cols;
    const std::int32_t wy = ((y % size.rows) + size.rows) % size.rows;
    return static_cast<std::size_t>(wy) * static_cast<std::size_t>(size.cols) + static_cast<std::size_t>(wx);
  };
  FormCounts counts;
  for (std::int32_t y = 0; y < size.rows; ++y) {
    for (std::int32_t x = 0; x < size.cols; ++x) {
      const int state = states[at(x, y)];
      bool occupiedNeighbour = false;
      for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
          if ((dx != 0 || dy != 0) && states[at(x + dx, y + dy)] != 0) occupiedNeighbour = true;
        }
      }
      if (state == 0) {
        counts.frontier += occupiedNeighbour ? 1 : 0;
        continue;
      }
      // One offset from each opposite pair of the eight, so that a pair of neighbours is counted
      // from one end only. On a lattice one or two sites wide, offsets can wrap to the same site
      // and each still counts: a full 2 x 2 lattice gives 4 * 4 = 16 like pairs.
      const std::int32_t offsets[4][2] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
      for (const auto& offset : offsets) {
        const int other = states[at(x + offset[0], y + offset[1])];
        if (other != 0) ++(other == state ? counts.likePairs : counts.unlikePairs);
      }
      const std::int32_t straightX = std::abs(x - centreX);
      const std::int32_t straightY = std::abs(y - centreY);
      // The shorter way round: with 5 columns and the centre at 0, x = 4 is min(4, 1) = 1 away.
      const auto dx = static_cast<std::uint64_t>(std::min(straightX, size.cols - straightX));
      const auto dy = static_cast<std::uint64_t>(std::min(straightY, size.rows - straightY));
      ++counts.occupied;
      counts.radiusSum += dx * dx + dy * dy;
      counts.maxRadius2 = std::max(counts.maxRadius2, dx * dx + dy * dy);
    }
  }
  // Groups: a flood fill from every site not yet in one.
  std::vector<bool> seen(states.size(), false);
  for (std::size_t start = 0; start < states.size(); ++start) {
    if (states[start] == 0 || seen[start]) continue;
    const int state = states[start];
    std::vector<std::size_t> todo{start};
    seen[start] = true;
    std::uint64_t sites = 0;
    while (!todo.empty()) {
      const std::size_t i = todo.back();
      todo.pop_back();
      ++sites;
      const auto x = static_cast<std::int32_t>(i % static_cast<std::size_t>(size.cols));
      const auto y = static_cast<std::int32_t>(i / static_cast<std::size_t>(size.cols));
      for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
          const std::size_t j = at(x + dx, y + dy);
          if (states[j] == state && !seen[j]) {
            // Marked when pushed, not when popped; otherwise a site reached from two neighbours
            // would be queued and counted twice.
            seen[j] = true;
            todo.push_back(j);
          }
        }
      }
    }
    const std::size_t group = state == 1 ? 0 : 1;
    ++counts.domains[group];
    counts.largest[group] = std::max(counts.largest[group], sites);
  }
  return counts;
}

}  // namespace vellamir::testing
