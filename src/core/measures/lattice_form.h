// Counts the form of a lattice after a step: the frontier and the pairs of
// neighbours, the connected groups of each state, and the squared distances
// from the centre cell; only the parts asked for, and only over the rows
// and columns the store knows to hold occupied sites (or, for the
// frontier, to lie next to them). Moore neighbourhood on the torus, as the
// model's.
#pragma once

#include <cstdint>
#include <vector>

#include "core/measures/domains.h"
#include "core/measures/form_counts.h"
#include "core/model/site_store.h"

namespace vellamir {

// What counting keeps from one step to the next, so that a run measured at
// every step allocates its buffers once.
struct FormScratch {
  DomainCounter domains;
  std::vector<std::uint32_t> columnSquares;  // dx^2 of each column
};

// The counts of `parts` (FormPart bits) over the store's codes; the centre
// cell is (centreX, centreY). Births and deaths are left at 0: the step
// counts them.
FormCounts CountForm(const SiteStore& store, std::int32_t centreX, std::int32_t centreY, unsigned parts,
                     FormScratch& scratch);
// The same with buffers of its own, for a single count.
FormCounts CountForm(const SiteStore& store, std::int32_t centreX, std::int32_t centreY, unsigned parts);

}  // namespace vellamir
