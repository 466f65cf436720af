#include "core/model/passes/growth.h"

#include <algorithm>

#include "core/model/site_bits.h"

namespace vellamir {

GrownRow GrowRow(SiteStore& store, std::int32_t y, Columns columns, const GrowthStep& step, CandidateRow& row,
                 RandomGenerator& random) {
  // The candidates are taken as bits, 64 columns a word, and tried in scan
  // order by their trailing zeros: no list to build, and a row of a few
  // words has a few loop exits the processor cannot predict instead of
  // one per run of candidates. The sites near the centre are bits too.
  const auto at = [](std::int32_t i) { return static_cast<std::size_t>(i); };
  const std::size_t begin = at(columns.first);
  const std::size_t end = at(columns.last) + 1;
  const std::size_t nearBegin = std::clamp(at(std::max(step.near.Begin(y), 0)), begin, end);
  const std::size_t nearEnd = std::clamp(at(std::max(step.near.End(y), 0)), nearBegin, end);
  const std::size_t firstWord = begin / kSitesPerWord;
  const std::size_t endWord = WordsFor(end);
  std::uint64_t* const words = row.bits.data();
  std::uint64_t any = 0;
  for (std::size_t w = firstWord; w < endWord; ++w) {
    const std::size_t start = w * kSitesPerWord;
    words[w] = PackFlags(&row.marks[start]) & BitsBetween(start, begin, end);
    any |= words[w];
  }
  if (any == 0) return {kNoColumns, 0};
  store.WriteCommonValues(at(y));
  store.rowEmptied[at(y)].step = -1;

  const std::size_t first = store.Index(0, y);
  std::uint32_t seed = random.Seed();
  std::int32_t born = 0;
  for (std::size_t w = firstWord; w < endWord; ++w) {
    const std::size_t start = w * kSitesPerWord;
    const RowFields word{&step.table.AllFields(),
                         &store.codes[first + start],
                         &store.probabilities[first + start],
                         &store.timeStamps[first + start],
                         &store.ages[first + start],
                         step.firstDrawAbovePState,
                         step.now};
    born += TryCandidates(words[w], BitsBetween(start, nearBegin, nearEnd), word, seed);
  }
  random.SetSeed(seed);
  if (born == 0) return {kNoColumns, 0};
  // The cells born lie among the candidates: the run of these takes them in.
  std::size_t low = firstWord;
  while (words[low] == 0) ++low;
  std::size_t high = endWord - 1;
  while (words[high] == 0) --high;
  const Columns bornColumns{
      static_cast<std::int32_t>(low * kSitesPerWord + at(std::countr_zero(words[low]))),
      static_cast<std::int32_t>(high * kSitesPerWord + kSitesPerWord - 1 - at(std::countl_zero(words[high])))};
  return {bornColumns, born};
}

}  // namespace vellamir
