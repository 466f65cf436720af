// Numbers for CSV: doubles in the shortest form that reads back as the same
// double, the closest such to the value; in fixed notation unless the
// scientific one ("1e+22") is shorter (an integer of 2^53 or more with all
// its digits then, as printf's %.0f shows it). The digits are found with exact
// integer arithmetic, so they are the same with every standard library,
// also those that cannot format a double without a locale or at all.
#pragma once

#include <string>

namespace vellamir::experiment {

std::string RoundTrip(double value);

}  // namespace vellamir::experiment
