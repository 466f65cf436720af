// What an experiment's plot needs of its results, kept as each setting's
// sums are complete: the means and deviations at a few hundred sample steps
// a setting, and the setting's name by the values the experiment varies.
// So the plot costs little memory, however many steps the runs have.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chart/heatmap_layout.h"
#include "chart/plot_layout.h"
#include "experiment/batch_options.h"
#include "experiment/count_sums.h"
#include "experiment/experiment_plan.h"

namespace vellamir::experiment {

// What colours a heat map: count 0, 1 or 2 (total, state 2, state 1), or
// measure `index` among those summed.
struct HeatmapQuantity {
  bool measure = false;
  std::size_t index = 0;
  std::string name;
};
// The options' heat map quantity; none when --heatmap-measure names
// neither a count nor one of the measures asked for.
std::optional<HeatmapQuantity> HeatmapQuantityOf(const BatchOptions& options);

// One sample a pixel column of the plot's area, at most.
inline constexpr std::size_t kPlotSamples = 512;

class PlotSamples {
 public:
  explicit PlotSamples(const BatchOptions& options);

  // A setting's sums at steps 1 .. steps, in the plan's order of settings.
  void AddSetting(const Setting& setting, const std::vector<CountSums>& perStep);

  // The plot's data with the chosen counts (total, state 2, state 1).
  chart::PlotData Data(std::array<bool, chart::kPlotCounts> shown = {true, true, true}) const;
  // The heat map's data: each setting's mean of the heat map's quantity at
  // the last step, by the two varied inputs (with --heatmap).
  chart::HeatmapData Heatmap() const;
  // The legend's name of a setting: the varied values ("probab=20, aging=off"),
  // or "all runs" when nothing is varied.
  std::string NameOf(const Setting& setting) const;

 private:
  std::vector<Variation> vary_;
  std::uint64_t steps_;
  // The measure drawn instead of the counts: its name, and its place
  // among the measures summed.
  std::string measure_;
  std::size_t measureIndex_ = 0;
  std::vector<std::uint64_t> at_;
  std::vector<chart::PlotSeries> series_;
  std::optional<HeatmapQuantity> heatmap_;
  std::vector<double> finals_;  // the heat map's values, a setting each
};

}  // namespace vellamir::experiment
