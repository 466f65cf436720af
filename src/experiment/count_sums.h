// Exact sums over the runs of one setting at one step: the number of runs,
// and for each count (total, state 2, state 1) the sum and the sum of
// squares as integers. Sums from any division of the runs (threads, shards,
// machines) add up to the very same numbers, and the mean and the sample
// standard deviation are computed from them once, at the end, so a summary
// is byte-identical however it was computed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/model/step_report.h"
#include "numeric/uint128.h"

namespace vellamir::experiment {

class CountSums {
 public:
  void Add(const StepCounts& counts);
  void Add(const CountSums& other);
  std::uint64_t Runs() const { return runs_; }

  // The mean and the sample deviation of count 0 (total), 1 (state 2) or 2
  // (state 1), the values SummaryColumns writes; a deviation of 0 for
  // fewer than two runs.
  double Mean(std::size_t count) const;
  double Deviation(std::size_t count) const;
  // "runs,mean_total,sd_total,mean_state2,sd_state2,mean_state1,sd_state1":
  // means and deviations in the shortest form that reads back the same
  // double; the deviation is empty for a single run.
  std::string SummaryColumns() const;
  // "runs,sum_total,sumsq_total,sum_state2,sumsq_state2,sum_state1,sumsq_state1".
  std::string PartialColumns() const;
  // Whether runs on lattices of `sites` sites can have given these sums:
  // every sum at most runs x sites, every sum of squares between what the
  // sum allows (sum^2 / runs and sum x sites), and the total's sums those
  // of state 2 and state 1 together. Checked on sums read from a file.
  bool Possible(std::uint64_t sites) const;
  // Reads PartialColumns' text back; nothing when it is not such a text.
  static std::optional<CountSums> FromPartialColumns(std::string_view text);

  friend bool operator==(const CountSums&, const CountSums&) = default;

 private:
  std::uint64_t runs_ = 0;
  std::array<std::uint64_t, 3> sums_{};
  std::array<UInt128, 3> squares_{};
};

}  // namespace vellamir::experiment
