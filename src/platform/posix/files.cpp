// What file_calls.h asks of a POSIX system.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/descriptor_buffer.h"
#include "platform/file_calls.h"

namespace vellamir::platform {

namespace {

// The permission bits a newly created file gets under the process's umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

bool IsSeparator(char c) { return c == '/'; }

std::string FolderPrefixWithoutSeparator(const std::string&) { return {}; }

bool NamesSystemDevice(const std::string&) { return false; }

std::string SystemNameProblem(const std::string& path, const std::string& folder, const std::string& name) {
  const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  if (name.size() > static_cast<std::size_t>(longest > 0 ? longest : NAME_MAX)) return ErrorText(ENAMETOOLONG);
  if (path.size() >= PATH_MAX) return ErrorText(ENAMETOOLONG);
  return {};
}

bool SameNames(const std::filesystem::path& a, const std::filesystem::path& b) { return a == b; }

FileStatus StatusOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {false, false, errno == ENOENT ? 0 : errno, 0};
  return {true, S_ISREG(status.st_mode), 0, static_cast<unsigned>(status.st_mode)};
}

int OpenDirectly(const std::string& path) { return ::open(path.c_str(), O_WRONLY | O_CLOEXEC); }

int CreateTemporary(std::string& name, const std::string& stem, unsigned mode) {
  name = stem + ".XXXXXX";
  const int descriptor = ::mkostemp(name.data(), O_CLOEXEC);
  if (descriptor >= 0 && ::fchmod(descriptor, mode != 0 ? static_cast<mode_t>(mode & 07777) : NewFileMode()) != 0) {
    const int error = errno;
    ::close(descriptor);
    ::unlink(name.c_str());
    errno = error;
    return -1;
  }
  return descriptor;
}

std::string Replace(const std::string& temporary, const std::string& target) {
  if (::rename(temporary.c_str(), target.c_str()) == 0) return {};
  return ErrorText(errno);
}

void Remove(const std::string& path) { ::unlink(path.c_str()); }

std::string LinkEnd(const std::string& path) {
  std::string end = path;
  for (int hop = 0; hop < 40; ++hop) {  // as the system's own limit on a chain of links
    char target[PATH_MAX];
    const ssize_t length = ::readlink(end.c_str(), target, sizeof target - 1);
    if (length < 0) return end;
    const std::string next(target, static_cast<std::size_t>(length));
    const std::size_t slash = end.rfind('/');
    // A relative target is relative to the link's own folder.
    end = next.starts_with('/') || slash == std::string::npos ? next : end.substr(0, slash + 1) + next;
  }
  return end;
}

bool MayWrite(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

LockHandle TakeLock(const std::string& path, bool exclusive, bool& busy) {
  busy = false;
  // A lock file removed or replaced between the open and the lock is no
  // longer the one others take: then the new one is taken.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) return kNoLock;
    if (::flock(descriptor, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
      busy = errno == EWOULDBLOCK;
      ::close(descriptor);
      return kNoLock;
    }
    struct stat held {};
    struct stat named {};
    if (::fstat(descriptor, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      return descriptor;
    }
    ::close(descriptor);
  }
  return kNoLock;
}

void GiveBackLock(LockHandle lock, const std::string& path) {
  const auto descriptor = static_cast<int>(lock);
  // Only the last holder may take it alone, and removes it.
  if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
  ::close(descriptor);
}

int SyncToDisk(int descriptor) {
  while (::fsync(descriptor) != 0) {
    if (errno != EINTR) return errno == EINVAL || errno == EROFS ? 0 : errno;  // a file that cannot be synced
  }
  return 0;
}

void SyncFolderOf(const std::string& folder) {
  const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

std::string Resolved(const std::string& path) {
  char real[PATH_MAX];
  return ::realpath(path.c_str(), real) != nullptr ? std::string(real) : path;
}

}  // namespace vellamir::platform
