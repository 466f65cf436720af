// Growth probabilities written the way the tests read best, and printed in
// failure messages with their bits and their value.
#pragma once

#include <cstdio>
#include <ostream>

#include "core/runtime/extended.h"

namespace vellamir {

inline void PrintTo(Extended value, std::ostream* out) {
  char text[64];
  std::snprintf(text, sizeof text, "%04x:%016llx (%.17g)", value.SignExponent(),
                static_cast<unsigned long long>(value.Significand()), value.ToDouble());
  *out << text;
}

namespace testing {

inline Extended Ext(double value) { return Extended::FromDouble(value); }
inline Extended PercentOf(int percent) { return Extended::FromInteger(percent) / Extended::FromInteger(100); }

}  // namespace testing
}  // namespace vellamir
