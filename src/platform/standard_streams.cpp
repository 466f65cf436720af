#include "platform/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/descriptor_buffer.h"

namespace vellamir::platform {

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

int StandardOutputDescriptor() { return STDOUT_FILENO; }

std::string CloseStandardOutput() {
  const int error = CloseChecked(STDOUT_FILENO);
  return error == 0 ? std::string() : ErrorText(error);
}

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace vellamir::platform
