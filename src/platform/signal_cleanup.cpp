#include "platform/signal_cleanup.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <pthread.h>
#include <unistd.h>
#endif

namespace vellamir::platform {

namespace {

// A signal handler can reach only what is global, and may only read plain
// memory and call async-signal-safe functions: so the temporaries' names
// live in a fixed table of this process, each slot guarded by an atomic
// state. A slot is written while it is kBusy and read by the handler only
// while it is kReady.
constexpr std::size_t kSlots = 64;
constexpr std::size_t kLongestPath = 4096;
enum SlotState : int { kFree = 0, kBusy = 1, kReady = 2 };

// The signals that stop the process and remove its temporaries: what the
// handlers are installed for and what StopSignalsHeld holds back.
#if defined(_WIN32)
constexpr std::array kStopSignals{SIGINT, SIGTERM};
#else
constexpr std::array kStopSignals{SIGHUP, SIGINT, SIGTERM};
#endif

struct Slot {
  std::atomic<int> state{kFree};
  char path[kLongestPath]{};
};

// Initialised at compile time (zeroed pages, untouched until a slot is
// used): set up at run time, the table's 64 slots of 4 KiB each cost a page
// fault apiece at every start of the program.
std::array<Slot, kSlots>& Slots() {
  static constinit std::array<Slot, kSlots> slots{};  // NOLINT: shared with the signal handler by design
  return slots;
}

void RemovePath(const char* path) {
#if defined(_WIN32)
  wchar_t wide[kLongestPath];
  if (::MultiByteToWideChar(CP_UTF8, 0, path, -1, wide, static_cast<int>(kLongestPath)) > 0) ::_wunlink(wide);
#else
  ::unlink(path);
#endif
}

extern "C" void RemoveTemporariesAndExit(int signal) {
  for (Slot& slot : Slots()) {
    if (slot.state.load() == kReady) RemovePath(slot.path);
  }
  std::_Exit(128 + signal);
}

void HandleUnlessIgnored(int signal) {
#if defined(_WIN32)
  std::signal(signal, RemoveTemporariesAndExit);
#else
  struct sigaction action {};
  if (::sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) return;
  action = {};
  action.sa_handler = RemoveTemporariesAndExit;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
#endif
}

}  // namespace

void RemoveTemporariesOnSignals() {
  Slots();  // made before any handler can need it
#if !defined(_WIN32)
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  for (const int signal : kStopSignals) HandleUnlessIgnored(signal);
}

std::size_t RegisterTemporary(const std::string& path) {
  if (path.size() >= kLongestPath) return kNoSlot;
  std::array<Slot, kSlots>& slots = Slots();
  for (std::size_t i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!slots[i].state.compare_exchange_strong(expected, kBusy)) continue;
    std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
    slots[i].state.store(kReady);
    return i;
  }
  return kNoSlot;
}

void UnregisterTemporary(std::size_t slot) {
  if (slot < kSlots) Slots()[slot].state.store(kFree);
}

#if defined(_WIN32)
StopSignalsHeld::StopSignalsHeld() = default;
StopSignalsHeld::~StopSignalsHeld() = default;
#else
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
#endif

}  // namespace vellamir::platform
