// A link to a run: the query of a page address that carries the seed, the
// speed, the field texts as typed and the boxes, so that opening it shows
// the very same run. Reading it checks every value the way the desktop
// program checks --seed and --speed; the field texts are taken as typed (a
// text that is not a number is the form's own error, when a step reads it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/model/model_settings.h"
#include "session/speed.h"

namespace vellamir::session {

struct RunLink {
  std::optional<std::uint64_t> seed;  // none: seeds from the clock
  std::optional<Speed> speed;         // none: the default speed
  ModelSettings settings;             // the form's defaults where not given
};

struct RunLinkReading {
  RunLink link;
  std::string problem;  // empty when every known parameter could be used
  // Parameters the page does not know (links pasted into mail and social
  // sites gain some), each named once, in the order they came: ignored.
  std::vector<std::string> ignored;
};

// The query's parameters, already decoded, in the order they came. A
// known parameter given twice, a value that cannot be used, and a field's
// text with a control character in it are problems; unknown parameters are
// ignored.
using QueryParameters = std::vector<std::pair<std::string, std::string>>;

RunLinkReading ReadRunLink(const QueryParameters& parameters);
// "This link's parameters utm_source and fbclid are not this page's and
// were ignored."; empty for none.
std::string IgnoredParametersNote(const std::vector<std::string>& ignored);

// "seed=42&speed=fastest&probab=100&..." with every value percent-encoded.
std::string RunLinkQuery(std::uint64_t seed, const Speed& speed, const ModelSettings& settings);

// Every byte but letters, digits and "-._~" as %XX.
std::string PercentEncode(std::string_view text);

}  // namespace vellamir::session
