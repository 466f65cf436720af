/*
 * Describes a batch run as JSON, so that the run can be understood and repeated later. The stream
 * overload of WriteRunMetadata does the formatting; RunMetadataText runs it into a string, and the
 * path overload runs it into a pending file. The header fields are built as one JSON value, while
 * settings and runs are taken from the plan by index and written straight to the stream.
 */
#include "batch/run_metadata.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "batch/checked_output.h"
#include "batch/experiment_json.h"
#include "platform/pending_file.h"
#include "platform/system.h"
#include "version.h"

namespace vellamir::batch {

namespace {

using Json = nlohmann::ordered_json;

// Matches both spellings, `--seed` and `--seed=7`, but not a longer name such as `--seeds`,
// because the prefix must end in '='.
bool IsOption(const std::string& arg, const std::string& name) { return arg == name || arg.rfind(name + "=", 0) == 0; }

}  // namespace

std::vector<std::string> RerunArguments(const std::vector<std::string>& args, std::uint64_t seed) {
  std::vector<std::string> rerun;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const bool seedOption = IsOption(args[i], "--seed");
    const bool metaOption = IsOption(args[i], "--meta");
    if (seedOption || metaOption) {
      // `--seed 7` takes two arguments and `--seed=7` takes one. When the option comes last
      // without a value, the index passes the end and the loop stops.
      if (args[i].find('=') == std::string::npos) ++i;  // its value follows
      continue;
    }
    rerun.push_back(args[i]);
  }
  // The seed is appended even when the arguments named none, so a seed chosen elsewhere is still
  // pinned for the rerun.
  rerun.push_back("--seed");
  rerun.push_back(std::to_string(seed));
  return rerun;
}

void WriteRunMetadata(std::ostream& out, const std::vector<std::string>& args, const BatchOptions& options,
                      std::uint64_t seed, const ExperimentPlan& plan) {
  Json commandLine = Json::array({"vellamir-batch"});
  for (const std::string& arg : args) commandLine.push_back(arg);
  Json rerun = Json::array({"vellamir-batch"});
  for (const std::string& arg : RerunArguments(args, seed)) rerun.push_back(arg);

  const Json vary = VaryJson(options.vary);
  const Json meta = {
      {"program", "vellamir-batch"},
      {"version", VELLAMIR_VERSION},
      {"date", platform::UtcTimestamp()},
      {"command_line", commandLine},
      {"rerun_command_line", rerun},
      {"experiment", options.ExperimentMode()},
      {"seed", seed},
      {"steps", options.steps},
      {"lattice", {{"cols", options.lattice.cols}, {"rows", options.lattice.rows}}},
      {"runs_per_setting", plan.RunsPerSetting()},
      {"summary", options.summary},
      {"shard", options.shard ? Json{{"index", options.shard->index}, {"count", options.shard->count}} : Json()},
      {"vary", vary},
  };

  // Arguments and file names are bytes, not always UTF-8: a byte sequence
  // that is not valid UTF-8 becomes U+FFFD, so that the file stays JSON.
  const auto dump = [](const Json& json, int indent) {
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
  };
  // The settings and runs, one a line, are streamed: an experiment of any
  // size is described in constant memory.
  std::string head = dump(meta, 2);
  // Cutting the closing brace leaves the object open, so "settings" and "runs" can follow as
  // further members; the last write of this function closes it again.
  head.resize(head.size() - 2);  // the closing "\n}"
  out << head << ",\n  \"settings\": [";
  for (std::uint64_t index = 0; index < plan.SettingCount(); ++index) {
    out << (index == 0 ? "\n    " : ",\n    ") << dump(SettingJson(plan.SettingAt(index)), -1);
    // Tested at index 0 and then once in 4096 entries, so a failed stream ends a long loop early
    // without a check on each line.
    if ((index & 0xFFF) == 0) ThrowIfFailed(out);
  }
  out << "\n  ],\n  \"runs\": [";
  for (std::uint64_t position = 0; position < plan.RunCount(); ++position) {
    const PlannedRun run = plan.RunAt(position);
    out << (position == 0 ? "\n    " : ",\n    ")
        << dump({{"index", run.index}, {"setting", run.setting}, {"run", run.run}, {"seed", run.seed}}, -1);
    if ((position & 0xFFF) == 0) ThrowIfFailed(out);
  }
  out << "\n  ]\n}\n";
}

std::string RunMetadataText(const std::vector<std::string>& args, const BatchOptions& options, std::uint64_t seed,
                            const ExperimentPlan& plan) {
  std::ostringstream text;
  WriteRunMetadata(text, args, options, seed, plan);
  return text.str();
}

std::string WriteRunMetadata(const std::string& path, const std::vector<std::string>& args, const BatchOptions& options,
                             std::uint64_t seed, const ExperimentPlan& plan) {
  platform::PendingFile file(path);
  if (!file.OpenError().empty()) return file.OpenError();
  try {
    WriteRunMetadata(file.Stream(), args, options, seed, plan);
  } catch (const OutputFailed&) {
    // Close() is used here instead of Commit(), and its text tells the caller what went wrong.
    return file.Close();
  }
  return file.Commit();
}

}  // namespace vellamir::batch
