// What the passes keep of the row at hand between their steps over it: a
// row's worth of bytes each, allocated once with the lattice, so that no
// pass allocates while it runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vellamir {

// The row at hand's candidates for growth: as bytes, which marking writes,
// and as bits, 64 sites a word, which growth packs them into and walks.
struct CandidateRow {
  // Room for a row of `cols` sites: whole words of marks and then some,
  // since marking runs past the row's end.
  void Allocate(std::size_t cols);
  std::vector<std::uint8_t> marks;
  std::vector<std::uint64_t> bits;
};

// The segregation pass's row at hand: its sites' neighbour code sums, and their new
// codes first decided as if no left neighbour changed.
struct SegregationRow {
  void Allocate(std::size_t cols);
  std::vector<std::uint8_t> sums;
  std::vector<std::uint8_t> decided;
};

}  // namespace vellamir
