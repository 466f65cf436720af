/*
 * Turns a text into a 32-bit integer: leading spaces and a sign are stripped, then a hexadecimal
 * prefix decides between a bit-pattern parser and a range-checked decimal one. Failures travel as
 * empty optionals up to TryStrToInt, and StrToInt alone turns them into an exception.
 */
#include "core/runtime/int_conversion.h"

#include "core/runtime/convert_error.h"

namespace vellamir {

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Length of a hexadecimal prefix at the start of `rest`, or 0 when there is none.
std::size_t HexPrefixLength(std::string_view rest) {
  if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) return 1;
  if (rest.starts_with("0x") || rest.starts_with("0X")) return 2;
  return 0;
}

std::optional<std::uint32_t> ParseHexPattern(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint32_t pattern = 0;
  int significant = 0;
  for (const char c : digits) {
    const int value = HexDigitValue(c);
    if (value < 0) return std::nullopt;
    // Leading zeros are free: counting starts at the first non-zero digit, so "$0000000001" is 1,
    // while a ninth significant digit is refused before the shift could drop a set bit.
    if (significant > 0 || value != 0) ++significant;
    if (significant > 8) return std::nullopt;
    pattern = (pattern << 4) | static_cast<std::uint32_t>(value);
  }
  return pattern;
}

// The magnitude of a decimal number, capped just above 2^31 so that it
// cannot overflow however many digits follow.
std::optional<std::uint64_t> ParseDecimalMagnitude(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  constexpr std::uint64_t cap = (std::uint64_t{1} << 31) + 1;
  std::uint64_t magnitude = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    // The cap exceeds both limits in TryStrToInt, so a capped number is still refused there; one
    // more digit gives at most about 2.1e10, far inside 64 bits.
    if (magnitude > cap) magnitude = cap;
  }
  return magnitude;
}

}  // namespace

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
  std::string_view rest = text;
  while (rest.starts_with(' ')) rest.remove_prefix(1);

  bool negative = false;
  if (rest.starts_with('+') || rest.starts_with('-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }

  if (const std::size_t prefix = HexPrefixLength(rest); prefix > 0) {
    const auto pattern = ParseHexPattern(rest.substr(prefix));
    if (!pattern) return std::nullopt;
    // Negation is modulo 2^32: "-$FFFFFFFF" becomes 1, and "-$80000000" keeps its pattern.
    const std::uint32_t value = negative ? 0U - *pattern : *pattern;
    return static_cast<std::int32_t>(value);
  }

  const auto magnitude = ParseDecimalMagnitude(rest);
  if (!magnitude) return std::nullopt;
  // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
  const std::uint64_t limit = negative ? (std::uint64_t{1} << 31) : (std::uint64_t{1} << 31) - 1;
  if (*magnitude > limit) return std::nullopt;
  const auto signedMagnitude = static_cast<std::int64_t>(*magnitude);
  return static_cast<std::int32_t>(negative ? -signedMagnitude : signedMagnitude);
}

std::int32_t StrToInt(std::string_view text) {
  if (const auto value = TryStrToInt(text)) return *value;
  throw EConvertError(text);
}

}  // namespace vellamir
