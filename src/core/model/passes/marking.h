// The marking pass over a row's sites: a candidate for growth is an empty
// site with an occupied neighbour in the rows as they stood before the step.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/model/lattice_limits.h"
#include "core/model/passes/row_buffers.h"
#include "core/model/site_store.h"

namespace vellamir {

// Marks the candidates among sites [from, to) of a row, none of which wraps
// round; see MarkRow. In whole blocks of one vector, so that there is
// no remainder to do site by site: the last block may run up to a block
// past `to`, reading the rows' slack and writing marks that are not used.
// Restrict parameters, as for AgeSites.
inline void MarkSites(const std::uint8_t* __restrict above, const std::uint8_t* __restrict line,
                      const std::uint8_t* __restrict below, const std::uint8_t* __restrict now,
                      std::uint8_t* __restrict candidates, std::size_t from, std::size_t to) {
  constexpr std::size_t kBlock = 16;
  static_assert(kBlock < kRowSlack);
  const std::size_t blocks = (to - from + kBlock - 1) / kBlock;
  for (std::size_t block = 0; block < blocks; ++block) {
    const std::size_t start = from + block * kBlock;
    for (std::size_t x = start; x < start + kBlock; ++x) {
      const auto occupied = static_cast<std::uint8_t>(above[x - 1] | above[x] | above[x + 1] | line[x - 1] |
                                                      line[x + 1] | below[x - 1] | below[x] | below[x + 1]);
      candidates[x] = static_cast<std::uint8_t>((occupied != 0 ? 1U : 0U) & (now[x] == 0 ? 1U : 0U));
    }
  }
}

// Marks in `row.marks` a row's candidates for growth in these columns of a
// row `cols` sites wide: the sites that had an occupied neighbour in the
// rows above, at hand and below as they stood before the step and are
// empty `now`. Only the whole row wraps round its ends.
void MarkRow(const std::uint8_t* above, const std::uint8_t* line, const std::uint8_t* below, const std::uint8_t* now,
             std::size_t cols, Columns columns, CandidateRow& row);

}  // namespace vellamir
