// The pictures the batch runner saves: the lattice's snapshot, the
// summary's plot and its heat map.
#pragma once

#include <string>

#include "experiment/plot_samples.h"

namespace vellamir {
class GrowthModel;
}  // namespace vellamir

namespace vellamir::batch {

// Writes the lattice of `model` at `scale` pixels a site through a
// platform::PendingFile, row by row from the model. Returns an empty string
// on success, else what went wrong.
std::string WriteSnapshot(const GrowthModel& model, int scale, const std::string& path);

// Writes the plot of a summary's samples, as the windows save it.
std::string WritePlot(const experiment::PlotSamples& samples, const std::string& path);

// Writes the heat map of a two-input summary.
std::string WriteHeatmap(const experiment::PlotSamples& samples, const std::string& path);

}  // namespace vellamir::batch
