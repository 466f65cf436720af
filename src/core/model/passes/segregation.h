// The segregation pass: in place and in scan order, every occupied site
// takes the majority state of its neighbours as they stand. Its kernels
// over a row decide every site at once as if no left neighbour changed,
// and search for the sites whose left neighbour did change, which are then
// redone in scan order.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/model/lattice_limits.h"
#include "core/model/passes/row_buffers.h"
#include "core/model/site_bits.h"
#include "core/model/site_codes.h"
#include "core/model/site_store.h"

namespace vellamir {

// Decides sites [from, to) of a row, none of which wraps round, as if no
// left neighbour changed: their neighbours' code sums and new codes.
// Restrict parameters, so that the compiler takes the rows as apart.
[[gnu::always_inline]] inline void DecideSites(const std::uint8_t* __restrict above,
                                               const std::uint8_t* __restrict line,
                                               const std::uint8_t* __restrict below, std::uint8_t* __restrict sums,
                                               std::uint8_t* __restrict next, std::size_t from, std::size_t to) {
  // In whole blocks of one vector, as in MarkSites: the last block may run
  // past `to`, reading the rows' slack and writing sums and codes past the
  // sites decided, which nothing reads.
  constexpr std::size_t kBlock = 16;
  static_assert(kBlock < kRowSlack);
  const std::size_t blocks = (to - from + kBlock - 1) / kBlock;
  for (std::size_t block = 0; block < blocks; ++block) {
    const std::size_t start = from + block * kBlock;
    for (std::size_t x = start; x < start + kBlock; ++x) {
      const auto sum = static_cast<std::uint8_t>(above[x - 1] + above[x] + above[x + 1] + below[x - 1] + below[x] +
                                                 below[x + 1] + line[x - 1] + line[x + 1]);
      sums[x] = sum;
      next[x] = Majority(line[x], sum);
    }
  }
}

// The first x in [from, end) where the two rows differ, or end. Always
// inlined: it runs a few times a row, and a call costs as much as its work.
[[gnu::always_inline]] inline std::size_t ChangedFrom(const std::uint8_t* now, const std::uint8_t* before,
                                                      std::size_t from, std::size_t end) {
  // Eight bytes at a time, since most of a row does not change; the first
  // byte that differs is found from the bits of the words' difference. The
  // bytes just written one by one (the site at `from`, which the caller
  // may have just redone, and the row's last few) are read one by one: a
  // word read over several fresh stores would wait for them to reach the
  // cache instead of taking them from the store queue.
  if (from >= end) return end;
  if (now[from] != before[from]) return from;
  return from + 1 + CommonPrefix(now + from + 1, before + from + 1, end - from - 1);
}

// The whole pass over the store; with `keepCounts` each site's neighbour
// code sum is kept in store.neighbourCounts, else those are left alone.
void Segregate(SiteStore& store, SegregationRow& row, bool keepCounts);

}  // namespace vellamir
