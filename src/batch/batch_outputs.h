// The files a run writes (--output, its shard record, --snapshot, --meta,
// --plot, --heatmap), a row each in one table: how the user names it, how a failed
// write names it, its path under the options, when it is written and what
// writes it. The table checks them before the first run starts (no two may
// be the same file, since one would silently replace the other, and each
// name must be one the system can write) and writes those made from what
// a run produced, so that a new output is a row and its writer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "experiment/batch_options.h"
#include "experiment/experiment_plan.h"
#include "experiment/plot_samples.h"
#include "platform/pending_file.h"

namespace vellamir {
class GrowthModel;
}  // namespace vellamir

namespace vellamir::batch {

struct NamedOutput {
  std::string name;  // as the user knows it: "--output", "the shard record"
  std::string what;  // as a failed write names it: "output", "shard record"
  std::string path;
};

std::vector<NamedOutput> OutputsOf(const experiment::BatchOptions& options);

// "--output and --snapshot name the same file 'a.csv'", or nothing.
std::optional<std::string> OutputsThatClash(const std::vector<NamedOutput>& outputs);

// The first output whose name cannot be written, with the reason as a
// failed write gives it ("cannot write output 'x': File name too long").
std::optional<std::string> UnusableOutputName(const std::vector<NamedOutput>& outputs);

// When an output is written in a call: with the results (the CSV and its
// shard record, which the results' writer makes as the rows go by), before
// the first run, after a single run's last step (from its model), or after
// an experiment's results (from what the summary kept).
enum class OutputTime { kWithResults, kBeforeRuns, kAfterSteps, kAfterResults };

// What the outputs are made from, as far as the call has come.
struct OutputSources {
  const std::vector<std::string>& args;
  const experiment::BatchOptions& options;
  std::uint64_t seed;
  const experiment::ExperimentPlan& plan;
  const GrowthModel* model = nullptr;             // from kAfterSteps on, in a single run
  const experiment::PlotSamples* plot = nullptr;  // from kAfterResults on, when a plot or heat map is asked for
};

// Every output file of a call, opened as a pending file before the first
// run, so that a target that cannot be written fails at once, before any
// work; committed together at the end. Destroyed uncommitted, it removes
// every temporary and leaves every earlier file as it was.
class OutputFiles {
 public:
  explicit OutputFiles(const experiment::BatchOptions& options);
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;

  // The first output that could not be opened, as "cannot write plot
  // 'p.png': No such file or directory"; none when all are open.
  const std::optional<std::string>& OpenProblem() const { return openProblem_; }
  // The pending file of the output the user knows by `name` ("--output",
  // "--snapshot", ...); null when it is not asked for.
  platform::PendingFile* File(std::string_view name);
  // Closes every file, so that a failed write shows before anything is
  // replaced; then, with the stopping signals held, moves every earlier
  // target aside and renames each new file over its target, the shard
  // record last; a failure on the way puts every earlier file back, so the
  // call replaces all its outputs or none. Empty, or the first failure.
  std::string Commit();

 private:
  struct Open {
    NamedOutput output;
    std::unique_ptr<platform::PendingFile> file;
  };
  std::vector<Open> files_;  // in the table's order
  std::optional<std::string> openProblem_;
};

// Writes, in the table's order, every output due at `time` that the options
// ask for, into its pending file. Returns the first failure as "cannot
// write plot 'p.png': ...", after which nothing more is written; empty when
// all are written.
std::string WriteOutputsAt(OutputTime time, const OutputSources& sources, OutputFiles& files);

}  // namespace vellamir::batch
