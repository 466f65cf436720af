// Writes each completed step as a CSV row: step,total,state2,state1, and
// the measures asked for after the counts.
#pragma once

#include <ostream>

#include "core/measures/lattice_form.h"
#include "core/measures/measure_table.h"
#include "core/model/step_report.h"
#include "export/counts_csv.h"

namespace vellamir {
class GrowthModel;
}  // namespace vellamir

namespace vellamir::batch {

class CsvReport final : public StepReport {
 public:
  CsvReport(std::ostream& out, const MeasureSet& measures) : out_(out), measures_(measures) {}

  // The model whose steps this reports: its form is measured as each step
  // completes. Needed only with measures.
  void Measure(const GrowthModel& model) { model_ = &model; }
  void WriteHeader();
  void StepCompleted(std::int32_t timeStep, const StepCounts& counts) override;

 private:
  std::ostream& out_;
  MeasureSet measures_;
  const GrowthModel* model_ = nullptr;
  FormScratch scratch_;
};

}  // namespace vellamir::batch
