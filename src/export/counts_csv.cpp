/*
 * Joins a step's number and three of its counts with commas, in the order of kCountsHeader.
 */
#include "export/counts_csv.h"

namespace vellamir::exporting {

std::string CountsRow(std::int64_t step, const StepCounts& counts) {
  return std::to_string(step) + ',' + std::to_string(counts.total) + ',' + std::to_string(counts.state2) + ',' +
         std::to_string(counts.state1) + '\n';
}

}  // namespace vellamir::exporting
