// What removing temporaries on signals asks of the system, in one
// implementation per system (platform/posix/signals.cpp,
// platform/windows/signals.cpp). StopSignalsHeld's constructor and
// destructor, declared in signal_cleanup.h, are there too.
#pragma once

#include <cstddef>
#include <span>

namespace vellamir::platform {

// The longest temporary's path the handler can remove, terminator included.
inline constexpr std::size_t kLongestPath = 4096;

// The signals that stop the process and remove its temporaries: what the
// handlers are installed for and what StopSignalsHeld holds back.
std::span<const int> StopSignals();
// Installs `handler` for `signal` unless the process was started ignoring
// it (as nohup ignores SIGHUP).
void HandleUnlessIgnored(int signal, void (*handler)(int));
// A write beyond the file size limit, or into a pipe whose reader has
// gone, then fails as a write (File too large, Broken pipe) instead of
// ending the process, where the system has such signals.
void IgnoreWriteSignals();
// Removes a file from inside a signal handler: async-signal-safe calls only.
void RemoveFromHandler(const char* path);

}  // namespace vellamir::platform
