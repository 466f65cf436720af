// The connected groups of each state: sites of one state joined through
// the eight neighbours, wrapping round the torus. Found over runs of
// like sites in each row, joined by union-find with the runs of the next
// row that touch them, so the work follows the occupied sites.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/model/site_store.h"

namespace vellamir {

struct DomainCounts {
  std::array<std::uint64_t, 2> groups{};   // of state 1, of state 2
  std::array<std::uint64_t, 2> largest{};  // sites in the largest group; 0 when there is none
};

// Counts the groups, in buffers it keeps from one count to the next, so
// that a run counting at every step allocates once rather than every step.
class DomainCounter {
 public:
  DomainCounts Count(const SiteStore& store);

  // A row's stretch of like occupied sites, first to last column.
  struct Run {
    std::int32_t first;
    std::int32_t last;
    std::uint8_t code;
  };

 private:
  std::uint32_t Add(std::uint32_t size, std::uint8_t code);
  std::uint32_t Root(std::uint32_t i);
  void Join(std::uint32_t a, std::uint32_t b);
  void RowRuns(const SiteStore& store, std::int32_t y, std::vector<Run>& runs);
  void JoinRoundRow(const std::vector<Run>& runs, std::uint32_t base, std::int32_t cols);
  void JoinRows(const std::vector<Run>& upper, std::uint32_t upperBase, const std::vector<Run>& lower,
                std::uint32_t lowerBase, std::int32_t cols);

  // Union-find over the runs: each run's parent, its group's sites (at its
  // root) and its code.
  std::vector<std::uint32_t> parent_;
  std::vector<std::uint32_t> size_;
  std::vector<std::uint8_t> code_;
  std::vector<Run> firstRow_;
  std::vector<Run> previous_;
  std::vector<Run> current_;
};

}  // namespace vellamir
