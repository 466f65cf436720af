// The lattice's sites by field, and what the model keeps per row so that
// the passes skip the rows where nothing can happen.
//
// Each array is in scan order (rows outer, columns inner), so that each
// pass streams only the fields it reads. The passes are free functions over
// this store (core/model/passes/); the store itself knows nothing of the
// rules, only how a site and a row are found and what a row's bookkeeping
// means.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/model/geometry.h"
#include "core/model/probability_table.h"
#include "core/model/zeroed_array.h"

namespace vellamir {

// A run of columns, first to last; empty when first > last.
struct Columns {
  std::int32_t first;
  std::int32_t last;
  bool Empty() const { return first > last; }
};
inline constexpr Columns kNoColumns{INT32_MAX, -1};

// Widens a run of columns to take in column x.
inline void Include(Columns& columns, std::int32_t x) {
  columns.first = std::min(columns.first, x);
  columns.last = std::max(columns.last, x);
}

// Per row, when ageing last emptied all of it: the count of steps run then,
// the least and greatest age it found, and the probability it restored.
// Until a growth attempt, a placed state, a set-up or a jump of the counter
// touches the row, every later pass would empty it the same way while those
// ages, grown by the steps since, stay above the death age and within
// range; then it is skipped.
struct EmptiedRow {
  std::int64_t step = -1;  // none
  std::int32_t leastAge = 0;
  std::int32_t greatestAge = 0;
  ProbabilityTable::Index reset = 0;
};

struct SiteStore {
  // Every site empty, with the probability of index 0 and no time stamp,
  // as zeroed pages; the neighbour counts only when kept.
  void Create(LatticeSize size, bool keepCounts);
  // Empties every site and gives it the probability of index 0 and no time
  // stamp, rewriting only the rows a run has touched; ages and neighbour
  // counts stay as they were. Rows ageing left with a common age keep it.
  void Clear();
  void ForgetEmptiedRows();

  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(x);
  }
  std::size_t Cols() const { return static_cast<std::size_t>(cols); }
  std::size_t Rows() const { return static_cast<std::size_t>(rows); }
  std::int32_t RowAbove(std::int32_t y) const { return y == 0 ? rows - 1 : y - 1; }
  std::int32_t RowBelow(std::int32_t y) const { return y == rows - 1 ? 0 : y + 1; }
  // Whether row y or a row next to it holds an occupied site: only then can
  // a site of row y have an occupied neighbour.
  bool NearOccupied(std::int32_t y) const {
    return rowPopulation[Row(y)] + rowPopulation[Row(RowAbove(y))] + rowPopulation[Row(RowBelow(y))] > 0;
  }
  // The columns in or next to these rows' occupied ones, to be done without
  // wrapping round the row's ends; the whole row when they reach an end.
  Columns NearColumns(Columns a, Columns b, Columns c) const {
    const Columns near{std::min({a.first, b.first, c.first}) - 1, std::max({a.last, b.last, c.last}) + 1};
    if (near.first < 1 || near.last > cols - 2) return {0, cols - 1};
    return near;
  }

  std::int32_t AgeOf(std::size_t i) const {
    const std::optional<std::int32_t>& common = rowCommonAge[i / Cols()];
    return common ? *common : ages[i];
  }
  ProbabilityTable::Index ProbabilityIndexOf(std::size_t i) const {
    const std::optional<ProbabilityTable::Index>& common = rowCommonProbability[i / Cols()];
    return common ? *common : probabilities[i];
  }
  // Writes a row's common age and probability into the arrays, before
  // anything else reads or writes them there.
  void WriteCommonValues(std::size_t y) {
    if (rowCommonAge[y] || rowCommonProbability[y]) WriteHeldCommonValues(y);
  }
  // Puts a cell of this code on site i, with its row's bookkeeping.
  void Occupy(std::size_t i, std::uint8_t code);
  // Places a code by hand (tests and tools): nothing else of the site
  // changes, and its row is no longer taken as emptied.
  void PlaceCode(std::int32_t x, std::int32_t y, std::uint8_t code);

  std::int32_t cols = 0;
  std::int32_t rows = 0;
  // They start as zeroed pages (empty sites with the set-up's probability,
  // index 0, and no time stamp), so a set-up only rewrites the rows a run
  // has touched.
  ZeroedArray<std::uint8_t> codes;          // the state, as a code, and kRowSlack zeroes after the last
  ZeroedArray<std::uint8_t> probabilities;  // the growth probability, as an index into the table
  ZeroedArray<std::int32_t> timeStamps;
  ZeroedArray<std::int32_t> ages;
  std::vector<std::uint8_t> neighbourCounts;  // the last segregation's code sums, when kept

  // Per row: occupied sites and the columns they lie in; whether a step
  // wrote its probabilities or stamps since the set-up; whether its kept
  // neighbour counts may be other than 0. Rows far from the colony are
  // skipped by every pass but ageing, which skips the rows it keeps
  // emptying.
  std::vector<std::int32_t> rowPopulation;
  std::vector<Columns> rowColumns;  // around the occupied sites (perhaps wider)
  std::vector<std::uint8_t> rowTouched;
  std::vector<std::uint8_t> rowCounted;
  std::vector<EmptiedRow> rowEmptied;
  // Per row that no step has touched since the set-up (every site empty and
  // stamped 0), the age ageing gave all its sites and the probability it
  // restored in all of them, which are then not written to ages and
  // probabilities; none when the arrays hold them.
  std::vector<std::optional<std::int32_t>> rowCommonAge;
  std::vector<std::optional<ProbabilityTable::Index>> rowCommonProbability;

 private:
  static std::size_t Row(std::int32_t y) { return static_cast<std::size_t>(y); }
  void WriteHeldCommonValues(std::size_t y);
};

}  // namespace vellamir
