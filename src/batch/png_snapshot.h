// The pictures the batch runner saves: the lattice's snapshot, the
// summary's plot and its heat map.
#pragma once

#include <ostream>
#include <string>

#include "experiment/plot_samples.h"

namespace vellamir {
class GrowthModel;
}  // namespace vellamir

namespace vellamir::batch {

// Each writes its picture into `out` (an output's pending file) and returns
// an empty string, or what kept it from encoding one; a failed write shows
// when the file is closed.
//
// The lattice of `model` at `scale` pixels a site, row by row from the model.
std::string WriteSnapshot(const GrowthModel& model, int scale, std::ostream& out);
// The plot of a summary's samples, as the windows save it.
std::string WritePlot(const experiment::PlotSamples& samples, std::ostream& out);
// The heat map of a two-input summary.
std::string WriteHeatmap(const experiment::PlotSamples& samples, std::ostream& out);

}  // namespace vellamir::batch
