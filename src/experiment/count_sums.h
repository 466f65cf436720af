// Exact sums over the runs of one setting at one step: the number of runs,
// and for each count (total, state 2, state 1) and each measure asked for
// the sum and the sum of squares as integers. Sums from any division of the
// runs (threads, shards, machines) add up to the very same numbers, and the
// mean and the sample standard deviation are computed from them once, at
// the end, so a summary is byte-identical however it was computed.
//
// A measure that is a quotient is summed as its double times 2^106, an
// integer: every such double (a quotient of integers below 2^53, so 0 or
// at least 2^-53) is a whole multiple of 2^-105.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/measures/measure_table.h"
#include "core/model/step_report.h"
#include "numeric/uint128.h"
#include "numeric/wide_unsigned.h"

namespace vellamir::experiment {

// Wide enough for 2^40 runs of values below 2^130 (a quotient's double
// below 2^24 times 2^106), squared and times the runs: below 2^340.
using MeasureWide = WideUnsigned<6>;
inline constexpr unsigned kRatioScale = 106;  // a quotient's double is summed times 2^kRatioScale

class CountSums {
 public:
  CountSums() = default;
  // Sums of the counts and of these measures.
  explicit CountSums(const MeasureSet& measures);

  // One run's counts and the values of the measures, in table order.
  void Add(const StepCounts& counts, std::span<const MeasureValue> measures = {});
  // Sums of other runs (of the same measures; sums of no run take the
  // other's measures).
  void Add(const CountSums& other);
  std::uint64_t Runs() const { return runs_; }
  std::size_t MeasureCount() const { return measures_.size(); }

  // The mean and the sample deviation of count 0 (total), 1 (state 2) or 2
  // (state 1), the values SummaryColumns writes; a deviation of 0 for
  // fewer than two runs.
  double Mean(std::size_t count) const;
  double Deviation(std::size_t count) const;
  // The same of measure i of those summed.
  double MeasureMean(std::size_t i) const;
  double MeasureDeviation(std::size_t i) const;
  // "runs,mean_total,sd_total,mean_state2,sd_state2,mean_state1,sd_state1"
  // and a mean and a deviation a measure: in the shortest form that reads
  // back the same double; the deviation is empty for a single run.
  std::string SummaryColumns() const;
  // "runs,sum_total,sumsq_total,sum_state2,sumsq_state2,sum_state1,sumsq_state1"
  // and a sum and a sum of squares a measure.
  std::string PartialColumns() const;
  // Whether runs on lattices of `sites` sites can have given these sums:
  // every sum at most runs x the largest value (sites for a count; for a
  // measure what any measure can reach there), every sum of squares
  // between what the sum allows (sum^2 / runs and sum x the largest
  // value), and the total's sums those of state 2 and state 1 together.
  // Checked on sums read from a file.
  bool Possible(std::uint64_t sites) const;
  // Reads PartialColumns' text of these measures back; nothing when it is
  // not such a text.
  static std::optional<CountSums> FromPartialColumns(std::string_view text, const MeasureSet& measures = {});

  friend bool operator==(const CountSums&, const CountSums&) = default;

 private:
  struct MeasureSum {
    bool ratio = false;
    MeasureWide sum;
    MeasureWide squares;
    friend bool operator==(const MeasureSum&, const MeasureSum&) = default;
  };

  std::uint64_t runs_ = 0;
  std::array<std::uint64_t, 3> sums_{};
  std::array<UInt128, 3> squares_{};
  std::vector<MeasureSum> measures_;
};

}  // namespace vellamir::experiment
