// The integers a step's measures of form are made from, counted over the
// lattice after the step's segregation (births and deaths during the step).
// Each measure of the table is one of these or a quotient of two.
#pragma once

#include <array>
#include <cstdint>

namespace vellamir {

// Which parts of the form a set of measures needs, so that only those are
// counted: births and deaths come with every step, the rest cost a pass.
enum FormPart : unsigned {
  kStepEvents = 0,            // births, deaths: counted by the step itself
  kNeighbourPairs = 1U << 0,  // frontier, like and unlike pairs
  kDomains = 1U << 1,         // connected groups of each state
  kRadii = 1U << 2,           // squared distances from the centre cell
};

struct FormCounts {
  std::uint64_t births = 0;
  std::uint64_t deaths = 0;
  std::uint64_t frontier = 0;
  std::uint64_t likePairs = 0;
  std::uint64_t unlikePairs = 0;
  std::array<std::uint64_t, 2> domains{};  // of state 1, of state 2
  std::array<std::uint64_t, 2> largest{};
  std::uint64_t occupied = 0;
  std::uint64_t radiusSum = 0;  // of dx^2 + dy^2 over the occupied sites
  std::uint64_t maxRadius2 = 0;

  friend bool operator==(const FormCounts&, const FormCounts&) = default;
};

}  // namespace vellamir
