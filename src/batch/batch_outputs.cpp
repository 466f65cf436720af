#include "batch/batch_outputs.h"

#include <utility>

#include "batch/checked_output.h"
#include "batch/png_snapshot.h"
#include "batch/shard_record.h"
#include "experiment/batch_options.h"
#include "experiment/run_metadata.h"
#include "platform/pending_file.h"
#include "platform/system.h"

namespace vellamir::batch {

namespace {

// The metadata beside the results, dated by the system's clock.
std::string WriteMetadata(const OutputSources& sources, const std::string& path) {
  platform::PendingFile file(path);
  if (!file.OpenError().empty()) return file.OpenError();
  file.Stream() << experiment::RunMetadataText(sources.args, sources.options, sources.seed, sources.plan,
                                               platform::UtcTimestamp());
  if (!file.Stream()) return file.Close();
  return file.Commit();
}

// The batch runner's outputs, a row each: how the user names it, how a
// failed write names it, its path under these options (none when it is not
// asked for), when it is written and its writer (none for those written
// with the results). A new output is a row here, so that it is checked
// with the others before the first run and written when its time comes.
struct BatchOutputRow {
  const char* name;
  const char* what;
  std::optional<std::string> (*path)(const experiment::BatchOptions& options);
  OutputTime time;
  std::string (*write)(const OutputSources& sources, const std::string& path);
};

constexpr BatchOutputRow kBatchOutputs[] = {
    {.name = "--output",
     .what = "output",
     .path = [](const experiment::BatchOptions& o) { return o.output; },
     .time = OutputTime::kWithResults,
     .write = nullptr},
    {.name = "the shard record of --output",
     .what = "shard record",
     .path = [](const experiment::BatchOptions& o) -> std::optional<std::string> {
       if (!o.output || !o.shard) return std::nullopt;
       return ShardRecordPath(*o.output);
     },
     .time = OutputTime::kWithResults,
     .write = nullptr},
    {.name = "--snapshot",
     .what = "snapshot",
     .path = [](const experiment::BatchOptions& o) { return o.snapshot; },
     .time = OutputTime::kAfterSteps,
     .write = [](const OutputSources& s,
                 const std::string& path) { return WriteSnapshot(*s.model, s.options.snapshotScale, path); }},
    {.name = "--meta",
     .what = "metadata",
     .path = [](const experiment::BatchOptions& o) { return o.meta; },
     .time = OutputTime::kBeforeRuns,
     .write = WriteMetadata},
    {.name = "--plot",
     .what = "plot",
     .path = [](const experiment::BatchOptions& o) { return o.plot; },
     .time = OutputTime::kAfterResults,
     .write = [](const OutputSources& s, const std::string& path) { return WritePlot(*s.plot, path); }},
    {.name = "--heatmap",
     .what = "heat map",
     .path = [](const experiment::BatchOptions& o) { return o.heatmap; },
     .time = OutputTime::kAfterResults,
     .write = [](const OutputSources& s, const std::string& path) { return WriteHeatmap(*s.plot, path); }},
};

}  // namespace

std::vector<NamedOutput> OutputsOf(const experiment::BatchOptions& options) {
  std::vector<NamedOutput> outputs;
  for (const BatchOutputRow& row : kBatchOutputs) {
    if (std::optional<std::string> path = row.path(options)) outputs.push_back({row.name, row.what, std::move(*path)});
  }
  return outputs;
}

std::optional<std::string> OutputsThatClash(const std::vector<NamedOutput>& outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      if (platform::SameFile(outputs[i].path, outputs[j].path)) {
        return outputs[i].name + " and " + outputs[j].name + " name the same file '" + outputs[j].path +
               "': name another file";
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> UnusableOutputName(const std::vector<NamedOutput>& outputs) {
  for (const NamedOutput& output : outputs) {
    if (const std::string problem = platform::UnusableName(output.path); !problem.empty()) {
      return CannotWrite(output.what, output.path, problem);
    }
  }
  return std::nullopt;
}

std::string WriteOutputsAt(OutputTime time, const OutputSources& sources) {
  for (const BatchOutputRow& row : kBatchOutputs) {
    if (row.time != time || row.write == nullptr) continue;
    const std::optional<std::string> path = row.path(sources.options);
    if (!path) continue;
    if (const std::string problem = row.write(sources, *path); !problem.empty()) {
      return CannotWrite(row.what, *path, problem);
    }
  }
  return {};
}

}  // namespace vellamir::batch
