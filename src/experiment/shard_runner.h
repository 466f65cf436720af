// One shard of an experiment, run one run at a time by whoever calls it
// (a browser's worker): its runs are those whose index is the shard's
// modulo the shard count, and it hands out, as they are made, the partial
// sums of each setting it has finished (the rows a batch shard writes) and,
// when asked for, each run's rows with the run's index, for the caller to
// merge with the other shards'.
#pragma once

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

#include "experiment/batch_options.h"
#include "experiment/experiment_output.h"
#include "experiment/experiment_plan.h"

namespace vellamir::experiment {

class ShardRunner {
 public:
  // `options` are a summary's, with their seed.
  ShardRunner(const BatchOptions& options, Shard shard, bool perRunRows);
  // Its outputs write into its own streams: it stays where it was made.
  ShardRunner(const ShardRunner&) = delete;
  ShardRunner& operator=(const ShardRunner&) = delete;

  std::uint64_t RunCount() const { return plan_.RunCount(); }
  std::uint64_t RunsDone() const { return next_; }
  bool Done() const { return next_ == plan_.RunCount(); }

  // Runs the next run; false when there was none.
  bool RunNext();
  // The partial-sums rows written since the last call (all of them once
  // done, settings without a run of this shard included).
  std::string TakePartialRows();
  // The last run's index in the whole experiment and its rows (empty
  // unless per-run rows were asked for).
  std::uint64_t LastRunIndex() const { return lastIndex_; }
  std::string TakeRunRows();

 private:
  static BatchOptions WithShard(BatchOptions options, Shard shard, bool summary);

  BatchOptions options_;
  BatchOptions perRunOptions_;
  ExperimentPlan plan_;
  std::ostringstream partial_;
  std::ostringstream runRows_;
  ExperimentOutput partialOutput_;
  std::optional<ExperimentOutput> runOutput_;
  std::uint64_t next_ = 0;
  std::uint64_t lastIndex_ = 0;
};

}  // namespace vellamir::experiment
