// The few facts of the system the batch runner asks for: how many
// processors this process may use, the time in UTC, the program's arguments
// and file names as UTF-8.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vellamir::platform {

// The processors this process may run on: its CPU affinity where the system
// has one (Linux, Windows; as a scheduler, cgroups or taskset set it), else
// the processors online. At least 1.
unsigned AvailableProcessors();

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
