/*
 * Writes an experiment's CSV to a stream while its runs arrive: either a run's rows at once, or
 * sums that are held for one setting and written when a run of a later setting or Finish shows
 * that it is complete. Runs must therefore come in the plan's order, and a summary needs Finish
 * for its last settings. Only one setting's sums are in memory at a time.
 */
#include "experiment/experiment_output.h"

#include <string>

#include "experiment/experiment_csv.h"
#include "experiment/measure_columns.h"
#include "export/counts_csv.h"

namespace vellamir::experiment {

ExperimentOutput::ExperimentOutput(const BatchOptions& options, const ExperimentPlan& plan, std::ostream& out,
                                   PlotSamples* plot)
    : plan_(plan),
      steps_(static_cast<std::size_t>(options.steps)),
      summary_(options.summary),
      partial_(options.shard.has_value()),
      out_(out),
      plot_(plot),
      measures_(options.measures) {
  if (!summary_) {
    out_ << RunsHeader(measures_);
  } else {
    out_ << (partial_ ? PartialSumsHeader(measures_) : SummaryHeader(measures_));
  }
}

void ExperimentOutput::Add(const PlannedRun& run, const RunSteps& steps) {
  const std::vector<StepCounts>& counts = steps.counts;
  if (!summary_) {
    const std::string prefix = RunPrefix(plan_.SettingAt(run.setting), run);
    std::string rows;
    for (std::size_t step = 0; step < counts.size(); ++step) {
      rows += prefix;
      // The measures of all steps lie in one flat array: with 3 a step, the step at index 2 has
      // elements 6 to 8.
      const std::span<const MeasureValue> measures =
          std::span<const MeasureValue>(steps.measures).subspan(step * steps.measuresPerStep, steps.measuresPerStep);
      rows += WithColumns(exporting::CountsRow(static_cast<std::int64_t>(step) + 1, counts[step]),
                          MeasureColumns(measures));
    }
    out_ << rows;
    return;
  }
  // Has to precede the adding below, or this run would be summed into the setting before it. If
  // setting 0 is still due and a run of setting 2 comes in, settings 0 and 1 are written first.
  WriteSettingsBefore(run.setting);
  if (sums_.empty()) sums_.assign(steps_, CountSums(measures_));
  const std::span<const MeasureValue> measures(steps.measures);
  for (std::size_t step = 0; step < steps_; ++step) {
    sums_[step].Add(counts[step], measures.subspan(step * steps.measuresPerStep, steps.measuresPerStep));
  }
}

void ExperimentOutput::Finish() {
  // The setting count lies one past the last index, so the setting being summed is written too.
  if (summary_) WriteSettingsBefore(plan_.SettingCount());
  out_.flush();
}

void ExperimentOutput::WriteSettingsBefore(std::uint64_t end) {
  while (next_ < end) {
    // Empty sums here mean that no run of this setting came in; its rows are then written from
    // sums with nothing added.
    if (sums_.empty()) sums_.assign(steps_, CountSums(measures_));
    const Setting setting = plan_.SettingAt(next_);
    for (std::size_t step = 0; step < steps_; ++step) {
      const std::string settingAndStep = SettingAndStep(setting, step + 1);
      out_ << (partial_ ? PartialSumsRow(settingAndStep, sums_[step]) : SummaryRow(settingAndStep, sums_[step]));
    }
    if (plot_ != nullptr && !partial_) plot_->AddSetting(setting, sums_);
    // Empty sums are also the sign that the next setting has to start afresh.
    sums_.clear();
    ++next_;
  }
}

}  // namespace vellamir::experiment
