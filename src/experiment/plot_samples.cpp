#include "experiment/plot_samples.h"

namespace vellamir::experiment {

PlotSamples::PlotSamples(const BatchOptions& options)
    : vary_(options.vary), steps_(options.steps), at_(chart::SampleSteps(options.steps, kPlotSamples)) {}

void PlotSamples::AddSetting(const Setting& setting, const std::vector<CountSums>& perStep) {
  chart::PlotSeries series;
  series.name = NameOf(setting);
  for (std::size_t count = 0; count < chart::kPlotCounts; ++count) {
    for (const std::uint64_t step : at_) {
      const CountSums& sums = perStep[static_cast<std::size_t>(step - 1)];
      series.mean[count].push_back(sums.Mean(count));
      series.deviation[count].push_back(sums.Deviation(count));
    }
  }
  series_.push_back(std::move(series));
}

chart::PlotData PlotSamples::Data(std::array<bool, chart::kPlotCounts> shown) const {
  return {steps_, at_, series_, shown};
}

std::string PlotSamples::NameOf(const Setting& setting) const {
  if (vary_.empty()) return "all runs";
  std::string name;
  for (const Variation& variation : vary_) {
    if (!name.empty()) name += ", ";
    name += variation.field->name;
    name += '=';
    name += variation.field->ValueIn(setting);
  }
  return name;
}

}  // namespace vellamir::experiment
