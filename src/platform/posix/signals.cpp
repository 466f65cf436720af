// What signal_calls.h asks of a POSIX system, and its signal masks.
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "platform/signal_calls.h"
#include "platform/signal_cleanup.h"

namespace vellamir::platform {

namespace {

// One list of stopping signals serves both the installing of handlers and the guard that blocks
// them, so the two always agree. The guard saves the thread's mask, then blocks the list. Stops
// that arrive meanwhile stay pending, to be consumed on request or delivered once the mask is
// restored.
constexpr std::array kStopSignals{SIGHUP, SIGINT, SIGTERM};

}  // namespace

std::span<const int> StopSignals() { return kStopSignals; }

void HandleUnlessIgnored(int signal, void (*handler)(int)) {
  struct sigaction action {};
  if (::sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) return;
  action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
}

void IgnoreWriteSignals() {
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
}

void RemoveFromHandler(const char* path) { ::unlink(path); }

StopSignalsHeld::StopSignalsHeld() {
  sigset_t stopping;
  sigemptyset(&stopping);
  for (const int signal : kStopSignals) sigaddset(&stopping, signal);
  ::pthread_sigmask(SIG_BLOCK, &stopping, &saved_);
}

bool StopSignalsHeld::DiscardArrived() {
  sigset_t pending;
  sigemptyset(&pending);
  if (::sigpending(&pending) != 0) return false;
  bool any = false;
  for (const int signal : kStopSignals) {
    // Waiting for a signal that is not pending would block, so each is tested first: with only
    // SIGINT pending, one wait takes it.
    if (sigismember(&pending, signal) != 1) continue;
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    int taken = 0;
    ::sigwait(&one, &taken);  // pending and held: returns at once
    any = true;
  }
  return any;
}

// Puts the saved mask back rather than unblocking the list, so a guard nested in another leaves
// the signals held.
StopSignalsHeld::~StopSignalsHeld() {
  const int error = errno;  // what the guarded calls left for their caller
  ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  errno = error;
}

}  // namespace vellamir::platform
