// The measures' columns of the CSV, after the counts: the names in the
// header, the values in a row (an integer in decimal, a quotient as the
// shortest text that reads back as its double).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/measures/measure_table.h"

namespace vellamir::experiment {

// ",births,like_share" for these measures; empty for none.
std::string MeasureHeader(const MeasureSet& measures);
// ",12,0.5" for these values; empty for none.
std::string MeasureColumns(std::span<const MeasureValue> values);
// A CSV line (header or row, ending in its newline) with `columns` put in
// before the newline: the counts' line with the measures' after them.
std::string WithColumns(std::string line, const std::string& columns);

}  // namespace vellamir::experiment
