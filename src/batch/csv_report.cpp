#include "csv_report.h"

namespace vellamir::batch {

void CsvReport::StepCompleted(std::int32_t timeStep, const StepCounts& counts) {
  out_ << timeStep << ',' << counts.total << ',' << counts.state2 << ',' << counts.state1 << '\n';
}

}  // namespace vellamir::batch
