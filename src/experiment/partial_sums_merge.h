// The one merger of partial sums, for `merge` over shard files and for the
// page's experiment view over its workers: it reads a shard's row with
// every check (its key is the setting and step the plan gives that row, it
// sums exactly the runs of that setting the shard holds, and its sums are
// ones those runs can have on the lattice) and writes the summary rows of
// the totals, which must hold every run of their setting.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "experiment/count_sums.h"
#include "experiment/experiment_plan.h"

namespace vellamir::experiment {

// What is wrong with a shard's row of partial sums.
struct PartialSumsProblem {
  enum class Kind { kOtherKey, kNotSums, kOtherRuns, kImpossible };
  Kind kind;
  std::uint64_t runs = 0;  // kOtherRuns: the runs the row sums
  std::uint64_t held = 0;  // kOtherRuns: the runs of its setting the shard holds
};

// The problem in words, after the shard's name: "its rows do not match its
// experiment", "a row sums 2 runs, where the shard holds 3 of that setting".
std::string Describe(const PartialSumsProblem& problem);

class PartialSumsMerger {
 public:
  // For `plan` (the unsharded experiment's) of `steps` steps a run on
  // `sites` sites, divided among `shards` shards, summing these measures.
  PartialSumsMerger(const ExperimentPlan& plan, std::uint64_t steps, std::uint64_t sites, std::uint64_t shards,
                    const MeasureSet& measures = {});

  // Summary rows in all: settings x steps.
  std::uint64_t Rows() const { return plan_.SettingCount() * steps_; }
  // Row `at` of shard `shard`, read and checked.
  std::variant<CountSums, PartialSumsProblem> Read(std::uint64_t shard, std::uint64_t at, std::string_view line) const;
  // The summary row `at` of the totals of every shard's row `at`; none when
  // they do not hold every run of the setting (MissingRuns says so).
  std::optional<std::string> SummaryRowOf(std::uint64_t at, const CountSums& totals) const;
  // The key of row `at`: its setting's values and its step.
  std::string KeyOf(std::uint64_t at) const;
  // The totals' problem: "the shards' partial sums do not add up to 5 runs a setting".
  std::string MissingRuns() const;

 private:
  const ExperimentPlan& plan_;  // outlives the merger
  std::uint64_t steps_;
  std::uint64_t sites_;
  std::uint64_t shards_;
  MeasureSet measures_;
};

}  // namespace vellamir::experiment
