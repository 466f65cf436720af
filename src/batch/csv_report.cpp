/*
 * Formats each completed step as one CSV row; header and rows draw on the same measure set, which
 * keeps their columns aligned.
 */
#include "batch/csv_report.h"

#include "core/model/growth_model.h"
#include "experiment/measure_columns.h"

namespace vellamir::batch {

void CsvReport::WriteHeader() {
  out_ << experiment::WithColumns(exporting::kCountsHeader, experiment::MeasureHeader(measures_));
}

void CsvReport::StepCompleted(std::int32_t timeStep, const StepCounts& counts) {
  if (measures_.Empty() || model_ == nullptr) {
    out_ << exporting::CountsRow(timeStep, counts);
    return;
  }
  // Measured inside the callback, while the model still stands at the step being reported.
  const std::vector<MeasureValue> values = MeasureValues(measures_, model_->Form(measures_.Parts(), scratch_));
  out_ << experiment::WithColumns(exporting::CountsRow(timeStep, counts), experiment::MeasureColumns(values));
}

}  // namespace vellamir::batch
