#include "platform/signal_cleanup.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/signal_calls.h"

namespace vellamir::platform {

namespace {

// A signal handler can reach only what is global, and may only read plain
// memory and call async-signal-safe functions: so the temporaries' names
// live in a fixed table of this process, each slot guarded by an atomic
// state. A slot is written while it is kBusy and read by the handler only
// while it is kReady.
constexpr std::size_t kSlots = 64;
enum SlotState : int { kFree = 0, kBusy = 1, kReady = 2 };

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

extern "C" void RemoveTemporariesAndExit(int signal) {
  for (Slot& slot : Slots()) {
    if (slot.state.load() == kReady) RemoveFromHandler(slot.path);
  }
  std::_Exit(128 + signal);
}

}  // namespace

void RemoveTemporariesOnSignals() {
  Slots();  // made before any handler can need it
  IgnoreWriteSignals();
  for (const int signal : StopSignals()) HandleUnlessIgnored(signal, RemoveTemporariesAndExit);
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

}  // namespace vellamir::platform
