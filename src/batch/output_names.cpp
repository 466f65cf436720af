/*
 * Lists the files that the options ask for, then checks that list for two outputs sharing a file
 * and for names that cannot be used. Both checks return the first problem found, or nothing, and
 * write no output themselves.
 */
#include "batch/output_names.h"

#include "batch/checked_output.h"
#include "batch/shard_record.h"
#include "experiment/batch_options.h"
#include "platform/pending_file.h"

namespace vellamir::batch {

// The order here decides which problem is reported first. The shard record is listed too, although
// the user never typed its name, so that --meta, say, cannot name the same file.
std::vector<NamedOutput> OutputsOf(const experiment::BatchOptions& options) {
  std::vector<NamedOutput> outputs;
  if (options.output) {
    outputs.push_back({"--output", "output", *options.output});
    if (options.shard)
      outputs.push_back({"the shard record of --output", "shard record", ShardRecordPath(*options.output)});
  }
  if (options.snapshot) outputs.push_back({"--snapshot", "snapshot", *options.snapshot});
  if (options.meta) outputs.push_back({"--meta", "metadata", *options.meta});
  if (options.plot) outputs.push_back({"--plot", "plot", *options.plot});
  return outputs;
}

std::optional<std::string> OutputsThatClash(const std::vector<NamedOutput>& outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    // Starting at i + 1 compares each pair once and no output with itself: 5 outputs take 10
    // comparisons.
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
