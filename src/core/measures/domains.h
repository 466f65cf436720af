// The connected groups of each state: sites of one state joined through
// the eight neighbours, wrapping round the torus. Found over runs of
// like sites in each row, joined by union-find with the runs of the next
// row that touch them, so the work follows the occupied sites.
#pragma once

#include <array>
#include <cstdint>

#include "core/model/site_store.h"

namespace vellamir {

struct DomainCounts {
  std::array<std::uint64_t, 2> groups{};   // of state 1, of state 2
  std::array<std::uint64_t, 2> largest{};  // sites in the largest group; 0 when there is none
};

DomainCounts CountDomains(const SiteStore& store);

}  // namespace vellamir
