#include "batch/csv_report.h"

namespace vellamir::batch {

void CsvReport::StepCompleted(std::int32_t timeStep, const StepCounts& counts) {
  out_ << exporting::CountsRow(timeStep, counts);
}

}  // namespace vellamir::batch
