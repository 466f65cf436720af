// What writing files safely asks of the system, in one implementation per
// system (platform/posix/files.cpp, platform/windows/files.cpp), so that
// pending_file.cpp says the same steps for both.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace vellamir::platform {

struct FileStatus {
  bool exists = false;
  bool regular = false;
  int error = 0;  // why it could not be looked at, when it exists
  unsigned mode = 0;
};

// Whether `c` separates folders in a path ('/', on Windows also '\\').
bool IsSeparator(char c);
// The start of a name without separator that still names a folder (the
// drive-relative "C:" on Windows), or empty.
std::string FolderPrefixWithoutSeparator(const std::string& path);
// Whether `path` names one of the system's own devices by a name that is
// no file (on Windows NUL, CON, CONOUT$, \\.\...).
bool NamesSystemDevice(const std::string& path);
// Why the system cannot take `name` as a file name in `folder` (or, whole,
// `path`), as its error text, or empty.
std::string SystemNameProblem(const std::string& path, const std::string& folder, const std::string& name);
// Whether two absolute, canonical paths are the same as the system compares
// names (on Windows without regard to case).
bool SameNames(const std::filesystem::path& a, const std::filesystem::path& b);

FileStatus StatusOf(const std::string& path);
// Opens an existing file or device for writing as it is, with no
// temporary; -1 with errno on failure.
int OpenDirectly(const std::string& path);
// A new file of a name of our own beginning with `stem`, with the
// permission bits `mode` (a new file's when 0) where the system has them;
// its name is set in `name`. -1 with errno on failure.
int CreateTemporary(std::string& name, const std::string& stem, unsigned mode);
// Puts `temporary` in the place of `target`, or says why not (the old
// target then stays as it was).
std::string Replace(const std::string& temporary, const std::string& target);
void Remove(const std::string& path);
// An advisory lock held through an open handle; kNoLock when not taken.
using LockHandle = std::intptr_t;
inline constexpr LockHandle kNoLock = -1;
// Takes the lock file `path` (made when missing), alone (`exclusive`) or
// shared with other readers. kNoLock with `busy` set when another process
// holds it against this one; kNoLock alone when the file cannot be made.
LockHandle TakeLock(const std::string& path, bool exclusive, bool& busy);
// Lets go of the lock; the lock file goes once nobody else holds it.
void GiveBackLock(LockHandle lock, const std::string& path);

// Makes what was written to `descriptor` durable (fsync; on Windows
// FlushFileBuffers): 0, or the system's error number.
int SyncToDisk(int descriptor);
// Makes a rename in the folder of `path` durable where the system needs it
// (POSIX: fsync of the folder; Windows renames write through). Best effort:
// the rename itself has succeeded.
void SyncFolderOf(const std::string& folder);
// The file a symbolic link names, which is replaced instead of the link;
// the path itself where there is none.
std::string Resolved(const std::string& path);
// The same for a name that does not lead to a file yet: the end of its
// chain of links (a dangling link's target, which is then created), or the
// path itself when it is no link.
std::string LinkEnd(const std::string& path);
// Whether this process may open the existing file `path` for writing (as a
// shell's `>` would); a file it may not is not replaced either.
bool MayWrite(const std::string& path);

}  // namespace vellamir::platform
