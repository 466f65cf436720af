// The CSV of a run's counts, one row per completed step, as both programs
// write it: the batch runner to standard output, the desktop program when
// it exports a run.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/step_report.h"

namespace vellamir::exporting {

inline constexpr char kCountsHeader[] = "step,total,state2,state1\n";

// "step,total,state2,state1\n" for one step.
std::string CountsRow(std::int64_t step, const StepCounts& counts);

}  // namespace vellamir::exporting
