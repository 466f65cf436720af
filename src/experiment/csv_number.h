// Numbers for CSV: integers in plain decimal, doubles in the shortest form
// that reads back as the same double.
#pragma once

#include <charconv>
#include <string>

namespace vellamir::experiment {

inline std::string RoundTrip(double value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string();
}

}  // namespace vellamir::experiment
