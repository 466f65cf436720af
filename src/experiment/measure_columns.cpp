/*
 * Builds the measures' part of a CSV header and rows, a comma before each name or value, and
 * splices it into a line that already holds the counts.
 */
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

std::string MeasureColumns(std::span<const MeasureValue> values) {
  std::string columns;
  for (const MeasureValue& value : values) {
    columns += ',';
    columns += value.ratio ? RoundTrip(value.AsDouble()) : std::to_string(value.numerator);
  }
  return columns;
}

std::string WithColumns(std::string line, const std::string& columns) {
  if (columns.empty()) return line;
  // With ",12" the line "1,2\n" becomes "1,2,12\n"; a line without a newline gets the columns at
  // its end.
  const bool newline = !line.empty() && line.back() == '\n';
  line.insert(newline ? line.size() - 1 : line.size(), columns);
  return line;
}

}  // namespace vellamir::experiment
