#include "core/measures/domains.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/model/site_codes.h"

namespace vellamir {

namespace {

// A row's stretch of like occupied sites, first to last column.
struct Run {
  std::int32_t first;
  std::int32_t last;
  std::uint8_t code;
};

class UnionFind {
 public:
  std::size_t Add(std::uint64_t size) {
    parent_.push_back(parent_.size());
    size_.push_back(size);
    return parent_.size() - 1;
  }
  std::size_t Root(std::size_t i) {
    while (parent_[i] != i) {
      parent_[i] = parent_[parent_[i]];  // halves the path as it goes
      i = parent_[i];
    }
    return i;
  }
  void Join(std::size_t a, std::size_t b) {
    a = Root(a);
    b = Root(b);
    if (a == b) return;
    if (a > b) std::swap(a, b);
    parent_[b] = a;
    size_[a] += size_[b];
  }
  std::uint64_t SizeOf(std::size_t root) const { return size_[root]; }
  std::size_t Count() const { return parent_.size(); }
  bool IsRoot(std::size_t i) const { return parent_[i] == i; }

 private:
  std::vector<std::size_t> parent_;
  std::vector<std::uint64_t> size_;
};

// The runs of row y, in column order, each added to `sets`; `firstRun` is
// the index of the row's first run there.
void RowRuns(const SiteStore& store, std::int32_t y, UnionFind& sets, std::vector<Run>& runs) {
  runs.clear();
  if (store.rowPopulation[static_cast<std::size_t>(y)] == 0) return;
  const Columns columns = store.rowColumns[static_cast<std::size_t>(y)];
  const std::int32_t from = std::max(columns.first, 0);
  const std::int32_t to = std::min(columns.last, store.cols - 1);
  const std::uint8_t* line = &store.codes[store.Index(0, y)];
  for (std::int32_t x = from; x <= to;) {
    const std::uint8_t code = line[x];
    std::int32_t end = x;
    while (end + 1 <= to && line[end + 1] == code) ++end;
    if (code != 0) {
      runs.push_back({x, end, code});
      sets.Add(static_cast<std::uint64_t>(end - x) + 1);
    }
    x = end + 1;
  }
}

// Joins the runs of a row that meet round its ends (the last column's
// right neighbour is the first column).
void JoinRoundRow(const std::vector<Run>& runs, std::size_t base, std::int32_t cols, UnionFind& sets) {
  if (runs.size() < 2) return;
  const Run& first = runs.front();
  const Run& last = runs.back();
  if (first.first == 0 && last.last == cols - 1 && first.code == last.code) sets.Join(base, base + runs.size() - 1);
}

// Joins each run of one row with the like runs of the next row that touch
// it: columns within one of each other, or round the ends of the rows.
void JoinRows(const std::vector<Run>& upper, std::size_t upperBase, const std::vector<Run>& lower,
              std::size_t lowerBase, std::int32_t cols, UnionFind& sets) {
  std::size_t from = 0;
  for (std::size_t j = 0; j < lower.size(); ++j) {
    const Run& run = lower[j];
    while (from < upper.size() && upper[from].last + 1 < run.first) ++from;
    for (std::size_t i = from; i < upper.size() && upper[i].first <= run.last + 1; ++i) {
      if (upper[i].code == run.code) sets.Join(upperBase + i, lowerBase + j);
    }
  }
  if (upper.empty() || lower.empty()) return;
  // Diagonally round the ends: the last column of one row and the first
  // of the other.
  const auto joinIfLike = [&](std::size_t i, std::size_t j) {
    if (upper[i].code == lower[j].code) sets.Join(upperBase + i, lowerBase + j);
  };
  if (upper.back().last == cols - 1 && lower.front().first == 0) joinIfLike(upper.size() - 1, 0);
  if (upper.front().first == 0 && lower.back().last == cols - 1) joinIfLike(0, lower.size() - 1);
}

}  // namespace

DomainCounts CountDomains(const SiteStore& store) {
  UnionFind sets;
  std::vector<std::uint8_t> codes;  // of every run, by its index in `sets`
  std::vector<Run> firstRow;
  std::vector<Run> previous;
  std::vector<Run> current;
  std::size_t firstBase = 0;
  std::size_t previousBase = 0;
  for (std::int32_t y = 0; y < store.rows; ++y) {
    const std::size_t base = sets.Count();
    RowRuns(store, y, sets, current);
    for (const Run& run : current) codes.push_back(run.code);
    JoinRoundRow(current, base, store.cols, sets);
    // A lattice one row high has no other row: its vertical and diagonal
    // neighbours are the row's own sites, joined above.
    if (y > 0) JoinRows(previous, previousBase, current, base, store.cols, sets);
    if (y == 0) {
      firstRow = current;
      firstBase = base;
    }
    std::swap(previous, current);
    previousBase = base;
  }
  if (store.rows > 1) JoinRows(previous, previousBase, firstRow, firstBase, store.cols, sets);

  DomainCounts counts;
  for (std::size_t i = 0; i < sets.Count(); ++i) {
    if (!sets.IsRoot(i)) continue;
    const std::size_t state = codes[i] == CodeOf(1) ? 0 : 1;
    ++counts.groups[state];
    counts.largest[state] = std::max(counts.largest[state], sets.SizeOf(i));
  }
  return counts;
}

}  // namespace vellamir
