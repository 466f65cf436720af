#include "checked_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace vellamir::batch {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

std::string Reason(int error) { return std::strerror(error); }

// Writes all of `bytes`, retrying after interruptions and short writes.
// Returns 0 or the error number.
int WriteAll(int descriptor, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(descriptor, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

// Closes a descriptor; 0 or the error number (EINTR counts as closed).
int CloseChecked(int descriptor) {
  if (::close(descriptor) != 0 && errno != EINTR) return errno;
  return 0;
}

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

// Names of standard streams and devices, such as /dev/stdout or
// /proc/self/fd/1: never files of the user's to be replaced.
bool NamesAStreamOrDevice(const std::string& path) { return path.starts_with("/dev/") || path.starts_with("/proc/"); }

}  // namespace

DescriptorBuffer::DescriptorBuffer(int descriptor, int error) : descriptor_(descriptor), error_(error) {
  if (error_ == 0) {
    buffer_.resize(kBufferSize);
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }
}

DescriptorBuffer::~DescriptorBuffer() { WritePending(); }

bool DescriptorBuffer::WritePending() {
  if (error_ != 0) return false;
  const auto pending = static_cast<std::size_t>(pptr() - pbase());
  if (pending == 0) return true;
  error_ = WriteAll(descriptor_, pbase(), pending);
  if (error_ != 0) {
    setp(nullptr, nullptr);  // every later write fails at once
    return false;
  }
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return true;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
  if (!WritePending()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int DescriptorBuffer::sync() { return WritePending() ? 0 : -1; }

std::string OutputFailure(std::ostream& out) {
  out.flush();
  if (out) return {};
  if (const auto* buffer = dynamic_cast<const DescriptorBuffer*>(out.rdbuf()); buffer && buffer->Error() != 0) {
    return Reason(buffer->Error());
  }
  return "write error";
}

std::string WriteWholeFile(const std::string& path, std::string_view bytes) {
  PendingFile file(path);
  if (!file.OpenError().empty()) return file.OpenError();
  file.Stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file.Commit();
}

PendingFile::PendingFile(std::string target) : target_(std::move(target)) {
  struct stat status {};
  const bool exists = ::stat(target_.c_str(), &status) == 0;
  if (!exists && errno != ENOENT) {
    openError_ = Reason(errno);  // a name that cannot be looked at cannot be written either
    return;
  }
  if (NamesAStreamOrDevice(target_) || (exists && !S_ISREG(status.st_mode))) {
    descriptor_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
  } else {
    // Through a symbolic link the file it names is replaced, not the link.
    std::string resolved = target_;
    if (char real[PATH_MAX]; exists && ::realpath(target_.c_str(), real) != nullptr) resolved = real;
    temporary_ = DirectoryOf(resolved) + "/." + FileNameOf(resolved) + ".XXXXXX";
    descriptor_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
    if (descriptor_ >= 0 && ::fchmod(descriptor_, exists ? status.st_mode & 07777 : NewFileMode()) != 0) {
      openError_ = Reason(errno);
    }
    target_ = resolved;
  }
  if (descriptor_ < 0) {
    openError_ = Reason(errno);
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
  if (!openError_.empty()) return openError_;
  if (descriptor_ < 0) return "already closed";
  std::string problem = OutputFailure(stream_);
  stream_.rdbuf(nullptr);
  buffer_.reset();
  const int closeError = CloseChecked(descriptor_);
  descriptor_ = -1;
  if (problem.empty() && closeError != 0) problem = Reason(closeError);
  return problem;
}

std::string PendingFile::Commit() {
  if (descriptor_ >= 0) {
    if (std::string problem = Close(); !problem.empty()) return problem;
  }
  if (!temporary_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0) return Reason(errno);
  committed_ = true;
  return {};
}

int ClaimStandardDescriptors() {
  int outputError = 0;
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    if (descriptor == 1) outputError = EBADF;
    // open() takes the lowest free number: this very one.
    ::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
  }
  return outputError;
}

std::string CloseStandardOutput() {
  const int error = CloseChecked(STDOUT_FILENO);
  return error == 0 ? std::string() : Reason(error);
}

}  // namespace vellamir::batch
