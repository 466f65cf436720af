// The checks of an experiment's options as a whole that need no file
// system: a setting varied twice, options that need or exclude an
// experiment, every field text, the plan's bounds. Both the batch runner
// and the windows' experiment view make them, before anything runs.
#pragma once

#include <optional>
#include <string>

#include "experiment/batch_options.h"

namespace vellamir::experiment {

struct PlanProblem {
  // A misuse of the options (the batch runner adds its name and "see
  // --help"), or else the model's own report of a field text.
  bool misuse = true;
  std::string text;
};

// The first problem in the order a user meets them, or nothing.
std::optional<PlanProblem> CheckPlan(const BatchOptions& options);

}  // namespace vellamir::experiment
