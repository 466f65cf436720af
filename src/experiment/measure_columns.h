// The measures' columns of the CSV, after the counts: the names in the
// header, the values in a row (an integer in decimal, a quotient as the
// shortest text that reads back as its double).
#pragma once

#include <string>
#include <vector>

#include "core/measures/measure_table.h"

namespace vellamir::experiment {

// ",births,like_share" for these measures; empty for none.
std::string MeasureHeader(const MeasureSet& measures);
// ",12,0.5" for these values; empty for none.
std::string MeasureColumns(const std::vector<MeasureValue>& values);

}  // namespace vellamir::experiment
