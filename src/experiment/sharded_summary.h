// The summary of an experiment whose runs were divided among shards, merged
// from the shards' partial sums as they arrive, setting by setting, as
// `merge` joins shard files: each setting's exact sums added up, then
// written as the summary rows the batch runner writes for the whole
// experiment, and kept for the plot. Rows are checked as merge checks them
// (PartialSumsMerger); a shard's rows may arrive in pieces, at any pace.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "experiment/batch_options.h"
#include "experiment/count_sums.h"
#include "experiment/experiment_plan.h"
#include "experiment/partial_sums_merge.h"
#include "experiment/plot_samples.h"

namespace vellamir::experiment {

class ShardedSummary {
 public:
  // `options` are the whole experiment's summary options, with their seed.
  ShardedSummary(const BatchOptions& options, std::uint64_t shards);

  // Whole rows of a shard's partial sums, in its order; what is wrong
  // with them, or nothing.
  std::optional<std::string> AddRows(std::uint64_t shard, std::string_view rows);
  bool Complete() const { return next_ == plan_.SettingCount(); }
  // The summary as written so far (all of it once complete), header included.
  const std::string& Summary() const { return summary_; }
  const PlotSamples& Plot() const { return plot_; }

 private:
  // Merges the settings every shard has all rows of; what is wrong, or nothing.
  std::optional<std::string> MergeReadySettings();

  BatchOptions options_;
  ExperimentPlan plan_;
  PartialSumsMerger merger_;                    // over plan_
  std::vector<std::deque<CountSums>> pending_;  // by shard: rows read, not merged yet
  std::uint64_t next_ = 0;                      // the first setting not merged
  std::vector<std::uint64_t> rowsRead_;         // by shard
  std::string summary_;
  PlotSamples plot_;
};

}  // namespace vellamir::experiment
