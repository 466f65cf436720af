// The few facts of the system the batch runner asks for: how many
// processors this process may use, the time in UTC, the program's arguments
// and file names as UTF-8.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vellamir::platform {

// The processors this process may run on: its CPU affinity where the system
// has one (Linux, Windows; as a scheduler, cgroups or taskset set it), else
// the processors online. At least 1.
unsigned AvailableProcessors();

// The bytes of memory this process may use at most: the smaller of the
// machine's physical memory and the process's limits on its address space
// and data (ulimit -v, -d). 0 when the system does not tell.
std::uint64_t UsableMemory();

#if defined(_WIN32)
// The system's own text for a Windows error code, as UTF-8 (as ErrorText
// gives strerror's for errno).
std::string WindowsErrorText(unsigned long code);
#endif

// How many files this process may have open at once (ulimit -n; on Windows
// the C runtime's limit).
std::size_t OpenFileLimit();

// Now, as "YYYY-MM-DDTHH:MM:SSZ".
std::string UtcTimestamp();

// The arguments after the program's name. On Windows they are taken from
// the wide command line and converted to UTF-8, so that any name works; on
// POSIX they are the bytes as given.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// A file name given as the program takes them (UTF-8 on Windows, bytes on
// POSIX) as a path the standard library opens correctly.
std::filesystem::path PathOf(const std::string& name);

}  // namespace vellamir::platform
