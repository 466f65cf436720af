// What file_calls.h asks of Windows: wide file names, its own replace.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cwctype>
#include <random>

#include "platform/descriptor_buffer.h"
#include "platform/file_calls.h"
#include "platform/system.h"

namespace vellamir::platform {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// In "C:notes.txt" the prefix is "C:", the current folder of that drive. No separator is added, as
// "C:\" would mean the drive's root.
std::string FolderPrefixWithoutSeparator(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
  return {};
}

bool NamesSystemDevice(const std::string& path) {
  for (const char* device : {"NUL", "nul", "CON", "con", "CONOUT$"}) {
    if (path == device) return true;
  }
  // Names in the device namespace, such as \\.\COM3, are known by their prefix, with either kind
  // of slash.
  return path.starts_with("\\\\.\\") || path.starts_with("//./");
}

// The name must not be empty, as its last character is read first.
std::string SystemNameProblem(const std::string&, const std::string&, const std::string& name) {
  if (name.back() == '.' || name.back() == ' ') return "Windows drops a dot or a space at the end of a file name";
  // The length is counted in UTF-16 units and not in bytes: 200 letters of two UTF-8 bytes each
  // are 400 bytes but 200 units, and pass.
  if (PathOf(name).native().size() > 255) return ErrorText(ENAMETOOLONG);
  return {};
}

// Compares spelling alone, without asking the disk: "Out.CSV" equals "out.csv".
bool SameNames(const std::filesystem::path& a, const std::filesystem::path& b) {
  const auto lower = [](std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
  };
  return lower(a.native()) == lower(b.native());
}

FileStatus StatusOf(const std::string& path) {
  struct _stat64 status {};
  // A file that is not there is an answer and not a failure, so ENOENT is reported as error 0.
  if (::_wstat64(PathOf(path).c_str(), &status) != 0) return {false, false, errno == ENOENT ? 0 : errno, 0};
  return {true, (status.st_mode & _S_IFMT) == _S_IFREG, 0, static_cast<unsigned>(status.st_mode)};
}

// Neither creates nor truncates: a missing file is an error, and existing contents stay until they
// are overwritten.
int OpenDirectly(const std::string& path) { return ::_wopen(PathOf(path).c_str(), _O_WRONLY | _O_BINARY); }

// Tries random names until one is free, and leaves the last one tried in name. _O_EXCL makes the
// check and the creation one step, so two processes cannot both get the same file.
int CreateTemporary(std::string& name, const std::string& stem, unsigned) {
  std::random_device entropy;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(entropy()));
    name = stem + suffix;
    const int descriptor =
        ::_wopen(PathOf(name).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    // Only a name already taken is worth another try; any other error would come back for the next
    // name too.
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;
}

// The target's attributes go to the file that replaces it, as an existing
// file keeps its permission bits on POSIX; a read-only target (which Windows
// will not replace) is made writable for the move and read-only again after.
std::string Replace(const std::string& temporary, const std::string& target) {
  const DWORD attributes = ::GetFileAttributesW(PathOf(target).c_str());
  // Without readable attributes, as when there is no target yet, there is nothing to carry over.
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    ::SetFileAttributesW(PathOf(temporary).c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      ::SetFileAttributesW(PathOf(target).c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    }
  }
  const auto keepAttributes = [&] {
    if (attributes != INVALID_FILE_ATTRIBUTES) ::SetFileAttributesW(PathOf(target).c_str(), attributes);
  };
  if (::MoveFileExW(PathOf(temporary).c_str(), PathOf(target).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
    // The target's name now belongs to the new file, which was given the attributes without the
    // read-only one; this puts that back.
    keepAttributes();
    return {};
  }
  // Read before the attributes are restored, as that call can overwrite the thread's last error.
  const DWORD error = ::GetLastError();
  keepAttributes();  // the old file stays as it was
  return WindowsErrorText(error);
}

void Remove(const std::string& path) { ::_wunlink(PathOf(path).c_str()); }

std::string LinkEnd(const std::string& path) { return path; }

// Judges by the read-only attribute alone. A file whose attributes cannot be read, such as one not
// yet created, counts as writable.
bool MayWrite(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(PathOf(path).c_str());
  return attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

// The lock is the open handle, and the share mode does the excluding. Readers share write and
// delete as well, because each handle asks for those accesses itself and would otherwise shut out
// the next reader. busy tells a lock held by another from any other failure.
LockHandle TakeLock(const std::string& path, bool exclusive, bool& busy) {
  busy = false;
  // Shared by readers, by nobody for a writer; deleted when the last
  // handle closes.
  const DWORD share = exclusive ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const HANDLE handle = ::CreateFileW(PathOf(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, share, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    busy = ::GetLastError() == ERROR_SHARING_VIOLATION;
    return kNoLock;
  }
  return reinterpret_cast<LockHandle>(handle);
}

void GiveBackLock(LockHandle lock, const std::string&) { ::CloseHandle(reinterpret_cast<HANDLE>(lock)); }

int SyncToDisk(int descriptor) {
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
  if (handle == INVALID_HANDLE_VALUE || ::FlushFileBuffers(handle) != 0) return 0;
  return EIO;
}

void SyncFolderOf(const std::string&) {}  // MoveFileEx with MOVEFILE_WRITE_THROUGH returns once it is on disk

std::string Resolved(const std::string& path) { return path; }

}  // namespace vellamir::platform
