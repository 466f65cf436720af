/*
 * Creates, clears and edits the lattice's per-site arrays along with the per-row records that
 * describe them. Those records decide how much work is done: Clear rewrites only the rows they
 * mark, and single-site edits update them in the same call. Values held once for a whole row must
 * be written out before the arrays are used directly.
 */
#include "core/model/site_store.h"

#include <algorithm>

#include "core/model/lattice_limits.h"
#include "core/model/site_codes.h"

namespace vellamir {

std::uint64_t SiteBytes(LatticeSize size) {
  // One of each array Create makes for every site (the state code, the
  // probability's index, the time stamp and the age), but the neighbour
  // counts and the painted greys, which are made only while kept.
  constexpr std::uint64_t kPerSite =
      sizeof(std::uint8_t) + sizeof(ProbabilityTable::Index) + sizeof(std::int32_t) + sizeof(std::int32_t);
  return kPerSite * static_cast<std::uint64_t>(size.cols) * static_cast<std::uint64_t>(size.rows);
}

void SiteStore::Create(LatticeSize size, bool keepCounts) {
  cols = size.cols;
  rows = size.rows;
  const std::size_t sites = Cols() * Rows();
  codes = ZeroedArray<std::uint8_t>(sites, kRowSlack);
  probabilities = ZeroedArray<std::uint8_t>(sites);
  timeStamps = ZeroedArray<std::int32_t>(sites);
  ages = ZeroedArray<std::int32_t>(sites);
  neighbourCounts.assign(keepCounts ? sites : 0, 0);
  rowPopulation.assign(Rows(), 0);
  rowColumns.assign(Rows(), kNoColumns);
  rowTouched.assign(Rows(), 0);
  rowCounted.assign(Rows(), 0);
  rowEmptied.assign(Rows(), EmptiedRow{});
  rowCommonAge.assign(Rows(), std::nullopt);
  rowCommonProbability.assign(Rows(), std::nullopt);
}

void SiteStore::Clear() {
  const std::size_t width = Cols();
  for (std::size_t y = 0; y < Rows(); ++y) {
    // A population of 0 means the row's codes are already 0, so whatever changes a code has to
    // keep this count right.
    if (rowPopulation[y] != 0) std::fill_n(&codes[y * width], width, 0);
    if (rowTouched[y] != 0) {
      std::fill_n(&probabilities[y * width], width, 0);
      std::fill_n(&timeStamps[y * width], width, 0);
    }
  }
  std::fill(rowPopulation.begin(), rowPopulation.end(), 0);
  std::fill(rowColumns.begin(), rowColumns.end(), kNoColumns);
  std::fill(rowCommonProbability.begin(), rowCommonProbability.end(), std::nullopt);
  std::fill(rowTouched.begin(), rowTouched.end(), 0);
  ForgetEmptiedRows();
}

void SiteStore::ForgetEmptiedRows() {
  for (EmptiedRow& row : rowEmptied) row.step = -1;
}

void SiteStore::Occupy(std::size_t i, std::uint8_t code) {
  const std::size_t y = i / Cols();
  // Tested before the code is overwritten, so that replacing one occupied code by another does not
  // count the site twice.
  if (codes[i] == 0) ++rowPopulation[y];
  codes[i] = code;
  Include(rowColumns[y], static_cast<std::int32_t>(i % Cols()));
}

void SiteStore::PlaceCode(std::int32_t x, std::int32_t y, std::uint8_t code) {
  const std::size_t i = Index(x, y);
  // Adds the new occupancy and takes off the old: 0 to 16 gives +1, 16 to 0 gives -1, 1 to 16
  // gives 0.
  rowPopulation[Row(y)] += (code != 0 ? 1 : 0) - (codes[i] != 0 ? 1 : 0);
  codes[i] = code;
  rowEmptied[Row(y)].step = -1;
  // Removing a code does not narrow the run, which may then be wider than the occupied sites need.
  if (code != 0) Include(rowColumns[Row(y)], x);
}

void SiteStore::WriteHeldCommonValues(std::size_t y) {
  const std::size_t width = Cols();
  if (rowCommonAge[y]) std::fill_n(&ages[y * width], width, *rowCommonAge[y]);
  if (rowCommonProbability[y]) std::fill_n(&probabilities[y * width], width, *rowCommonProbability[y]);
  // Dropped only after the copies above; from here AgeOf and ProbabilityIndexOf read the arrays.
  rowCommonAge[y].reset();
  rowCommonProbability[y].reset();
}

}  // namespace vellamir
