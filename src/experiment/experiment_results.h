// What a finished experiment offers a window: the summary and, when asked
// for, the per-run rows (the batch runner's bytes), and the plot's samples.
#pragma once

#include <optional>
#include <string>

#include "experiment/plot_samples.h"

namespace vellamir::experiment {

struct ExperimentResults {
  std::string summary;
  std::optional<std::string> perRun;  // only when asked for
  PlotSamples plot;
};

}  // namespace vellamir::experiment
