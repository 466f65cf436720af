#include "platform/pending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace vellamir::platform {

namespace {

// The permission bits a newly created file gets under the process's umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool NamesStandardStream(const std::string& path) { return path.starts_with("/dev/") || path.starts_with("/proc/"); }

}  // namespace

bool NamesStreamOrDevice(const std::string& path) {
  if (NamesStandardStream(path)) return true;
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

PendingFile::PendingFile(std::string target) : target_(std::move(target)) {
  struct stat status {};
  const bool exists = ::stat(target_.c_str(), &status) == 0;
  if (!exists && errno != ENOENT) {
    problem_ = ErrorText(errno);  // a name that cannot be looked at cannot be written either
    return;
  }
  if (NamesStandardStream(target_) || (exists && !S_ISREG(status.st_mode))) {
    descriptor_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
  } else {
    std::string resolved = target_;
    if (char real[PATH_MAX]; exists && ::realpath(target_.c_str(), real) != nullptr) resolved = real;
    temporary_ = DirectoryOf(resolved) + "/." + FileNameOf(resolved) + ".XXXXXX";
    descriptor_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
    if (descriptor_ >= 0 && ::fchmod(descriptor_, exists ? status.st_mode & 07777 : NewFileMode()) != 0) {
      problem_ = ErrorText(errno);
    }
    target_ = resolved;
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
    ::close(descriptor_);
  }
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());  // ours: created above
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
  if (!temporary_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
    problem_ = ErrorText(errno);
    return problem_;
  }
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
