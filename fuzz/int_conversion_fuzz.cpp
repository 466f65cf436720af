// Differential fuzzing of the field-text conversion: every input must give
// the same value, or the same refusal, as a second and deliberately plain
// formulation of the grammar written here from scratch.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "core/runtime/convert_error.h"
#include "core/runtime/int_conversion.h"

namespace {

// An empty text fails, so a sign or prefix with no digits after it, such as "-" or "0x", is
// refused.
bool AllOf(const std::string& text, const char* alphabet) {
  return !text.empty() && text.find_first_not_of(alphabet) == std::string::npos;
}

std::optional<std::int32_t> Reference(std::string_view input) {
  // Only leading spaces are skipped; a trailing one fails the digit check later. Empty or
  // all-space input is refused here, so rest[0] below exists.
  const std::size_t start = input.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  std::string rest(input.substr(start));

  long long sign = 1;
  if (rest[0] == '+' || rest[0] == '-') {
    sign = rest[0] == '-' ? -1 : 1;
    rest.erase(0, 1);
  }

  bool hex = false;
  for (const char* prefix : {"0x", "0X", "$", "x", "X"}) {
    if (rest.rfind(prefix, 0) == 0) {
      hex = true;
      rest.erase(0, std::strlen(prefix));
      // Only one prefix may go: without the break, "$x1" would lose both and pass as 1.
      break;
    }
  }

  if (hex) {
    if (!AllOf(rest, "0123456789abcdefABCDEF")) return std::nullopt;
    const std::size_t firstNonZero = rest.find_first_not_of('0');
    const std::string significant = firstNonZero == std::string::npos ? "" : rest.substr(firstNonZero);
    // Leading zeros don't count, and eight hex digits fill 32 bits exactly, so the narrowing below
    // loses nothing.
    if (significant.size() > 8) return std::nullopt;
    const auto pattern =
        significant.empty() ? 0U : static_cast<std::uint32_t>(std::strtoul(significant.c_str(), nullptr, 16));
    // Unsigned negation wraps instead of overflowing: "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives
    // 1.
    return static_cast<std::int32_t>(sign < 0 ? 0U - pattern : pattern);
  }

  if (!AllOf(rest, "0123456789")) return std::nullopt;
  const std::size_t firstNonZero = rest.find_first_not_of('0');
  const std::string significant = firstNonZero == std::string::npos ? "0" : rest.substr(firstNonZero);
  // Ten digits fit a long long, so strtoll cannot overflow. The range is checked with the sign
  // applied: "-2147483648" passes, "2147483648" is refused.
  if (significant.size() > 10) return std::nullopt;
  const long long value = sign * std::strtoll(significant.c_str(), nullptr, 10);
  if (value < -2147483648LL || value > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> expected = Reference(text);
  const std::optional<std::int32_t> actual = vellamir::TryStrToInt(text);
  if (expected != actual) std::abort();

  try {
    const std::int32_t value = vellamir::StrToInt(text);
    if (!expected || value != *expected) std::abort();
  } catch (const vellamir::EConvertError& error) {
    // A throw is right only where the reference refused too, and the error must carry the input
    // unchanged, spaces included.
    if (expected || error.Text() != text) std::abort();
  }
  return 0;
}
