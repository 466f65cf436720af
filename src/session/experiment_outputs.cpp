#include "session/experiment_outputs.h"

#include <algorithm>

#include "experiment/run_metadata.h"
#include "export/plot_picture.h"

namespace vellamir::session {

namespace {

std::optional<std::string> SummaryOf(const ExperimentSources& s) { return s.results.summary; }

std::optional<std::string> PerRunOf(const ExperimentSources& s) { return s.results.perRun; }

std::optional<std::string> MetadataOf(const ExperimentSources& s) {
  const experiment::ExperimentPlan plan(s.request.options, *s.request.options.seed);
  return experiment::RunMetadataText(CommandArguments(s.request), s.request.options, *s.request.options.seed, plan,
                                     std::string(s.date));
}

std::optional<std::string> PlotOf(const ExperimentSources& s) {
  return exporting::PlotPng(chart::LayoutPlot(s.results.plot.Data()), s.font);
}

std::optional<std::string> CommandOf(const ExperimentSources& s) { return ExperimentCommand(s.request); }

constexpr ExperimentOutputRow kRows[] = {
    {"saveSummary", "Save &Summary CSV",
     "Mean and deviation of every count per setting and step, as vellamir-batch --summary writes them",
     "vellamir-summary.csv", "text/csv", "CSV files", "counts", false, &SummaryOf},
    {"savePerRun", "Save &Per-run CSV", "Every run's counts at every step, as vellamir-batch writes them",
     "vellamir-runs.csv", "text/csv", "CSV files", "counts", true, &PerRunOf},
    {"saveMetadata", "Save &Metadata", "The version, date, command line, settings and seeds of the experiment",
     "vellamir-experiment.json", "application/json", "JSON files", "counts", false, &MetadataOf},
    {"savePlot", "Save P&lot Picture", "The plot of every count, as vellamir-batch --plot draws it",
     "vellamir-plot.png", "image/png", "PNG pictures", "pictures", false, &PlotOf},
    {"copyExperimentCommand", "Copy &Batch Command",
     "The vellamir-batch command that repeats this experiment, its summary and its plot exactly", nullptr, "text/plain",
     nullptr, nullptr, false, &CommandOf},
};

}  // namespace

std::span<const ExperimentOutputRow> ExperimentOutputs() { return kRows; }

const ExperimentOutputRow* FindExperimentOutput(std::string_view name) {
  const auto* row =
      std::find_if(std::begin(kRows), std::end(kRows), [&](const ExperimentOutputRow& r) { return name == r.name; });
  return row == std::end(kRows) ? nullptr : row;
}

}  // namespace vellamir::session
