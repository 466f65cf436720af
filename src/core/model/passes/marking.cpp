#include "core/model/passes/marking.h"

#include "core/model/site_bits.h"

namespace vellamir {

void CandidateRow::Allocate(std::size_t cols) {
  bits.assign(WordsFor(cols), 0);
  marks.assign(WordsFor(cols) * kSitesPerWord + kRowSlack, 0);
}

void MarkRow(const std::uint8_t* above, const std::uint8_t* line, const std::uint8_t* below, const std::uint8_t* now,
             std::size_t cols, Columns columns, CandidateRow& row) {
  // A site is marked when at least one of its eight neighbours is occupied
  // (before the step); a marked site that is empty now, after ageing, is a
  // candidate for growth. The edge columns wrap around; the interior is
  // written so that the compiler does many sites at once.
  std::uint8_t* __restrict candidates = row.marks.data();
  const auto markWrapped = [&](std::size_t x) {
    const std::size_t left = x == 0 ? cols - 1 : x - 1;
    const std::size_t right = x + 1 == cols ? 0 : x + 1;
    const unsigned occupied =
        above[left] | above[x] | above[right] | line[left] | line[right] | below[left] | below[x] | below[right];
    candidates[x] = occupied != 0 && now[x] == 0 ? 1 : 0;
  };
  const auto first = static_cast<std::size_t>(columns.first);
  const auto last = static_cast<std::size_t>(columns.last);
  const bool wholeRow = first == 0 && last + 1 == cols;
  if (wholeRow) markWrapped(0);
  if (cols == 1) return;
  const std::size_t from = wholeRow ? 1 : first;
  const std::size_t to = wholeRow ? cols - 1 : last + 1;
  MarkSites(above, line, below, now, candidates, from, to);
  if (wholeRow) markWrapped(cols - 1);
}

}  // namespace vellamir
