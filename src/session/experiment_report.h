// What the experiment view says about a plan while it runs and once it is
// done: progress with its rate and the time left, and the table of the last
// step's means and deviations per setting (the plot's text alternative).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/plot_layout.h"

namespace vellamir::session {

// A value that is never negative (a mean, a deviation, a rate, seconds)
// with one decimal, as a reader takes it in at a glance, with a point
// whatever the locale.
std::string OneDecimal(double value);

// "37 of 200 runs, 12.5 runs a second, about 13 s left"; without rate and
// time while nothing is done or no time has passed.
std::string ProgressText(std::uint64_t done, std::uint64_t total, double secondsRunning);

struct FinalStepRow {
  std::string setting;
  // "mean ± deviation" of total, state 2 and state 1.
  std::string counts[chart::kPlotCounts];
};

// The table's column headings and one row a setting.
std::vector<std::string> FinalStepHeadings();
std::vector<FinalStepRow> FinalStepTable(const chart::PlotData& data);

}  // namespace vellamir::session
