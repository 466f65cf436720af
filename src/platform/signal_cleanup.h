// Temporary files that must not outlive the process. PendingFile names each
// of its temporaries here while it exists; when the process is told to stop
// (SIGTERM from a scheduler's time limit, SIGINT from Ctrl+C, SIGHUP from a
// closed terminal) the handler removes them and ends the process with
// status 128 + the signal's number. A write beyond the file size limit
// fails with "File too large", and one into a pipe whose reader has gone
// with "Broken pipe", instead of killing the process (SIGXFSZ and SIGPIPE
// are ignored), so that it is reported and cleaned up like any failed write.
#pragma once

#include <cstddef>
#include <string>

#if !defined(_WIN32)
#include <signal.h>
#endif

namespace vellamir::platform {

// Installs the handlers; a signal the process was started ignoring (as
// nohup ignores SIGHUP) stays ignored. Called once, early in main.
void RemoveTemporariesOnSignals();

// Names `path` as a temporary to remove when a signal ends the process;
// returns its slot, or kNoSlot when every slot is taken (the file is then
// removed as usual, just not by a signal's handler).
inline constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
std::size_t RegisterTemporary(const std::string& path);
// The temporary of `slot` is gone or renamed: the handler leaves it alone.
void UnregisterTemporary(std::size_t slot);

// Holds back the stopping signals in this thread while it lives, so that a
// temporary is created and registered as one step: a signal that arrives in
// between is handled once the guard ends, when the handler knows the file.
// (A no-op on Windows, which has no signal masks.)
class StopSignalsHeld {
 public:
  StopSignalsHeld();
  ~StopSignalsHeld();
  StopSignalsHeld(const StopSignalsHeld&) = delete;
  StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

  // Takes back the stops that arrived while held, so that they end nothing
  // when the guard ends: for a step that completed the work they would have
  // interrupted (a commit of every output), where ending with 128 + the
  // signal would say that it did not. Returns whether there were any.
  bool DiscardArrived();

 private:
#if !defined(_WIN32)
  sigset_t saved_;  // the thread's mask before
#endif
};

}  // namespace vellamir::platform
