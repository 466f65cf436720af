// Conversion of an edit-field text to a 32-bit integer.
//
// Accepted: any number of leading spaces; at most one sign "+" or "-"
// directly before the number; then decimal digits, or a hexadecimal prefix
// ("$", "x", "X", "0x", "0X") followed by hexadecimal digits of either case.
// Nothing may follow the last digit. Decimal values must lie in the 32-bit
// range; hexadecimal values may have at most 8 significant digits and are
// taken as 32-bit patterns ("$FFFFFFFF" is -1), negated by a leading "-".
// A leading zero does not mean octal. Everything else raises EConvertError.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vellamir {

// The value of `text`, or nothing when the text is not an integer.
std::optional<std::int32_t> TryStrToInt(std::string_view text);

// The value of `text`; throws EConvertError when it is not an integer.
std::int32_t StrToInt(std::string_view text);

}  // namespace vellamir
