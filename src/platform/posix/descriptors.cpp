// What descriptor_calls.h asks of a POSIX system.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/descriptor_buffer.h"
#include "platform/descriptor_calls.h"

namespace vellamir::platform {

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

}  // namespace vellamir::platform
