// Writes each completed step as a CSV row: step,total,state2,state1.
#pragma once

#include <ostream>

#include "core/model/step_report.h"
#include "export/counts_csv.h"

namespace vellamir::batch {

class CsvReport final : public StepReport {
 public:
  explicit CsvReport(std::ostream& out) : out_(out) {}

  void WriteHeader() { out_ << exporting::kCountsHeader; }
  void StepCompleted(std::int32_t timeStep, const StepCounts& counts) override;

 private:
  std::ostream& out_;
};

}  // namespace vellamir::batch
