#include "batch/option_checks.h"

#include "batch/batch_outputs.h"
#include "experiment/batch_options.h"
#include "experiment/plan_checks.h"
#include "platform/exit_status.h"
#include "platform/pending_file.h"

namespace vellamir::batch {

namespace {

OptionProblem Usage(const std::string& message) { return {kExitUsage, "vellamir-batch: " + message + " (see --help)"}; }

std::optional<OptionProblem> OutputProblem(const experiment::BatchOptions& options) {
  // A merge reads a shard back from its file, beside its record: a pipe or
  // a device would leave nothing to merge.
  if (options.shard && options.output && platform::NamesStreamOrDevice(*options.output)) {
    return Usage("--shard with --output needs a regular file, which merge reads back");
  }
  const std::vector<NamedOutput> outputs = OutputsOf(options);
  if (const std::optional<std::string> clash = OutputsThatClash(outputs)) return Usage(*clash);
  // Every name is checked before the first run, not after the last.
  if (const std::optional<std::string> unusable = UnusableOutputName(outputs)) {
    return OptionProblem{kExitFailed, "vellamir-batch: " + *unusable};
  }
  return std::nullopt;
}

}  // namespace

std::optional<OptionProblem> Validate(const experiment::BatchOptions& options) {
  if (const std::optional<experiment::PlanProblem> problem = experiment::CheckPlan(options)) {
    return problem->misuse ? Usage(problem->text) : OptionProblem{kExitUsage, problem->text};
  }
  return OutputProblem(options);
}

}  // namespace vellamir::batch
