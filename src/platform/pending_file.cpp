#include "platform/pending_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <random>

#include "platform/signal_cleanup.h"
#include "platform/system.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace vellamir::platform {

namespace {

struct Status {
  bool exists = false;
  bool regular = false;
  int error = 0;  // why it could not be looked at, when it exists
  unsigned mode = 0;
};

bool IsSeparator(char c) {
#if defined(_WIN32)
  return c == '/' || c == '\\';
#else
  return c == '/';
#endif
}

std::size_t LastSeparator(const std::string& path) {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsSeparator(path[i - 1])) return i - 1;
  }
  return std::string::npos;
}

// The folder part of `path` as written, separator included, so that a
// name joined to it is in the same folder however the path is spelled
// (`dir/`, on Windows also `\\?\C:\dir\` or the drive-relative `C:`);
// empty for a name in the current folder.
std::string FolderPrefixOf(const std::string& path) {
  const std::size_t slash = LastSeparator(path);
  if (slash != std::string::npos) return path.substr(0, slash + 1);
#if defined(_WIN32)
  if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
#endif
  return {};
}

// A temporary's name is short whatever the target's, so that a target
// whose name is as long as the folder allows still gets one.
constexpr char kTemporaryStem[] = ".vellamir";

bool NamesStandardStream(const std::string& path) {
#if defined(_WIN32)
  for (const char* device : {"NUL", "nul", "CON", "con", "CONOUT$"}) {
    if (path == device) return true;
  }
  if (path.starts_with("\\\\.\\") || path.starts_with("//./")) return true;
#endif
  return path.starts_with("/dev/") || path.starts_with("/proc/");
}

#if defined(_WIN32)

Status StatusOf(const std::string& path) {
  struct _stat64 status {};
  if (::_wstat64(PathOf(path).c_str(), &status) != 0) return {false, false, errno == ENOENT ? 0 : errno, 0};
  return {true, (status.st_mode & _S_IFMT) == _S_IFREG, 0, static_cast<unsigned>(status.st_mode)};
}

int OpenDirectly(const std::string& path) { return ::_wopen(PathOf(path).c_str(), _O_WRONLY | _O_BINARY); }

// A new file of a name of our own beside the target; its name is set in
// `name`.
int CreateTemporary(std::string& name, const std::string& stem, unsigned) {
  std::random_device entropy;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(entropy()));
    name = stem + suffix;
    const int descriptor =
        ::_wopen(PathOf(name).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;
}

// The target's attributes go to the file that replaces it, as an existing
// file keeps its permission bits on POSIX; a read-only target (which Windows
// will not replace) is made writable for the move and read-only again after.
std::string Replace(const std::string& temporary, const std::string& target) {
  const DWORD attributes = ::GetFileAttributesW(PathOf(target).c_str());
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
    keepAttributes();
    return {};
  }
  const DWORD error = ::GetLastError();
  keepAttributes();  // the old file stays as it was
  return WindowsErrorText(error);
}

void Remove(const std::string& path) { ::_wunlink(PathOf(path).c_str()); }

std::string Resolved(const std::string& path) { return path; }

#else

Status StatusOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {false, false, errno == ENOENT ? 0 : errno, 0};
  return {true, S_ISREG(status.st_mode), 0, static_cast<unsigned>(status.st_mode)};
}

int OpenDirectly(const std::string& path) { return ::open(path.c_str(), O_WRONLY | O_CLOEXEC); }

// The permission bits a newly created file gets under the process's umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// A new file of a name of our own beside the target, with the target's
// permission bits (or a new file's); its name is set in `name`.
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

// Through a symbolic link the file it names is replaced, not the link.
std::string Resolved(const std::string& path) {
  char real[PATH_MAX];
  return ::realpath(path.c_str(), real) != nullptr ? std::string(real) : path;
}

#endif

}  // namespace

std::string UnusableName(const std::string& path) {
  const std::size_t slash = LastSeparator(path);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (NamesStandardStream(path) || name.empty() || name == "." || name == "..") return {};
#if defined(_WIN32)
  if (name.back() == '.' || name.back() == ' ') return "Windows drops a dot or a space at the end of a file name";
  if (PathOf(name).native().size() > 255) return ErrorText(ENAMETOOLONG);
#else
  const std::string prefix = FolderPrefixOf(path);
  const std::string folder = prefix.empty() ? std::string(".") : prefix;
  const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  if (name.size() > static_cast<std::size_t>(longest > 0 ? longest : NAME_MAX)) return ErrorText(ENAMETOOLONG);
  if (path.size() >= PATH_MAX) return ErrorText(ENAMETOOLONG);
#endif
  return {};
}

bool SameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  if (NamesStreamOrDevice(a) || NamesStreamOrDevice(b)) return false;
  std::error_code error;
  if (fs::exists(PathOf(a), error) && fs::exists(PathOf(b), error)) return fs::equivalent(PathOf(a), PathOf(b), error);
  const fs::path first = fs::weakly_canonical(fs::absolute(PathOf(a), error), error);
  const fs::path second = fs::weakly_canonical(fs::absolute(PathOf(b), error), error);
#if defined(_WIN32)
  // Windows compares names without regard to case.
  const auto lower = [](std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
  };
  return lower(first.native()) == lower(second.native());
#else
  return first == second;
#endif
}

std::string NotARegularFile(const std::string& path) {
  const Status status = StatusOf(path);
  if (status.error != 0) return ErrorText(status.error);
  if (!status.exists) return ErrorText(ENOENT);
  return status.regular ? std::string() : "is not a regular file";
}

bool NamesStreamOrDevice(const std::string& path) {
  if (NamesStandardStream(path)) return true;
  const Status status = StatusOf(path);
  return status.exists && !status.regular;
}

PendingFile::PendingFile(std::string target) : target_(std::move(target)) {
  const Status status = StatusOf(target_);
  if (status.error != 0) {
    problem_ = ErrorText(status.error);  // a name that cannot be looked at cannot be written either
    return;
  }
  if (NamesStandardStream(target_) || (status.exists && !status.regular)) {
    descriptor_ = OpenDirectly(target_);
  } else {
    const std::string resolved = status.exists ? Resolved(target_) : target_;
    const StopSignalsHeld held;  // no stop between creating the file and naming it to the handler
    descriptor_ =
        CreateTemporary(temporary_, FolderPrefixOf(resolved) + kTemporaryStem, status.exists ? status.mode : 0);
    target_ = resolved;
    if (descriptor_ >= 0) signalSlot_ = RegisterTemporary(temporary_);
  }
  if (descriptor_ < 0) {
    problem_ = ErrorText(errno);
    temporary_.clear();
    return;
  }
  buffer_ = std::make_unique<DescriptorBuffer>(descriptor_);
  stream_.rdbuf(buffer_.get());
}

PendingFile::~PendingFile() {
  if (descriptor_ >= 0) {
    stream_.rdbuf(nullptr);
    buffer_.reset();
    CloseChecked(descriptor_);
  }
  if (!committed_ && !temporary_.empty()) Remove(temporary_);  // ours: created above
  UnregisterTemporary(signalSlot_);
}

std::string PendingFile::Close() {
  if (descriptor_ < 0) return problem_;
  stream_.flush();
  if (problem_.empty() && buffer_->Error() != 0) problem_ = ErrorText(buffer_->Error());
  if (problem_.empty() && !stream_) problem_ = "write error";
  stream_.rdbuf(nullptr);
  buffer_.reset();
  const int closeError = CloseChecked(descriptor_);
  descriptor_ = -1;
  if (problem_.empty() && closeError != 0) problem_ = ErrorText(closeError);
  return problem_;
}

std::string PendingFile::Commit() {
  if (std::string problem = Close(); !problem.empty()) return problem;
  if (committed_) return {};
  if (!temporary_.empty()) {
    if (std::string problem = Replace(temporary_, target_); !problem.empty()) {
      problem_ = problem;
      return problem_;
    }
  }
  UnregisterTemporary(signalSlot_);
  signalSlot_ = kNoSlot;
  committed_ = true;
  return {};
}

std::string WriteWholeFile(const std::string& path, std::string_view bytes) {
  PendingFile file(path);
  if (!file.OpenError().empty()) return file.OpenError();
  file.Stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file.Commit();
}

}  // namespace vellamir::platform
