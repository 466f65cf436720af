// The ageing pass over a row's sites: a cell older than the death age dies
// (its code and age go to 0, its site gets back the initial probability);
// the others take their age from their time stamp.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

#include "core/model/probability_table.h"
#include "core/model/site_store.h"
#include "core/runtime/wrapping.h"

namespace vellamir {

// Ages `count` sites without branches, and returns a non-zero value when
// any of them lives on (an OR of the lanes' masks; the population is
// counted after growth, with the row's states). The arrays are parameters
// so that the compiler takes them as apart and vectorises the loop without
// first testing whether they overlap.
inline std::uint32_t AgeSites(const std::int32_t* __restrict stamps, std::int32_t* __restrict ages,
                              std::uint8_t* __restrict codes, std::uint8_t* __restrict probabilities, std::size_t count,
                              std::int32_t now, std::int32_t death, std::uint8_t reset) {
  std::uint32_t survivors = 0;
  for (std::size_t x = 0; x < count; ++x) {
    const std::int32_t age = WrapSub(now, stamps[x]);
    // All ones where the site dies: selects the compiler can run on many
    // sites at once.
    const std::uint32_t mask = 0U - static_cast<std::uint32_t>(age > death);
    ages[x] = static_cast<std::int32_t>(static_cast<std::uint32_t>(age) & ~mask);
    codes[x] = static_cast<std::uint8_t>(codes[x] & ~mask);
    probabilities[x] = static_cast<std::uint8_t>((probabilities[x] & ~mask) | (reset & mask));
    survivors |= ~mask;
  }
  return survivors;
}

// What ageing reads of the step at hand.
struct AgeingStep {
  std::int32_t now;               // TimeStep, before the step moves it on
  std::int32_t death;             // the death age
  ProbabilityTable::Index reset;  // the initial probability, which a site gets back when its cell dies
  std::int64_t stepsRun;          // the steps run since the store was made, this one included
};

// Whether row y is one ageing keeps emptying: its cells all died in an
// earlier step and no growth attempt, placed state, set-up or jump of the
// counter touched it since, so this step would empty it the same way.
inline bool StaysEmptied(const EmptiedRow& row, const AgeingStep& step) {
  if (row.step < 0 || row.reset != step.reset) return false;
  const std::int64_t since = step.stepsRun - row.step;
  return std::int64_t{row.leastAge} + since > step.death && std::int64_t{row.greatestAge} + since <= INT32_MAX;
}

// Ages row y of the store, which does not stay emptied: a row no step has
// touched since the set-up takes a common age (and probability, when it
// dies) without a pass over its sites, and any other row is aged site by
// site; the row's emptied record follows.
void AgeLiveRow(SiteStore& store, std::size_t y, const AgeingStep& step);

// Ages row y of the store; a row ageing keeps emptying is skipped (checked
// here, inline, since most rows of a large lattice are such rows).
inline void AgeRow(SiteStore& store, std::size_t y, const AgeingStep& step) {
  if (!StaysEmptied(store.rowEmptied[y], step)) AgeLiveRow(store, y, step);
}

}  // namespace vellamir
