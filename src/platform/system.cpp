/*
 * Answers questions about the machine and the process by calling the operating system directly,
 * the Windows, Linux or other POSIX branch being chosen at compile time. The functions share no
 * state and need no order of calls. A failed query for a number gives a fallback value instead of
 * an error. On Windows one helper turns UTF-16 into UTF-8 for error texts and arguments, and
 * PathOf goes the other way when such a name has to be opened.
 */
#include "platform/system.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <thread>

#if defined(_WIN32)
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#else
#include <sys/resource.h>
#include <unistd.h>
#if defined(__linux__)
#include <sched.h>
#endif
#endif

namespace vellamir::platform {

namespace {

#if defined(_WIN32)
std::string Utf8(const wchar_t* wide) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  // Given the length -1, the first call counts the closing zero too: "abc" measures 4, and the
  // string gets 3.
  std::string text(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  if (size > 1) ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
  return text;
}
#endif

}  // namespace

#if defined(_WIN32)
std::string WindowsErrorText(unsigned long code) {
  wchar_t* text = nullptr;
  const DWORD length =
      ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = length > 0 && text != nullptr ? Utf8(text) : std::string();
  // FormatMessageW allocated this buffer itself, so it is freed here once Utf8 has copied it.
  if (text != nullptr) ::LocalFree(text);
  while (!message.empty() &&
         (message.back() == '\n' || message.back() == '\r' || message.back() == '.' || message.back() == ' ')) {
    message.pop_back();
  }
  return message.empty() ? "Windows error " + std::to_string(code) : message;
}
#endif

unsigned AvailableProcessors() {
#if defined(_WIN32)
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) != 0) {
    unsigned count = 0;
    // Each pass clears the lowest set bit: 1011 becomes 1010, 1000, then 0, a count of 3.
    for (; process != 0; process &= process - 1) ++count;
    if (count > 0) return count;
  }
#elif defined(__linux__)
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  // Process id 0 means the caller. The call fails when the kernel's mask is larger than cpu_set_t,
  // and the standard library's count is used instead.
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const int count = CPU_COUNT(&allowed);
    if (count > 0) return static_cast<unsigned>(count);
  }
#else
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  if (online > 0) return static_cast<unsigned>(online);
#endif
  return std::max(1U, std::thread::hardware_concurrency());
}

std::uint64_t UsableMemory() {
#if defined(_WIN32)
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (::GlobalMemoryStatusEx(&status) == 0) return 0;
  return std::min<std::uint64_t>(status.ullTotalPhys, status.ullTotalVirtual);
#else
  std::uint64_t usable = 0;
  // Keeps the smallest amount seen, where 0 means none yet: 16 GiB and then a limit of 4 GiB
  // leaves 4 GiB. A limit of 0 is passed over.
  const auto lower = [&](std::uint64_t bytes) {
    if (bytes != 0) usable = usable == 0 ? bytes : std::min(usable, bytes);
  };
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0) lower(static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize));
  for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit limit{};
    if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) lower(limit.rlim_cur);
  }
  return usable;
#endif
}

std::size_t OpenFileLimit() {
#if defined(_WIN32)
  return static_cast<std::size_t>(std::max(::_getmaxstdio(), 1));
#else
  rlimit limit{};
  // A failed query reads the same as no limit.
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  return static_cast<std::size_t>(limit.rlim_cur);
#endif
}

std::string UtcTimestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
#if defined(_WIN32)
  ::gmtime_s(&utc, &now);
#else
  ::gmtime_r(&now, &utc);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
#if defined(_WIN32)
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide != nullptr) {
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(Utf8(wide[i]));
    ::LocalFree(wide);
    return arguments;
  }
#endif
  // With argc 0 the start stays at argv, so the range is empty and does not run backwards.
  return {argv + std::min(argc, 1), argv + argc};
}

std::filesystem::path PathOf(const std::string& name) {
#if defined(_WIN32)
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
#else
  return std::filesystem::path(name);
#endif
}

}  // namespace vellamir::platform
