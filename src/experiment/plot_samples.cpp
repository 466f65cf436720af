/*
 * Thins each setting's sums to the steps a chart can show, and keeps one last-step mean a setting
 * for a heat map. The constructor fixes the sampled steps and whether a measure is drawn in place
 * of the counts; AddSetting then appends a series a setting, and Data and Heatmap copy out what
 * has been gathered. Nothing is sorted here, so the settings must be added in the plan's order.
 */
#include "experiment/plot_samples.h"

namespace vellamir::experiment {

std::optional<HeatmapQuantity> HeatmapQuantityOf(const BatchOptions& options) {
  const std::string& name = options.heatmapMeasure;
  for (std::size_t count = 0; count < chart::kPlotCounts; ++count) {
    // The count names are tried first, so a measure with one of these names could not be chosen.
    if (name == (count == 0 ? "total" : count == 1 ? "state2" : "state1")) return HeatmapQuantity{false, count, name};
  }
  const std::optional<std::size_t> row = FindMeasure(name);
  if (!row || !options.measures.Contains(*row)) return std::nullopt;
  // The index is the measure's place among those asked for, not its row in the table, because the
  // sums hold only the former.
  return HeatmapQuantity{true, options.measures.PositionOf(*row), name};
}

PlotSamples::PlotSamples(const BatchOptions& options)
    : vary_(options.vary), steps_(options.steps), at_(chart::SampleSteps(options.steps, kPlotSamples)) {
  // Set only with exactly two variations, which is what lets Heatmap read vary_[0] and vary_[1]
  // without a check.
  if (options.heatmap && options.vary.size() == 2) heatmap_ = HeatmapQuantityOf(options);
  if (options.plotMeasure && options.measures.Contains(*options.plotMeasure)) {
    measure_ = Measures()[*options.plotMeasure].name;
    measureIndex_ = options.measures.PositionOf(*options.plotMeasure);
  }
}

void PlotSamples::AddSetting(const Setting& setting, const std::vector<CountSums>& perStep) {
  if (heatmap_ && !perStep.empty()) {
    const CountSums& last = perStep.back();
    finals_.push_back(heatmap_->measure ? last.MeasureMean(heatmap_->index) : last.Mean(heatmap_->index));
  }
  chart::PlotSeries series;
  series.name = NameOf(setting);
  if (!measure_.empty()) {
    for (const std::uint64_t step : at_) {
      // Steps count from 1 and the vector from 0, so step 1 is perStep[0]; perStep must reach the
      // last sampled step.
      const CountSums& sums = perStep[static_cast<std::size_t>(step - 1)];
      series.mean[0].push_back(sums.MeasureMean(measureIndex_));
      series.deviation[0].push_back(sums.MeasureDeviation(measureIndex_));
    }
    series_.push_back(std::move(series));
    return;
  }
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
  // A measure's series lies in slot 0, so that slot alone is shown, whatever the caller chose.
  if (!measure_.empty()) return {steps_, at_, series_, {true, false, false}, measure_};
  return {steps_, at_, series_, shown, {}};
}

chart::HeatmapData PlotSamples::Heatmap() const {
  chart::HeatmapData data;
  if (!heatmap_) return data;
  data.quantity = heatmap_->name;
  data.step = steps_;
  data.rowInput = vary_[0].field->name;
  data.rowValues = vary_[0].values;
  data.columnInput = vary_[1].field->name;
  data.columnValues = vary_[1].values;
  data.values = finals_;
  return data;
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
