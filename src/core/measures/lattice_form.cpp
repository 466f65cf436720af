#include "core/measures/lattice_form.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace vellamir {

namespace {

// Wrapping neighbours of a column, as the torus has them (on a lattice
// one site wide both are the site itself).
struct Wrap {
  std::int32_t cols;
  std::int32_t Left(std::int32_t x) const { return x == 0 ? cols - 1 : x - 1; }
  std::int32_t Right(std::int32_t x) const { return x == cols - 1 ? 0 : x + 1; }
};

// The columns of row y that may hold occupied sites, clipped to the row.
Columns OccupiedColumns(const SiteStore& store, std::int32_t y) {
  const Columns columns = store.rowColumns[static_cast<std::size_t>(y)];
  return {std::max(columns.first, 0), std::min(columns.last, store.cols - 1)};
}

// Sites of a row whose neighbours at -1 and +1 need no wrapping: all but
// the row's two ends, clipped to [first, last].
struct Interior {
  std::int32_t from;
  std::int32_t to;  // one past the last
};
Interior InteriorOf(std::int32_t first, std::int32_t last, std::int32_t cols) {
  return {std::max(first, 1), std::min(last, cols - 2) + 1};
}

// The like and unlike pairs of the sites [from, to) of a row with their
// neighbours at (+1, 0), (-1, +1), (0, +1) and (+1, +1), none wrapping. In
// chunks whose counts fit a byte (four pairs a site), so that the compiler
// keeps the lanes bytes and does many sites at once.
void CountInteriorPairs(const std::uint8_t* __restrict line, const std::uint8_t* __restrict below, std::int32_t from,
                        std::int32_t to, FormCounts& counts) {
  constexpr std::int32_t kChunk = 63;
  for (std::int32_t chunk = from; chunk < to; chunk += kChunk) {
    const std::int32_t end = std::min(to, chunk + kChunk);
    std::uint8_t like = 0;
    std::uint8_t unlike = 0;
    for (std::int32_t x = chunk; x < end; ++x) {
      // Codes are 0, 1 and 16: a site and a neighbour are a like pair when
      // the site is occupied and the codes are equal, an unlike pair when
      // both are occupied and the codes differ.
      const std::uint8_t code = line[x];
      const std::uint8_t n1 = line[x + 1];
      const std::uint8_t n2 = below[x - 1];
      const std::uint8_t n3 = below[x];
      const std::uint8_t n4 = below[x + 1];
      const auto occupied = static_cast<std::uint8_t>(0U - (code != 0 ? 1U : 0U));  // all ones when occupied
      const auto same = static_cast<std::uint8_t>((n1 == code ? 1 : 0) + (n2 == code ? 1 : 0) + (n3 == code ? 1 : 0) +
                                                  (n4 == code ? 1 : 0));
      const auto filled =
          static_cast<std::uint8_t>((n1 != 0 ? 1 : 0) + (n2 != 0 ? 1 : 0) + (n3 != 0 ? 1 : 0) + (n4 != 0 ? 1 : 0));
      // An occupied site's equal neighbours are all occupied.
      like = static_cast<std::uint8_t>(like + (same & occupied));
      unlike = static_cast<std::uint8_t>(unlike + ((filled - same) & occupied));
    }
    counts.likePairs += like;
    counts.unlikePairs += unlike;
  }
}

void CountPairs(const SiteStore& store, FormCounts& counts) {
  const Wrap wrap{store.cols};
  const auto countSite = [&](const std::uint8_t* line, const std::uint8_t* below, std::int32_t x) {
    const std::uint8_t code = line[x];
    if (code == 0) return;
    for (const std::uint8_t other : {line[wrap.Right(x)], below[wrap.Left(x)], below[x], below[wrap.Right(x)]}) {
      if (other == 0) continue;
      ++(other == code ? counts.likePairs : counts.unlikePairs);
    }
  };
  for (std::int32_t y = 0; y < store.rows; ++y) {
    if (store.rowPopulation[static_cast<std::size_t>(y)] == 0) continue;
    const std::uint8_t* line = &store.codes[store.Index(0, y)];
    const std::uint8_t* below = &store.codes[store.Index(0, store.RowBelow(y))];
    const Columns columns = OccupiedColumns(store, y);
    const Interior interior = InteriorOf(columns.first, columns.last, store.cols);
    if (interior.from >= interior.to) {
      for (std::int32_t x = columns.first; x <= columns.last; ++x) countSite(line, below, x);
      continue;
    }
    for (std::int32_t x = columns.first; x < interior.from; ++x) countSite(line, below, x);
    CountInteriorPairs(line, below, interior.from, interior.to, counts);
    for (std::int32_t x = interior.to; x <= columns.last; ++x) countSite(line, below, x);
  }
}

// The empty sites among [from, to) of a row with an occupied neighbour,
// none wrapping; in byte-wide chunks, as above.
std::uint64_t CountInteriorFrontier(const std::uint8_t* __restrict above, const std::uint8_t* __restrict line,
                                    const std::uint8_t* __restrict below, std::int32_t from, std::int32_t to) {
  std::uint64_t frontier = 0;
  constexpr std::int32_t kChunk = 255;
  for (std::int32_t chunk = from; chunk < to; chunk += kChunk) {
    const std::int32_t end = std::min(to, chunk + kChunk);
    std::uint8_t count = 0;
    for (std::int32_t x = chunk; x < end; ++x) {
      const auto occupied = static_cast<std::uint8_t>(above[x - 1] | above[x] | above[x + 1] | line[x - 1] |
                                                      line[x + 1] | below[x - 1] | below[x] | below[x + 1]);
      count = static_cast<std::uint8_t>(count + ((occupied != 0 ? 1 : 0) & (line[x] == 0 ? 1 : 0)));
    }
    frontier += count;
  }
  return frontier;
}

void CountFrontier(const SiteStore& store, FormCounts& counts) {
  const Wrap wrap{store.cols};
  for (std::int32_t y = 0; y < store.rows; ++y) {
    if (!store.NearOccupied(y)) continue;
    const std::int32_t up = store.RowAbove(y);
    const std::int32_t down = store.RowBelow(y);
    const std::uint8_t* rows[] = {&store.codes[store.Index(0, up)], &store.codes[store.Index(0, y)],
                                  &store.codes[store.Index(0, down)]};
    const Columns near =
        store.NearColumns(store.rowColumns[static_cast<std::size_t>(up)], store.rowColumns[static_cast<std::size_t>(y)],
                          store.rowColumns[static_cast<std::size_t>(down)]);
    const auto countSite = [&](std::int32_t x) {
      if (rows[1][x] != 0) return;
      const std::int32_t left = wrap.Left(x);
      const std::int32_t right = wrap.Right(x);
      const unsigned occupied = rows[0][left] | rows[0][x] | rows[0][right] | rows[1][left] | rows[1][right] |
                                rows[2][left] | rows[2][x] | rows[2][right];
      if (occupied != 0) ++counts.frontier;
    };
    const Interior interior = InteriorOf(near.first, near.last, store.cols);
    if (interior.from >= interior.to) {
      for (std::int32_t x = near.first; x <= near.last; ++x) countSite(x);
      continue;
    }
    for (std::int32_t x = near.first; x < interior.from; ++x) countSite(x);
    counts.frontier += CountInteriorFrontier(rows[0], rows[1], rows[2], interior.from, interior.to);
    for (std::int32_t x = interior.to; x <= near.last; ++x) countSite(x);
  }
}

// The shorter way round a ring of `size` sites from `from` to `to`.
std::uint64_t RingDistance(std::int32_t from, std::int32_t to, std::int32_t size) {
  const std::int32_t straight = from > to ? from - to : to - from;
  return static_cast<std::uint64_t>(std::min(straight, size - straight));
}

void CountRadii(const SiteStore& store, std::int32_t centreX, std::int32_t centreY, FormCounts& counts,
                std::vector<std::uint32_t>& columnSquares) {
  // Each column's dx^2 once; then a row's sums are plain loops over its
  // codes, which the compiler does many sites at once (a squared distance
  // on the torus is at most 2 x 2048^2, so a row's sum fits 64 bits).
  columnSquares.resize(store.Cols());
  for (std::int32_t x = 0; x < store.cols; ++x) {
    const std::uint64_t dx = RingDistance(x, centreX, store.cols);
    columnSquares[static_cast<std::size_t>(x)] = static_cast<std::uint32_t>(dx * dx);
  }
  for (std::int32_t y = 0; y < store.rows; ++y) {
    if (store.rowPopulation[static_cast<std::size_t>(y)] == 0) continue;
    const std::uint64_t dy = RingDistance(y, centreY, store.rows);
    const std::uint8_t* __restrict line = &store.codes[store.Index(0, y)];
    const std::uint32_t* __restrict squares = columnSquares.data();
    const Columns columns = OccupiedColumns(store, y);
    std::uint64_t occupied = 0;
    std::uint64_t sum = 0;
    std::uint32_t largest = 0;
    for (std::int32_t x = columns.first; x <= columns.last; ++x) {
      const std::uint32_t mask = 0U - static_cast<std::uint32_t>(line[x] != 0);
      occupied += mask & 1U;
      sum += squares[x] & mask;
      largest = std::max(largest, squares[x] & mask);
    }
    if (occupied == 0) continue;
    counts.occupied += occupied;
    counts.radiusSum += sum + occupied * dy * dy;
    // The row's largest dx^2 is of an occupied site, unless every occupied
    // site has dx = 0 (then largest is 0, also right).
    counts.maxRadius2 = std::max(counts.maxRadius2, std::uint64_t{largest} + dy * dy);
  }
}

}  // namespace

FormCounts CountForm(const SiteStore& store, std::int32_t centreX, std::int32_t centreY, unsigned parts) {
  FormScratch scratch;
  return CountForm(store, centreX, centreY, parts, scratch);
}

FormCounts CountForm(const SiteStore& store, std::int32_t centreX, std::int32_t centreY, unsigned parts,
                     FormScratch& scratch) {
  FormCounts counts;
  if ((parts & kNeighbourPairs) != 0) {
    CountPairs(store, counts);
    CountFrontier(store, counts);
  }
  if ((parts & kDomains) != 0) {
    const DomainCounts domains = scratch.domains.Count(store);
    counts.domains = domains.groups;
    counts.largest = domains.largest;
  }
  if ((parts & kRadii) != 0) CountRadii(store, centreX, centreY, counts, scratch.columnSquares);
  return counts;
}

}  // namespace vellamir
