#include "experiment/measure_columns.h"

#include "experiment/csv_number.h"

namespace vellamir::experiment {

std::string MeasureHeader(const MeasureSet& measures) {
  std::string header;
  for (const std::size_t i : measures.Indices()) {
    header += ',';
    header += Measures()[i].name;
  }
  return header;
}

std::string MeasureColumns(const std::vector<MeasureValue>& values) {
  std::string columns;
  for (const MeasureValue& value : values) {
    columns += ',';
    columns += value.ratio ? RoundTrip(value.AsDouble()) : std::to_string(value.numerator);
  }
  return columns;
}

}  // namespace vellamir::experiment
