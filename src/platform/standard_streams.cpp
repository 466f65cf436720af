#include "platform/standard_streams.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>

#include "platform/descriptor_buffer.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace vellamir::platform {

namespace {

bool IsOpen(int descriptor) {
#if defined(_WIN32)
  return ::_get_osfhandle(descriptor) != -1;
#else
  return ::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF;
#endif
}

int OpenNull(int descriptor) {
#if defined(_WIN32)
  return ::_open("NUL", descriptor == 0 ? _O_RDONLY : _O_WRONLY);
#else
  return ::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
#endif
}

}  // namespace

int ClaimStandardDescriptors() {
  int outputError = 0;
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (IsOpen(descriptor)) continue;
    if (descriptor == 1) outputError = EBADF;
    OpenNull(descriptor);  // takes the lowest free number: this very one
  }
#if defined(_WIN32)
  // The CSV's bytes as they are: no line ending is turned into CR LF.
  ::_setmode(1, _O_BINARY);
#endif
  return outputError;
}

int StandardOutputDescriptor() { return 1; }

std::string CloseStandardOutput() {
  const int error = CloseChecked(1);
  return error == 0 ? std::string() : ErrorText(error);
}

bool StandardErrorIsTerminal() {
#if defined(_WIN32)
  return ::_isatty(2) != 0;
#else
  return ::isatty(2) == 1;
#endif
}

}  // namespace vellamir::platform
