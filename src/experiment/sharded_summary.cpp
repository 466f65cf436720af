#include "experiment/sharded_summary.h"

#include <variant>

#include "experiment/experiment_csv.h"

namespace vellamir::experiment {

ShardedSummary::ShardedSummary(const BatchOptions& options, std::uint64_t shards)
    : options_(options),
      plan_(options_, options_.seed.value_or(0)),
      sites_(static_cast<std::uint64_t>(options.lattice.cols) * static_cast<std::uint64_t>(options.lattice.rows)),
      pending_(shards),
      rowsRead_(shards, 0),
      summary_(SummaryHeader()),
      plot_(options) {
  MergeReadySettings();  // an experiment of no steps has no rows to wait for
}

std::optional<std::string> ShardedSummary::AddRows(std::uint64_t shard, std::string_view rows) {
  if (shard >= pending_.size()) return "no shard " + std::to_string(shard);
  const std::uint64_t steps = options_.steps;
  while (!rows.empty()) {
    const std::size_t end = rows.find('\n');
    const std::string_view line = rows.substr(0, end);
    rows.remove_prefix(end == std::string_view::npos ? rows.size() : end + 1);
    const std::uint64_t row = rowsRead_[shard];
    if (steps == 0 || row / steps >= plan_.SettingCount()) {
      return "shard " + std::to_string(shard) + " has more rows than the plan";
    }
    const std::string key = SettingAndStep(plan_.SettingAt(row / steps), row % steps + 1);
    const auto read = ReadPartialSumsRow(line, key);
    const auto* sums = std::get_if<CountSums>(&read);
    if (sums == nullptr || !sums->Possible(sites_)) {
      return "shard " + std::to_string(shard) + " row " + std::to_string(row + 1) + " is not the sums of " + key;
    }
    pending_[shard].push_back(*sums);
    ++rowsRead_[shard];
  }
  MergeReadySettings();
  return std::nullopt;
}

void ShardedSummary::MergeReadySettings() {
  const auto steps = static_cast<std::size_t>(options_.steps);
  const auto ready = [&] {
    for (const auto& rows : pending_) {
      if (rows.size() < steps) return false;
    }
    return true;
  };
  while (next_ < plan_.SettingCount() && ready()) {
    const Setting setting = plan_.SettingAt(next_);
    std::vector<CountSums> perStep(steps);
    for (std::size_t step = 0; step < steps; ++step) {
      for (auto& rows : pending_) {
        perStep[step].Add(rows.front());
        rows.pop_front();
      }
      summary_ += SummaryRow(SettingAndStep(setting, step + 1), perStep[step]);
    }
    plot_.AddSetting(setting, perStep);
    ++next_;
  }
}

}  // namespace vellamir::experiment
