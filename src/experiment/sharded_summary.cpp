/*
 * Partial-sum text from each shard is parsed into exact sums that wait in one queue per shard.
 * Whenever all the queues hold a full setting of rows, the merge takes one row from each shard per
 * step, adds them, and appends the result to the summary text and the plot. Settings are therefore
 * finished strictly in plan order, and the slowest shard sets the pace.
 */
#include "experiment/sharded_summary.h"

#include <variant>

#include "experiment/experiment_csv.h"
#include "experiment/partial_sums_merge.h"

namespace vellamir::experiment {

ShardedSummary::ShardedSummary(const BatchOptions& options, std::uint64_t shards)
    : options_(options),
      plan_(options_, options_.seed.value_or(0)),
      merger_(plan_, options_.steps,
              static_cast<std::uint64_t>(options.lattice.cols) * static_cast<std::uint64_t>(options.lattice.rows),
              shards, options_.measures),
      pending_(shards),
      rowsRead_(shards, 0),
      summary_(SummaryHeader(options_.measures)),
      plot_(options) {
  MergeReadySettings();  // an experiment of no steps has no rows to wait for
}

std::optional<std::string> ShardedSummary::AddRows(std::uint64_t shard, std::string_view rows) {
  // Shards count from 0; this check guards the indexing of both pending_ and rowsRead_ below.
  if (shard >= pending_.size()) return "no shard " + std::to_string(shard);
  while (!rows.empty()) {
    const std::size_t end = rows.find('\n');
    const std::string_view line = rows.substr(0, end);
    // A last line without a newline is taken as a whole row, so a piece must not end in the middle
    // of one.
    rows.remove_prefix(end == std::string_view::npos ? rows.size() : end + 1);
    const std::uint64_t row = rowsRead_[shard];
    if (row >= merger_.Rows()) return "shard " + std::to_string(shard) + " has more rows than the plan";
    const auto read = merger_.Read(shard, row, line);
    if (const auto* problem = std::get_if<PartialSumsProblem>(&read)) {
      return "shard " + std::to_string(shard) + " row " + std::to_string(row + 1) + ": " + Describe(*problem);
    }
    pending_[shard].push_back(std::get<CountSums>(read));
    ++rowsRead_[shard];
  }
  return MergeReadySettings();
}

std::optional<std::string> ShardedSummary::MergeReadySettings() {
  const auto steps = static_cast<std::size_t>(options_.steps);
  const auto ready = [&] {
    for (const auto& rows : pending_) {
      if (rows.size() < steps) return false;
    }
    return true;
  };
  while (next_ < plan_.SettingCount() && ready()) {
    const Setting setting = plan_.SettingAt(next_);
    std::vector<CountSums> perStep(steps, CountSums(options_.measures));
    for (std::size_t step = 0; step < steps; ++step) {
      // Each shard sends its rows in plan order, so the fronts of the queues are all the same step
      // of the same setting.
      for (auto& rows : pending_) {
        perStep[step].Add(rows.front());
        rows.pop_front();
      }
      // The row's index in the whole plan: with 10 steps, step 3 of setting 2 is row 23, counting
      // from 0.
      const std::optional<std::string> row = merger_.SummaryRowOf(next_ * steps + step, perStep[step]);
      if (!row) return merger_.MissingRuns();
      summary_ += *row;
    }
    plot_.AddSetting(setting, perStep);
    ++next_;
  }
  return std::nullopt;
}

}  // namespace vellamir::experiment
