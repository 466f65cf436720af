/*
 * Finds the first reason why an experiment's options cannot be run. CheckPlan makes three checks
 * in turn and stops at the first that answers: how the options combine, whether the field texts
 * convert, and whether the plan is too large. A text that does not convert is the only problem not
 * marked as a misuse, since its message is the model's own.
 */
#include "experiment/plan_checks.h"

#include "core/runtime/convert_error.h"
#include "core/runtime/int_conversion.h"
#include "experiment/experiment_plan.h"
#include "experiment/plot_samples.h"

namespace vellamir::experiment {

namespace {

std::optional<PlanProblem> CombinationProblem(const BatchOptions& options) {
  for (std::size_t i = 0; i < options.vary.size(); ++i) {
    // Each variation is compared with those before it, so every pair is met once, and an empty or
    // single list passes.
    for (std::size_t j = 0; j < i; ++j) {
      if (options.vary[i].field == options.vary[j].field) {
        // Built up, not concatenated: g++ 12 warns wrongly (-Wrestrict) on "'" + std::string.
        std::string message = "'";
        message += options.vary[i].field->name;
        message += "' is varied twice";
        return PlanProblem{true, message};
      }
    }
  }
  if (options.ExperimentMode() && options.snapshot) return PlanProblem{true, "--snapshot works with a single run only"};
  if (options.plot && !options.summary) return PlanProblem{true, "--plot needs --summary"};
  if (options.plotMeasure && !options.plot) return PlanProblem{true, "--plot-measure needs --plot"};
  if (options.plotMeasure && !options.measures.Contains(*options.plotMeasure)) {
    return PlanProblem{true, "--plot-measure " + std::string(Measures()[*options.plotMeasure].name) +
                                 " needs that measure among --measure's"};
  }
  if (options.plot && options.shard) {
    return PlanProblem{true, "--plot needs the whole experiment: merge the shards, or leave out --shard"};
  }
  // A heat map has one varied input for its rows and one for its columns, hence exactly two, and
  // it shows the means at the last step, so there must be one.
  if (options.heatmap) {
    if (!options.summary || options.vary.size() != 2) {
      return PlanProblem{true, "--heatmap needs --summary and exactly two --vary"};
    }
    if (options.shard) return PlanProblem{true, "--heatmap needs the whole experiment: merge the shards first"};
    if (options.steps == 0) return PlanProblem{true, "--heatmap needs at least one step"};
  }
  // The text "total" counts as no request, so it passes without --heatmap.
  if (options.heatmapMeasure != "total" && !options.heatmap) {
    return PlanProblem{true, "--heatmap-measure needs --heatmap"};
  }
  if (options.heatmap && !HeatmapQuantityOf(options)) {
    return PlanProblem{true, "--heatmap-measure " + options.heatmapMeasure +
                                 " is neither total, state2 nor state1, nor one of --measure's"};
  }
  if (!options.ExperimentMode() && options.shard) {
    return PlanProblem{true, "--shard needs an experiment (--runs, --vary or --summary)"};
  }
  return std::nullopt;
}

// The field texts, with the model's own message.
std::optional<PlanProblem> FieldTextProblem(const BatchOptions& options) {
  try {
    // The converted number is dropped: the call is made for its exception, and the first text that
    // fails ends the loop.
    for (const std::string& text : FieldTextsToCheck(options)) StrToInt(text);
  } catch (const EConvertError& error) {
    return PlanProblem{false, ReportText(error)};
  }
  return std::nullopt;
}

}  // namespace

std::optional<PlanProblem> CheckPlan(const BatchOptions& options) {
  if (auto problem = CombinationProblem(options)) return problem;
  if (auto problem = FieldTextProblem(options)) return problem;
  if (std::optional<std::string> tooLarge = ExperimentTooLarge(options)) return PlanProblem{true, *tooLarge};
  return std::nullopt;
}

}  // namespace vellamir::experiment
