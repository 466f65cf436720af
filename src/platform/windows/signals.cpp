// What signal_calls.h asks of Windows: its C runtime's two stopping
// signals, and no signal masks.
#include <io.h>
#include <windows.h>

#include <array>
#include <csignal>

#include "platform/signal_calls.h"
#include "platform/signal_cleanup.h"

namespace vellamir::platform {

namespace {

constexpr std::array kStopSignals{SIGINT, SIGTERM};

}  // namespace

std::span<const int> StopSignals() { return kStopSignals; }

void HandleUnlessIgnored(int signal, void (*handler)(int)) { std::signal(signal, handler); }

void IgnoreWriteSignals() {}

void RemoveFromHandler(const char* path) {
  wchar_t wide[kLongestPath];
  if (::MultiByteToWideChar(CP_UTF8, 0, path, -1, wide, static_cast<int>(kLongestPath)) > 0) ::_wunlink(wide);
}

StopSignalsHeld::StopSignalsHeld() = default;
StopSignalsHeld::~StopSignalsHeld() = default;
bool StopSignalsHeld::DiscardArrived() { return false; }  // no masks: nothing is ever held

}  // namespace vellamir::platform
