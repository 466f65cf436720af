#include "platform/pending_file.h"

#include <cerrno>
#include <filesystem>

#include "platform/descriptor_buffer.h"
#include "platform/file_calls.h"
#include "platform/signal_cleanup.h"
#include "platform/system.h"

namespace vellamir::platform {

namespace {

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
  return FolderPrefixWithoutSeparator(path);
}

// A temporary's name is short whatever the target's, so that a target
// whose name is as long as the folder allows still gets one.
constexpr char kTemporaryStem[] = ".vellamir";

bool NamesStandardStream(const std::string& path) {
  return NamesSystemDevice(path) || path.starts_with("/dev/") || path.starts_with("/proc/");
}

}  // namespace

std::string UnusableName(const std::string& path) {
  const std::size_t slash = LastSeparator(path);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (NamesStandardStream(path) || name.empty() || name == "." || name == "..") return {};
  const std::string prefix = FolderPrefixOf(path);
  return SystemNameProblem(path, prefix.empty() ? std::string(".") : prefix, name);
}

bool SameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  if (NamesStreamOrDevice(a) || NamesStreamOrDevice(b)) return false;
  std::error_code error;
  if (fs::exists(PathOf(a), error) && fs::exists(PathOf(b), error)) return fs::equivalent(PathOf(a), PathOf(b), error);
  const fs::path first = fs::weakly_canonical(fs::absolute(PathOf(a), error), error);
  const fs::path second = fs::weakly_canonical(fs::absolute(PathOf(b), error), error);
  return SameNames(first, second);
}

std::string NotARegularFile(const std::string& path) {
  const FileStatus status = StatusOf(path);
  if (status.error != 0) return ErrorText(status.error);
  if (!status.exists) return ErrorText(ENOENT);
  return status.regular ? std::string() : "is not a regular file";
}

bool NamesStreamOrDevice(const std::string& path) {
  if (NamesStandardStream(path)) return true;
  const FileStatus status = StatusOf(path);
  return status.exists && !status.regular;
}

namespace {

// The lock file of `path`: in its folder, named by an FNV-1a hash of its
// name, so that any name the folder allows has one.
std::string LockPathOf(const std::string& path) {
  const std::size_t slash = LastSeparator(path);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
  constexpr char kHex[] = "0123456789abcdef";
  std::string suffix;
  for (int shift = 60; shift >= 0; shift -= 4) suffix += kHex[(hash >> shift) & 0xF];
  return FolderPrefixOf(path) + ".vellamir-lock-" + suffix;
}

}  // namespace

FileLock::FileLock(const std::string& path, Use use) {
  const FileStatus status = StatusOf(path);
  path_ = LockPathOf(status.exists ? Resolved(path) : LinkEnd(path));
  const StopSignalsHeld held;  // no stop between making the lock file and naming it to the handler
  handle_ = TakeLock(path_, use == Use::kWriting, busy_);
  // A writer's lock file goes with its temporaries when a signal stops the
  // process; a reader's may be shared, and stays for the others.
  if (handle_ != kNoLock && use == Use::kWriting) signalSlot_ = RegisterTemporary(path_);
}

FileLock::~FileLock() {
  UnregisterTemporary(signalSlot_);
  if (handle_ != kNoLock) GiveBackLock(handle_, path_);
}

PendingFile::PendingFile(std::string target) : target_(std::move(target)) {
  const FileStatus status = StatusOf(target_);
  if (status.error != 0) {
    problem_ = ErrorText(status.error);  // a name that cannot be looked at cannot be written either
    return;
  }
  if (status.exists && status.regular && !MayWrite(target_)) {
    problem_ = ErrorText(EACCES);  // not replaced where it could not be written either
    return;
  }
  if (NamesStandardStream(target_) || (status.exists && !status.regular)) {
    descriptor_ = OpenDirectly(target_);
  } else {
    // Through a link the file it names is written, also one not there yet.
    const std::string resolved = status.exists ? Resolved(target_) : LinkEnd(target_);
    lock_ = std::make_unique<FileLock>(resolved, FileLock::Use::kWriting);
    if (lock_->Busy()) {
      problem_ = "another process is writing it";
      return;
    }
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
  try {
    buffer_ = std::make_unique<DescriptorBuffer>(descriptor_);
  } catch (...) {
    // No destructor runs for an object whose constructor throws: the file
    // made above goes here, or it would outlive the process.
    CloseChecked(descriptor_);
    if (!temporary_.empty()) Remove(temporary_);
    UnregisterTemporary(signalSlot_);
    throw;
  }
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
  // A temporary is made durable before it replaces anything, so that a
  // power loss after the rename cannot bring back an empty file.
  if (problem_.empty() && !temporary_.empty()) {
    if (const int error = SyncToDisk(descriptor_); error != 0) problem_ = ErrorText(error);
  }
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
    SyncFolderOf(FolderPrefixOf(target_));
  }
  UnregisterTemporary(signalSlot_);
  signalSlot_ = kNoSlot;
  committed_ = true;
  return {};
}

std::string PendingFile::SetAside() {
  if (temporary_.empty() || !StatusOf(target_).regular) return {};
  const std::string aside = temporary_ + "-old";
  if (std::string problem = Replace(target_, aside); !problem.empty()) return problem;
  aside_ = aside;
  return {};
}

void PendingFile::Restore() {
  if (temporary_.empty()) return;
  if (!aside_.empty()) {
    Replace(aside_, target_);  // the earlier file back, over the new one if it came
    aside_.clear();
  } else if (committed_) {
    Remove(target_);  // there was none before
  }
}

void PendingFile::DropAside() {
  if (!aside_.empty()) Remove(aside_);
  aside_.clear();
}

std::string WriteWholeFile(const std::string& path, std::string_view bytes) {
  PendingFile file(path);
  if (!file.OpenError().empty()) return file.OpenError();
  file.Stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file.Commit();
}

}  // namespace vellamir::platform
