// The vellamir-batch command line that repeats a run of the window: its
// seed, the steps done, the field texts as typed and the boxes, each word
// quoted for a POSIX shell where it needs to be.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/model_settings.h"

namespace vellamir::session {

struct RunDescription {
  std::uint64_t seed = 0;
  std::uint64_t steps = 0;
  ModelSettings settings;  // the field texts as typed (UTF-8) and the boxes
};

// A word as the shell reads it back unchanged: as it is when it holds only
// safe characters, else in single quotes (a quote inside as '\'').
std::string ShellQuote(std::string_view word);

std::string BatchCommand(const RunDescription& run);

}  // namespace vellamir::session
