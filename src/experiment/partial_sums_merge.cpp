/*
 * Turns a shard's text rows into checked sums, and finished totals into summary rows. A row's
 * number fixes its setting and step, and from these follow the key it must carry and the number of
 * runs it must sum. Read gives either the sums or the first problem it meets, which Describe puts
 * into words. Adding up the shards' sums is the caller's part, between Read and SummaryRowOf.
 */
#include "experiment/partial_sums_merge.h"

#include "experiment/experiment_csv.h"

namespace vellamir::experiment {

std::string Describe(const PartialSumsProblem& problem) {
  switch (problem.kind) {
    case PartialSumsProblem::Kind::kOtherKey:
      return "its rows do not match its experiment";
    case PartialSumsProblem::Kind::kNotSums:
      return "a row is not partial sums";
    case PartialSumsProblem::Kind::kOtherRuns:
      return "a row sums " + std::to_string(problem.runs) + " runs, where the shard holds " +
             std::to_string(problem.held) + " of that setting";
    case PartialSumsProblem::Kind::kImpossible:
      break;
  }
  return "a row's sums are not what its runs can give";
}

PartialSumsMerger::PartialSumsMerger(const ExperimentPlan& plan, std::uint64_t steps, std::uint64_t sites,
                                     std::uint64_t shards, const MeasureSet& measures)
    : plan_(plan), steps_(steps), sites_(sites), shards_(shards), measures_(measures) {}

std::string PartialSumsMerger::KeyOf(std::uint64_t at) const {
  // Rows go setting by setting, with the steps inside: for 10 steps a run, row 23 is setting 2 and
  // step 4, since steps count from 1.
  return SettingAndStep(plan_.SettingAt(at / steps_), at % steps_ + 1);
}

std::variant<CountSums, PartialSumsProblem> PartialSumsMerger::Read(std::uint64_t shard, std::uint64_t at,
                                                                    std::string_view line) const {
  using Kind = PartialSumsProblem::Kind;
  const auto read = ReadPartialSumsRow(line, KeyOf(at), measures_);
  if (const auto* problem = std::get_if<RowProblem>(&read)) {
    return PartialSumsProblem{*problem == RowProblem::kOtherKey ? Kind::kOtherKey : Kind::kNotSums};
  }
  const CountSums& sums = std::get<CountSums>(read);
  const std::uint64_t held = RunsOfSettingInShard(at / steps_, plan_.RunsPerSetting(), shard, shards_);
  if (sums.Runs() != held) return PartialSumsProblem{Kind::kOtherRuns, sums.Runs(), held};
  if (!sums.Possible(sites_)) return PartialSumsProblem{Kind::kImpossible};
  return sums;
}

std::optional<std::string> PartialSumsMerger::SummaryRowOf(std::uint64_t at, const CountSums& totals) const {
  // Totals that lack a shard's runs, or hold them twice, miss the exact count and give no row.
  if (totals.Runs() != plan_.RunsPerSetting()) return std::nullopt;
  return SummaryRow(KeyOf(at), totals);
}

std::string PartialSumsMerger::MissingRuns() const {
  return "the shards' partial sums do not add up to " + std::to_string(plan_.RunsPerSetting()) + " runs a setting";
}

}  // namespace vellamir::experiment
