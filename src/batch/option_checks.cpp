#include "batch/option_checks.h"

#include "batch/experiment_plan.h"
#include "batch/output_names.h"
#include "core/runtime/convert_error.h"
#include "core/runtime/int_conversion.h"
#include "platform/exit_status.h"
#include "platform/pending_file.h"

namespace vellamir::batch {

namespace {

OptionProblem Usage(const std::string& message) { return {kExitUsage, "vellamir-batch: " + message + " (see --help)"}; }

std::optional<OptionProblem> CombinationProblem(const BatchOptions& options) {
  for (std::size_t i = 0; i < options.vary.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (options.vary[i].field == options.vary[j].field) {
        // Built up, not concatenated: g++ 12 warns wrongly (-Wrestrict) on "'" + std::string.
        std::string message = "'";
        message += options.vary[i].field->name;
        message += "' is varied twice";
        return Usage(message);
      }
    }
  }
  if (options.ExperimentMode() && options.snapshot) return Usage("--snapshot works with a single run only");
  if (!options.ExperimentMode() && options.shard) {
    return Usage("--shard needs an experiment (--runs, --vary or --summary)");
  }
  return std::nullopt;
}

// The field texts, with the model's own message.
std::optional<OptionProblem> FieldTextProblem(const BatchOptions& options) {
  try {
    for (const std::string& text : FieldTextsToCheck(options)) StrToInt(text);
  } catch (const EConvertError& error) {
    return OptionProblem{kExitUsage, ReportText(error)};
  }
  return std::nullopt;
}

std::optional<OptionProblem> OutputProblem(const BatchOptions& options) {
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

std::optional<OptionProblem> Validate(const BatchOptions& options) {
  if (auto problem = CombinationProblem(options)) return problem;
  if (auto problem = FieldTextProblem(options)) return problem;
  if (const std::optional<std::string> tooLarge = ExperimentTooLarge(options)) return Usage(*tooLarge);
  return OutputProblem(options);
}

}  // namespace vellamir::batch
