// What descriptor_calls.h asks of a POSIX system.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/descriptor_buffer.h"
#include "platform/descriptor_calls.h"

namespace vellamir::platform {

std::ptrdiff_t WriteSome(int descriptor, const char* bytes, std::size_t size) {
  return ::write(descriptor, bytes, size);
}

int CloseChecked(int descriptor) {
  // After EINTR the descriptor is closed all the same (Linux), and closing
  // it again could close another thread's.
  if (::close(descriptor) != 0 && errno != EINTR) return errno;
  return 0;
}

bool IsOpen(int descriptor) { return ::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF; }

int OpenNull(int descriptor) { return ::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY); }

void KeepBytesAsWritten(int) {}

bool IsTerminal(int descriptor) { return ::isatty(descriptor) == 1; }

bool DescriptorIsFile(int descriptor, const std::string& path) {
  struct stat open {};
  struct stat named {};
  if (::fstat(descriptor, &open) != 0 || ::stat(path.c_str(), &named) != 0) return false;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace vellamir::platform
