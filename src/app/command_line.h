// The desktop program's command line: --seed S starts with a fixed seed, so
// that the very first run is reproducible; --speed picks a speed; --help and
// --version. Read before any window opens.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "session/speed.h"

namespace vellamir::app {

struct StartOptions {
  std::optional<std::uint64_t> seed;
  std::optional<session::Speed> speed;
};

struct CommandLine {
  // Set when the program ends at once: with this status, after printing
  // `output` on stdout and `error` on stderr.
  std::optional<int> exitStatus;
  QString output;
  QString error;
  StartOptions options;
};

// `arguments` includes the program name first.
CommandLine ParseCommandLine(const QStringList& arguments);

}  // namespace vellamir::app
