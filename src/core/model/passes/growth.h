// The growth pass over one word of a row's candidates: each candidate, in
// scan order, draws against its growth probability; a site that grows is
// born with its state by its nearness to the centre and a second draw, one
// that fails squares its probability (and is stamped when that was the
// initial one).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/model/geometry.h"
#include "core/model/passes/marking.h"
#include "core/model/probability_table.h"
#include "core/model/site_codes.h"
#include "core/model/site_store.h"
#include "core/runtime/random_generator.h"

namespace vellamir {

// What the growth attempts in a row, or a word of it, read and write.
struct RowFields {
  const ProbabilityTable::Fields* table;
  std::uint8_t* codes;
  std::uint8_t* probabilities;
  std::int32_t* stamps;
  std::int32_t* ages;
  std::uint64_t firstDrawAbovePState;
  std::int32_t now;
};

// Tries the candidates of one word of a row (bit k is the site at offset k
// of the fields), in scan order, drawing from `seed`; `near` has the bits
// of the sites near the centre. Returns the cells born.
inline std::int32_t TryCandidates(std::uint64_t candidates, std::uint64_t near, const RowFields& row,
                                  std::uint32_t& seed) {
  // Without a branch on the outcome, which the processor cannot predict:
  // both draws are made from the seed at once, and the outcome selects the
  // next seed (a conditional move: the seed's chain is the loop's critical
  // path) and, by masks, every field's new value.
  const ProbabilityTable::Fields* __restrict table = row.table;
  std::uint8_t* __restrict codes = row.codes;
  std::uint8_t* __restrict probabilities = row.probabilities;
  std::int32_t* __restrict stamps = row.stamps;
  std::int32_t* __restrict ages = row.ages;
  const std::uint64_t firstAbove = row.firstDrawAbovePState;
  const auto now = static_cast<std::uint32_t>(row.now);
  std::uint32_t current = seed;
  std::int32_t born = 0;
  const std::uint64_t far = ~near;
  // A new cell's code by whether it is far from the centre and drew above pState.
  static constexpr std::array<std::uint8_t, 4> kNewCode{CodeOf(1), CodeOf(2), CodeOf(2), CodeOf(1)};
  while (candidates != 0) {
    const auto column = static_cast<unsigned>(std::countr_zero(candidates));
    candidates &= candidates - 1;
    const std::uint8_t index = probabilities[column];
    const std::uint32_t draw = RandomGenerator::After(current);
    const std::uint32_t second = RandomGenerator::AfterTwo(current);  // a new cell's state draw
    const bool grew = draw < table->thresholds[index];
    current = grew ? second : draw;
    const std::uint32_t grows = 0U - static_cast<std::uint32_t>(grew);  // all ones when the site grows
    // Near the centre a new cell takes state 1 with probability pState,
    // from 100 pixels outward state 2: state 2 exactly when being far and
    // drawing above pState differ.
    const std::size_t farAndAbove = 2 * ((far >> column) & 1U) + (second >= firstAbove ? 1U : 0U);
    codes[column] = static_cast<std::uint8_t>(kNewCode[farAndAbove] & grows);
    probabilities[column] = static_cast<std::uint8_t>((index & grows) | (table->squares[index] & ~grows));
    const std::uint32_t stamped = grows | table->initialMasks[index];
    stamps[column] =
        static_cast<std::int32_t>((now & stamped) | (static_cast<std::uint32_t>(stamps[column]) & ~stamped));
    ages[column] = static_cast<std::int32_t>(static_cast<std::uint32_t>(ages[column]) & ~grows);
    born -= static_cast<std::int32_t>(grows);
  }
  seed = current;
  return born;
}

// What growth reads of the step at hand.
struct GrowthStep {
  const ProbabilityTable& table;
  const NearCentre& near;  // the sites nearer than 100 pixels to the centre
  std::uint64_t firstDrawAbovePState;
  std::int32_t now;  // TimeStep, the stamp of a site that grows
};

// What growth did to a row: a run of columns that takes in the cells born
// (perhaps wider; none when none was born), and how many were.
struct GrownRow {
  Columns columns;
  std::int32_t births;
};

// Tries the candidates that marking left in `row` among these columns of
// row y, in scan order, drawing from `random`.
GrownRow GrowRow(SiteStore& store, std::int32_t y, Columns columns, const GrowthStep& step, CandidateRow& row,
                 RandomGenerator& random);

}  // namespace vellamir
