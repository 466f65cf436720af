#include "core/measures/domains.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "core/model/site_codes.h"
#include "numeric/byte_words.h"

namespace vellamir {

inline std::uint32_t DomainCounter::Add(std::uint32_t size, std::uint8_t code) {
  parent_.push_back(static_cast<std::uint32_t>(parent_.size()));
  size_.push_back(size);
  code_.push_back(code);
  return parent_.back();
}

inline std::uint32_t DomainCounter::Root(std::uint32_t i) {
  while (parent_[i] != i) {
    parent_[i] = parent_[parent_[i]];  // halves the path as it goes
    i = parent_[i];
  }
  return i;
}

inline void DomainCounter::Join(std::uint32_t a, std::uint32_t b) {
  a = Root(a);
  b = Root(b);
  if (a == b) return;
  if (size_[a] < size_[b]) std::swap(a, b);  // the smaller group under the larger: shallow trees
  parent_[b] = a;
  size_[a] += size_[b];
}

// The runs of row y, in column order, each added as a set.
void DomainCounter::RowRuns(const SiteStore& store, std::int32_t y, std::vector<Run>& runs) {
  runs.clear();
  if (store.rowPopulation[static_cast<std::size_t>(y)] == 0) return;
  const Columns columns = store.rowColumns[static_cast<std::size_t>(y)];
  const std::int32_t from = std::max(columns.first, 0);
  const std::int32_t to = std::min(columns.last, store.cols - 1);
  const std::uint8_t* line = &store.codes[store.Index(0, y)];
  for (std::int32_t x = from; x <= to;) {
    const std::uint8_t code = line[x];
    // The run's end, eight sites at a time: how far the row from x + 1 on
    // equals itself one site earlier.
    const std::int32_t end =
        x + static_cast<std::int32_t>(CommonPrefix(line + x + 1, line + x, static_cast<std::size_t>(to - x)));
    if (code != 0) {
      runs.push_back({x, end, code});
      Add(static_cast<std::uint32_t>(end - x) + 1, code);
    }
    x = end + 1;
  }
}

// Joins the runs of a row that meet round its ends (the last column's
// right neighbour is the first column).
void DomainCounter::JoinRoundRow(const std::vector<Run>& runs, std::uint32_t base, std::int32_t cols) {
  if (runs.size() < 2) return;
  const Run& first = runs.front();
  const Run& last = runs.back();
  if (first.first == 0 && last.last == cols - 1 && first.code == last.code) {
    Join(base, base + static_cast<std::uint32_t>(runs.size()) - 1);
  }
}

// Joins each run of one row with the like runs of the next row that touch
// it: columns within one of each other, or round the ends of the rows.
void DomainCounter::JoinRows(const std::vector<Run>& upper, std::uint32_t upperBase, const std::vector<Run>& lower,
                             std::uint32_t lowerBase, std::int32_t cols) {
  std::size_t from = 0;
  for (std::size_t j = 0; j < lower.size(); ++j) {
    const Run& run = lower[j];
    while (from < upper.size() && upper[from].last + 1 < run.first) ++from;
    for (std::size_t i = from; i < upper.size() && upper[i].first <= run.last + 1; ++i) {
      if (upper[i].code == run.code) {
        Join(upperBase + static_cast<std::uint32_t>(i), lowerBase + static_cast<std::uint32_t>(j));
      }
    }
  }
  if (upper.empty() || lower.empty()) return;
  // Diagonally round the ends: the last column of one row and the first
  // of the other.
  const auto joinIfLike = [&](std::size_t i, std::size_t j) {
    if (upper[i].code == lower[j].code) {
      Join(upperBase + static_cast<std::uint32_t>(i), lowerBase + static_cast<std::uint32_t>(j));
    }
  };
  if (upper.back().last == cols - 1 && lower.front().first == 0) joinIfLike(upper.size() - 1, 0);
  if (upper.front().first == 0 && lower.back().last == cols - 1) joinIfLike(0, lower.size() - 1);
}

DomainCounts DomainCounter::Count(const SiteStore& store) {
  parent_.clear();
  size_.clear();
  code_.clear();
  std::uint32_t firstBase = 0;
  std::uint32_t previousBase = 0;
  for (std::int32_t y = 0; y < store.rows; ++y) {
    const auto base = static_cast<std::uint32_t>(parent_.size());
    RowRuns(store, y, current_);
    JoinRoundRow(current_, base, store.cols);
    // A lattice one row high has no other row: its vertical and diagonal
    // neighbours are the row's own sites, joined above.
    if (y > 0) JoinRows(previous_, previousBase, current_, base, store.cols);
    if (y == 0) {
      firstRow_ = current_;
      firstBase = base;
    }
    std::swap(previous_, current_);
    previousBase = base;
  }
  if (store.rows > 1) JoinRows(previous_, previousBase, firstRow_, firstBase, store.cols);

  DomainCounts counts;
  for (std::uint32_t i = 0; i < parent_.size(); ++i) {
    if (parent_[i] != i) continue;
    const std::size_t state = code_[i] == CodeOf(1) ? 0 : 1;
    ++counts.groups[state];
    counts.largest[state] = std::max<std::uint64_t>(counts.largest[state], size_[i]);
  }
  return counts;
}

}  // namespace vellamir
