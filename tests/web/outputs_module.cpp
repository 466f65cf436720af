// The experiment outputs the browser edition can make, in a module of its
// own for node (tests/web/outputs.test.mjs): an experiment's CSV, its plot
// and its heat map as WebAssembly computes them, from the batch runner's
// arguments, for the test to hold byte for byte against vellamir-batch.
// The shipped module carries no such entry.
#include <emscripten/bind.h>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "chart/heatmap_layout.h"
#include "chart/plot_layout.h"
#include "experiment/batch_options.h"
#include "experiment/experiment_output.h"
#include "experiment/experiment_plan.h"
#include "experiment/plot_samples.h"
#include "experiment/run_counts.h"
#include "export/plot_picture.h"

namespace vellamir {
namespace {

emscripten::val Bytes(const std::string& bytes) {
  return emscripten::val::global("Uint8Array")
      .new_(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data())));
}

// {csv, plot, heatmap} of the experiment these arguments describe (with
// --seed, run on one thread in the plan's order), the pictures drawn with
// `font` (the plot's TrueType face); {problem} when the arguments are not
// such an experiment.
emscripten::val ExperimentOutputs(const std::vector<std::string>& args, const emscripten::val& fontBytes) {
  const std::vector<std::uint8_t> font = emscripten::convertJSArrayToNumberVector<std::uint8_t>(fontBytes);
  emscripten::val result = emscripten::val::object();
  const experiment::ParseResult parsed = experiment::ParseBatchOptions(args);
  const auto* options = std::get_if<experiment::BatchOptions>(&parsed);
  if (options == nullptr || !options->seed || !options->ExperimentMode()) {
    result.set("problem", std::string("not an experiment with --seed"));
    return result;
  }
  const experiment::ExperimentPlan plan(*options, *options->seed);
  experiment::PlotSamples samples(*options);
  std::ostringstream csv;
  experiment::ExperimentOutput output(*options, plan, csv, &samples);
  for (std::uint64_t job = 0; job < plan.RunCount(); ++job) {
    const experiment::PlannedRun run = plan.RunAt(job);
    output.Add(run, experiment::RunCounts(plan.SettingAt(run.setting), run.seed, options->steps, options->lattice,
                                          options->measures));
  }
  output.Finish();
  result.set("csv", csv.str());
  const std::span<const std::uint8_t> face(font);
  if (options->plot)
    result.set("plot", Bytes(exporting::PlotPng(chart::LayoutPlot(samples.Data()), face).value_or("")));
  if (options->heatmap) {
    result.set("heatmap", Bytes(exporting::PlotPng(chart::LayoutHeatmap(samples.Heatmap()), face).value_or("")));
  }
  return result;
}

}  // namespace
}  // namespace vellamir

EMSCRIPTEN_BINDINGS(vellamir_outputs) {
  emscripten::register_vector<std::string>("Strings");
  emscripten::function("experimentOutputs", &vellamir::ExperimentOutputs);
}
