// Every check of the options as a whole, done once, before anything runs or
// is written: what the option table cannot see option by option (a setting
// varied twice, options that need or exclude an experiment, field texts,
// bounds, outputs that clash or cannot be named). In the order a user meets
// them; the first problem is reported.
#pragma once

#include <optional>
#include <string>

#include "experiment/batch_options.h"

namespace vellamir::batch {

struct OptionProblem {
  int status;        // kExitUsage, or kExitFailed for a name the system refuses
  std::string line;  // the whole line for standard error, without its newline
};

std::optional<OptionProblem> Validate(const experiment::BatchOptions& options);

}  // namespace vellamir::batch
