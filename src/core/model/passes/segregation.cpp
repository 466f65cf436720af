#include "core/model/passes/segregation.h"

#include <algorithm>
#include <cstring>

namespace vellamir {

namespace {

std::size_t At(std::int32_t i) { return static_cast<std::size_t>(i); }

// The codes of the eight neighbours of (x, y), summed as they stand now.
int NeighbourCodeSum(const SiteStore& store, std::int32_t x, std::int32_t y) {
  const std::int32_t left = x == 0 ? store.cols - 1 : x - 1;
  const std::int32_t right = x == store.cols - 1 ? 0 : x + 1;
  const std::int32_t up = store.RowAbove(y);
  const std::int32_t down = store.RowBelow(y);
  const auto& codes = store.codes;
  return codes[store.Index(left, up)] + codes[store.Index(x, up)] + codes[store.Index(right, up)] +
         codes[store.Index(left, y)] + codes[store.Index(right, y)] + codes[store.Index(left, down)] +
         codes[store.Index(x, down)] + codes[store.Index(right, down)];
}

template <bool kKeepCounts>
void SegregateSite(SiteStore& store, std::size_t i, int sum) {
  if (kKeepCounts) store.neighbourCounts[i] = static_cast<std::uint8_t>(sum);
  store.codes[i] = Majority(store.codes[i], static_cast<std::uint8_t>(sum));
}

template <bool kKeepCounts>
void SegregateRow(SiteStore& store, SegregationRow& row, std::int32_t y) {
  // On a lattice of at least 3 x 3 the rows above and below stay as they
  // are while a row is done, and so does a site's right neighbour. So a row
  // is decided for all its sites at once, as if no left neighbour changed;
  // then one pass in scan order redoes the sites whose left neighbour did
  // change, which are few.
  const std::size_t last = store.Cols() - 1;
  const std::uint8_t* __restrict above = &store.codes[store.Index(0, store.RowAbove(y))];
  const std::uint8_t* __restrict below = &store.codes[store.Index(0, store.RowBelow(y))];
  std::uint8_t* __restrict line = &store.codes[store.Index(0, y)];  // the old codes until the row is done
  std::uint8_t* __restrict sums = row.sums.data();
  std::uint8_t* __restrict next = row.decided.data();  // the new codes
  DecideSites(above, line, below, sums, next, 1, last);
  const std::size_t first = store.Index(0, y);
  // The first site wraps round to the last column; line[last] and line[1]
  // are old, as due.
  const auto sum0 = static_cast<std::uint8_t>(above[last] + above[0] + above[1] + below[last] + below[0] + below[1] +
                                              line[last] + line[1]);
  next[0] = Majority(line[0], sum0);
  if (kKeepCounts) {
    store.neighbourCounts[first] = sum0;
    std::memcpy(&store.neighbourCounts[first + 1], sums + 1, last - 1);
  }
  // A site whose code changed makes its right neighbour's decision stale:
  // redo that one, with the new left code, and go on from it.
  for (std::size_t changed = ChangedFrom(next, line, 0, last - 1); changed + 1 < last;
       changed = ChangedFrom(next, line, changed + 1, last - 1)) {
    const std::size_t x = changed + 1;
    const auto sum = static_cast<std::uint8_t>(sums[x] - line[changed] + next[changed]);
    next[x] = Majority(line[x], sum);
    if (kKeepCounts) store.neighbourCounts[first + x] = sum;
  }
  // The last site sees its left neighbour and, round the torus, the first
  // site of its row decided.
  const auto sumLast = static_cast<std::uint8_t>(above[last - 1] + above[last] + above[0] + below[last - 1] +
                                                 below[last] + below[0] + next[last - 1] + next[0]);
  next[last] = Majority(line[last], sumLast);
  if (kKeepCounts) store.neighbourCounts[first + last] = sumLast;
  std::memcpy(line, next, last + 1);
}

void SegregateColumns(SiteStore& store, SegregationRow& row, std::int32_t y, Columns columns) {
  // As SegregateRow, on the columns that hold the row's occupied sites: the
  // sites next to them are empty and stay so, and none of them wraps round.
  const auto from = At(columns.first);
  const auto to = At(columns.last);
  const std::uint8_t* __restrict above = &store.codes[store.Index(0, store.RowAbove(y))];
  const std::uint8_t* __restrict below = &store.codes[store.Index(0, store.RowBelow(y))];
  std::uint8_t* __restrict line = &store.codes[store.Index(0, y)];
  std::uint8_t* __restrict sums = row.sums.data();
  std::uint8_t* __restrict next = row.decided.data();
  DecideSites(above, line, below, sums, next, from, to + 1);
  for (std::size_t changed = ChangedFrom(next, line, from, to); changed < to;
       changed = ChangedFrom(next, line, changed + 1, to)) {
    const std::size_t x = changed + 1;
    next[x] = Majority(line[x], static_cast<std::uint8_t>(sums[x] - line[changed] + next[changed]));
  }
  std::memcpy(line + from, next + from, to - from + 1);
}

template <bool kKeepCounts>
void SegregateRows(SiteStore& store, SegregationRow& row) {
  // Only occupied sites change, so a row without one stays as it is; its
  // neighbour counts, when kept, are all 0 unless an occupied site is next
  // to it.
  if (store.cols < 3 || store.rows < 3) {
    for (std::int32_t y = 0; y < store.rows; ++y) {
      for (std::int32_t x = 0; x < store.cols; ++x) {
        SegregateSite<kKeepCounts>(store, store.Index(x, y), NeighbourCodeSum(store, x, y));
      }
    }
    return;
  }
  for (std::int32_t y = 0; y < store.rows; ++y) {
    const std::size_t line = At(y);
    if (kKeepCounts) {
      if (store.NearOccupied(y)) {
        SegregateRow<true>(store, row, y);
        store.rowCounted[line] = 1;
      } else if (store.rowCounted[line] != 0) {
        std::fill_n(&store.neighbourCounts[store.Index(0, y)], store.Cols(), 0);
        store.rowCounted[line] = 0;
      }
    } else if (store.rowPopulation[line] != 0) {
      const Columns columns = store.rowColumns[line];
      if (columns.first >= 1 && columns.last <= store.cols - 2) {
        SegregateColumns(store, row, y, columns);
      } else {
        SegregateRow<false>(store, row, y);
      }
    }
  }
}

}  // namespace

void SegregationRow::Allocate(std::size_t cols) {
  sums.assign(cols + kRowSlack, 0);
  decided.assign(cols + kRowSlack, 0);
}

void Segregate(SiteStore& store, SegregationRow& row, bool keepCounts) {
  if (keepCounts) {
    SegregateRows<true>(store, row);
  } else {
    SegregateRows<false>(store, row);
  }
}

}  // namespace vellamir
