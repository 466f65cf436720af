#include "batch/output_names.h"

#include <utility>

#include "batch/checked_output.h"
#include "batch/shard_record.h"
#include "experiment/batch_options.h"
#include "platform/pending_file.h"

namespace vellamir::batch {

namespace {

// The batch runner's outputs, a row each: how the user names it, how a
// failed write names it, and its path under these options (none when it
// is not asked for). A new output is a row here, so that it is checked
// with the others before the first run.
struct BatchOutputRow {
  const char* name;
  const char* what;
  std::optional<std::string> (*path)(const experiment::BatchOptions& options);
};

constexpr BatchOutputRow kBatchOutputs[] = {
    {.name = "--output", .what = "output", .path = [](const experiment::BatchOptions& o) { return o.output; }},
    {.name = "the shard record of --output",
     .what = "shard record",
     .path = [](const experiment::BatchOptions& o) -> std::optional<std::string> {
       if (!o.output || !o.shard) return std::nullopt;
       return ShardRecordPath(*o.output);
     }},
    {.name = "--snapshot", .what = "snapshot", .path = [](const experiment::BatchOptions& o) { return o.snapshot; }},
    {.name = "--meta", .what = "metadata", .path = [](const experiment::BatchOptions& o) { return o.meta; }},
    {.name = "--plot", .what = "plot", .path = [](const experiment::BatchOptions& o) { return o.plot; }},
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

}  // namespace vellamir::batch
