/*
 * Reads seeds and speeds from text, giving either the value with no problem or no value with a
 * sentence that quotes the text.
 */
#include "session/start_values.h"

#include "core/runtime/unsigned_text.h"

namespace vellamir::session {

namespace {

// "NAME ... 'TEXT'" with the text as it was given.
std::string Problem(std::string_view name, std::string_view middle, std::string_view text) {
  std::string problem(name);
  problem += middle;
  problem += text;
  // Closes a quote that the callers' own wording has opened: seed and "4x" end in "not '4x'".
  problem += '\'';
  return problem;
}

}  // namespace

ValueReading<std::uint64_t> ReadSeedValue(std::string_view name, std::string_view text) {
  if (std::optional<std::uint64_t> seed = ParseUnsigned64(text)) return {seed, {}};
  return {std::nullopt, Problem(name, " needs a whole number from 0 to 18446744073709551615, not '", text)};
}

ValueReading<Speed> ReadSpeedValue(std::string_view name, std::string_view text) {
  if (std::optional<Speed> speed = FindSpeed(text)) return {speed, {}};
  // The joined text is a temporary that Problem sees through a view; it lives until the whole
  // expression is done.
  return {std::nullopt, Problem(name, " takes one of " + SpeedNames() + ", not '", text)};
}

ValueReading<std::uint64_t> ReadTypedSeed(std::string_view typed) {
  if (std::optional<std::uint64_t> seed = ParseUnsigned64(typed)) return {seed, {}};
  return {std::nullopt,
          Problem("'", "", typed) + " is not a seed: type a whole number from 0 to 18446744073709551615, digits only."};
}

}  // namespace vellamir::session
