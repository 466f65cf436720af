// What system.h asks of a POSIX system (Linux, and others through sysconf).
#include "platform/system.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <thread>
#if defined(__linux__)
#include <sched.h>
#endif

namespace vellamir::platform {

// Asks the system anew on each call for the process's limits, the time and its arguments, and
// keeps no state. A failed limit query gives a fallback, not an error: at least one processor, 0
// for unknown memory, SIZE_MAX for open files. Callers must therefore read 0 memory as unknown.
unsigned AvailableProcessors() {
#if defined(__linux__)
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  // Counts the processors the calling thread may run on, not those installed: pinned to 4 of 64,
  // it gives 4.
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
  std::uint64_t usable = 0;
  // Zero stands for no bound yet, so the first value is taken and later ones only lower it: 16 GiB
  // of memory, then a 4 GiB limit, gives 4 GiB.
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
}

std::size_t OpenFileLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  return static_cast<std::size_t>(limit.rlim_cur);
}

std::string UtcTimestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Skips the program's name; the min keeps the range valid when argc is 0.
std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv + std::min(argc, 1), argv + argc}; }

std::filesystem::path PathOf(const std::string& name) { return std::filesystem::path(name); }

}  // namespace vellamir::platform
