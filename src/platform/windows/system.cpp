// What system.h asks of Windows: its own calls, its UTF-16 command line
// and file names as UTF-8.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <thread>

#include "platform/system.h"

namespace vellamir::platform {

namespace {

// Measures first, then converts into a string of that size. A failed measurement gives an empty
// string, the same as empty input.
std::string Utf8(const wchar_t* wide) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  // The full size is passed, so the closing zero lands on the string's own terminator. Sizes 0 and
  // 1 leave nothing to convert.
  if (size > 1) ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
  return text;
}

}  // namespace

// Asks the system for the text and cuts its ending, so that the message can stand inside a longer
// one: "Access is denied.\r\n" becomes "Access is denied". A code without a text is given by its
// number.
std::string WindowsErrorText(unsigned long code) {
  wchar_t* text = nullptr;
  const DWORD length =
      ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = length > 0 && text != nullptr ? Utf8(text) : std::string();
  if (text != nullptr) ::LocalFree(text);
  while (!message.empty() &&
         (message.back() == '\n' || message.back() == '\r' || message.back() == '.' || message.back() == ' ')) {
    message.pop_back();
  }
  return message.empty() ? "Windows error " + std::to_string(code) : message;
}

unsigned AvailableProcessors() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) != 0) {
    unsigned count = 0;
    for (; process != 0; process &= process - 1) ++count;
    // The mask is 0 when the process has threads in several processor groups; the count then comes
    // from the standard library.
    if (count > 0) return count;
  }
  // hardware_concurrency may return 0 when it cannot tell.
  return std::max(1U, std::thread::hardware_concurrency());
}

std::uint64_t UsableMemory() {
  MEMORYSTATUSEX status{};
  // The call fails unless the structure's size is set beforehand.
  status.dwLength = sizeof status;
  if (::GlobalMemoryStatusEx(&status) == 0) return 0;
  // A 32-bit process may have less address space than the machine has memory.
  return std::min<std::uint64_t>(status.ullTotalPhys, status.ullTotalVirtual);
}

std::size_t OpenFileLimit() { return static_cast<std::size_t>(std::max(::_getmaxstdio(), 1)); }

std::string UtcTimestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  ::gmtime_s(&utc, &now);
  // The text takes 20 characters and a closing zero.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide != nullptr) {
    std::vector<std::string> arguments;
    // Index 0 holds the program's name.
    for (int i = 1; i < count; ++i) arguments.push_back(Utf8(wide[i]));
    ::LocalFree(wide);
    return arguments;
  }
  // Reached only when the wide command line could not be split.
  return {argv + std::min(argc, 1), argv + argc};
}

std::filesystem::path PathOf(const std::string& name) {
  // The char8_t string marks the bytes as UTF-8; from a plain string, Windows would read them in
  // the process's code page.
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

}  // namespace vellamir::platform
