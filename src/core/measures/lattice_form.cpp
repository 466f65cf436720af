#include "core/measures/lattice_form.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/measures/domains.h"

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

void CountPairs(const SiteStore& store, FormCounts& counts) {
  const Wrap wrap{store.cols};
  for (std::int32_t y = 0; y < store.rows; ++y) {
    if (store.rowPopulation[static_cast<std::size_t>(y)] == 0) continue;
    const std::uint8_t* line = &store.codes[store.Index(0, y)];
    const std::uint8_t* below = &store.codes[store.Index(0, store.RowBelow(y))];
    const Columns columns = OccupiedColumns(store, y);
    for (std::int32_t x = columns.first; x <= columns.last; ++x) {
      const std::uint8_t code = line[x];
      if (code == 0) continue;
      for (const std::uint8_t other : {line[wrap.Right(x)], below[wrap.Left(x)], below[x], below[wrap.Right(x)]}) {
        if (other == 0) continue;
        ++(other == code ? counts.likePairs : counts.unlikePairs);
      }
    }
  }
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
    for (std::int32_t x = near.first; x <= near.last; ++x) {
      if (rows[1][x] != 0) continue;
      const std::int32_t left = wrap.Left(x);
      const std::int32_t right = wrap.Right(x);
      const unsigned occupied = rows[0][left] | rows[0][x] | rows[0][right] | rows[1][left] | rows[1][right] |
                                rows[2][left] | rows[2][x] | rows[2][right];
      if (occupied != 0) ++counts.frontier;
    }
  }
}

// The shorter way round a ring of `size` sites from `from` to `to`.
std::uint64_t RingDistance(std::int32_t from, std::int32_t to, std::int32_t size) {
  const std::int32_t straight = from > to ? from - to : to - from;
  return static_cast<std::uint64_t>(std::min(straight, size - straight));
}

void CountRadii(const SiteStore& store, std::int32_t centreX, std::int32_t centreY, FormCounts& counts) {
  for (std::int32_t y = 0; y < store.rows; ++y) {
    if (store.rowPopulation[static_cast<std::size_t>(y)] == 0) continue;
    const std::uint64_t dy = RingDistance(y, centreY, store.rows);
    const std::uint8_t* line = &store.codes[store.Index(0, y)];
    const Columns columns = OccupiedColumns(store, y);
    for (std::int32_t x = columns.first; x <= columns.last; ++x) {
      if (line[x] == 0) continue;
      const std::uint64_t dx = RingDistance(x, centreX, store.cols);
      const std::uint64_t radius2 = dx * dx + dy * dy;
      ++counts.occupied;
      counts.radiusSum += radius2;
      counts.maxRadius2 = std::max(counts.maxRadius2, radius2);
    }
  }
}

}  // namespace

FormCounts CountForm(const SiteStore& store, std::int32_t centreX, std::int32_t centreY, unsigned parts) {
  FormCounts counts;
  if ((parts & kNeighbourPairs) != 0) {
    CountPairs(store, counts);
    CountFrontier(store, counts);
  }
  if ((parts & kDomains) != 0) {
    const DomainCounts domains = CountDomains(store);
    counts.domains = domains.groups;
    counts.largest = domains.largest;
  }
  if ((parts & kRadii) != 0) CountRadii(store, centreX, centreY, counts);
  return counts;
}

}  // namespace vellamir
