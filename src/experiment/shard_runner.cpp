/*
 * Plays a shard's runs one by one and gathers their rows in string streams, which the caller
 * empties between runs. Each run is computed once and feeds both outputs.
 */
#include "experiment/shard_runner.h"

#include "experiment/run_counts.h"

namespace vellamir::experiment {

namespace {

// What a stream holds, taken out of it.
std::string Take(std::ostringstream& stream) {
  // Moving the text out avoids a copy; the stream is then reset, so the next call gives only newer
  // rows.
  std::string text = std::move(stream).str();
  stream.str({});
  return text;
}

}  // namespace

// The summary flag separates the two outputs: partial sums with it, per-run rows without.
BatchOptions ShardRunner::WithShard(BatchOptions options, Shard shard, bool summary) {
  options.shard = shard;
  options.summary = summary;
  options.plot.reset();
  return options;
}

ShardRunner::ShardRunner(const BatchOptions& options, Shard shard, bool perRunRows)
    : options_(WithShard(options, shard, true)),
      perRunOptions_(WithShard(options, shard, false)),
      plan_(options_, options_.seed.value_or(0)),
      partialOutput_(options_, plan_, partial_) {
  Take(partial_);  // the header: the rows are merged, not files
  if (perRunRows) {
    runOutput_.emplace(perRunOptions_, plan_, runRows_);
    Take(runRows_);
  }
  // A shard may have no run, as index 3 of 8 shards for 2 runs; RunNext would then never reach its
  // Finish.
  if (Done()) partialOutput_.Finish();
}

bool ShardRunner::RunNext() {
  if (Done()) return false;
  const PlannedRun run = plan_.RunAt(next_);
  const RunSteps steps =
      RunCounts(plan_.SettingAt(run.setting), run.seed, options_.steps, options_.lattice, options_.measures);
  partialOutput_.Add(run, steps);
  if (runOutput_) runOutput_->Add(run, steps);
  lastIndex_ = run.index;
  if (++next_ == plan_.RunCount()) partialOutput_.Finish();
  return true;
}

std::string ShardRunner::TakePartialRows() { return Take(partial_); }

std::string ShardRunner::TakeRunRows() { return Take(runRows_); }

}  // namespace vellamir::experiment
