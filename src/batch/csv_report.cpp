#include "batch/csv_report.h"

#include "core/model/growth_model.h"
#include "experiment/measure_columns.h"

namespace vellamir::batch {

void CsvReport::WriteHeader() {
  std::string header = exporting::kCountsHeader;
  header.pop_back();  // the newline, after the measures
  out_ << header << experiment::MeasureHeader(measures_) << '\n';
}

void CsvReport::StepCompleted(std::int32_t timeStep, const StepCounts& counts) {
  if (measures_.Empty() || model_ == nullptr) {
    out_ << exporting::CountsRow(timeStep, counts);
    return;
  }
  std::string row = exporting::CountsRow(timeStep, counts);
  row.pop_back();
  row += experiment::MeasureColumns(MeasureValues(measures_, model_->Form(measures_.Parts(), scratch_)));
  row += '\n';
  out_ << row;
}

}  // namespace vellamir::batch
