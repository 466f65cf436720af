// An unsigned 64-bit number as typed on a command line or in a dialog:
// decimal digits only, no sign, no blanks, 0 .. 18446744073709551615.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vellamir {

inline std::optional<std::uint64_t> ParseUnsigned64(std::string_view text) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace vellamir
