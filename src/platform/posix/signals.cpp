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

StopSignalsHeld::~StopSignalsHeld() {
  const int error = errno;  // what the guarded calls left for their caller
  ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  errno = error;
}

}  // namespace vellamir::platform
