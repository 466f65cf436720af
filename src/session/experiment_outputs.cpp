/*
 * Ties each output an experiment offers to the function that makes it, in one constant table. A
 * front end walks the rows or looks one up by name, then calls the row's make with an
 * ExperimentSources, and gets the bytes or text back as an optional string. Summary and per-run
 * rows return what the results already hold; metadata, plot and command are worked out at the
 * call. The makers keep no state between calls, so the sources alone decide the result.
 */
#include "session/experiment_outputs.h"

#include <algorithm>

#include "experiment/run_metadata.h"
#include "export/plot_picture.h"

namespace vellamir::session {

namespace {

// The results are const here, so the text is copied out and the same results can serve it again.
std::optional<std::string> SummaryOf(const ExperimentSources& s) { return s.results.summary; }

std::optional<std::string> PerRunOf(const ExperimentSources& s) { return s.results.perRun; }

// The seed is dereferenced without a check, so the request must hold one by the time this row's
// make is called.
std::optional<std::string> MetadataOf(const ExperimentSources& s) {
  // The plan is built again from the request's options and seed, so these must still be the ones
  // the experiment ran with.
  const experiment::ExperimentPlan plan(s.request.options, *s.request.options.seed);
  return experiment::RunMetadataText(CommandArguments(s.request), s.request.options, *s.request.options.seed, plan,
                                     std::string(s.date));
}

// Lays the plot out anew at each call; the font span owns nothing, so its bytes must still be
// alive then.
std::optional<std::string> PlotOf(const ExperimentSources& s) {
  return exporting::PlotPng(chart::LayoutPlot(s.results.plot.Data()), s.font);
}

std::optional<std::string> CommandOf(const ExperimentSources& s) { return ExperimentCommand(s.request); }

// A column left out of a row is off (false) or none (nullptr).
constexpr ExperimentOutputRow kRows[] = {
    {.name = "saveSummary",
     .label = "Save &Summary CSV",
     .tip = "Mean and deviation of every count per setting and step, as vellamir-batch --summary writes them",
     .fileName = "vellamir-summary.csv",
     .mediaType = "text/csv",
     .fileKind = "CSV files",
     .folder = "counts",
     .make = &SummaryOf},
    {.name = "savePerRun",
     .label = "Save &Per-run CSV",
     .tip = "Every run's counts at every step, as vellamir-batch writes them",
     .fileName = "vellamir-runs.csv",
     .mediaType = "text/csv",
     .fileKind = "CSV files",
     .folder = "counts",
     .needsPerRunRows = true,
     .make = &PerRunOf},
    {.name = "saveMetadata",
     .label = "Save &Metadata",
     .tip = "The version, date, command line, settings and seeds of the experiment",
     .fileName = "vellamir-experiment.json",
     .mediaType = "application/json",
     .fileKind = "JSON files",
     .folder = "counts",
     .make = &MetadataOf},
    {.name = "savePlot",
     .label = "Save P&lot Picture",
     .tip = "The plot of every count, as vellamir-batch --plot draws it",
     .fileName = "vellamir-plot.png",
     .mediaType = "image/png",
     .fileKind = "PNG pictures",
     .folder = "pictures",
     .make = &PlotOf},
    {.name = "copyExperimentCommand",
     .label = "Copy &Batch Command",
     .tip = "The vellamir-batch command that repeats this experiment, its summary and its plot exactly",
     .mediaType = "text/plain",
     .make = &CommandOf},
};

}  // namespace

std::span<const ExperimentOutputRow> ExperimentOutputs() { return kRows; }

// Compares characters, not pointers, and case counts. Each row needs a name, since a null one
// cannot be compared with a string_view.
const ExperimentOutputRow* FindExperimentOutput(std::string_view name) {
  const auto* row =
      std::find_if(std::begin(kRows), std::end(kRows), [&](const ExperimentOutputRow& r) { return name == r.name; });
  // The pointer leads into the constant table: it stays valid for the whole program and the caller
  // must not free it.
  return row == std::end(kRows) ? nullptr : row;
}

}  // namespace vellamir::session
