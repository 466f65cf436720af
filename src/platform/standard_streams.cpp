#include "platform/standard_streams.h"

#include <cerrno>

#include "platform/descriptor_buffer.h"
#include "platform/descriptor_calls.h"

namespace vellamir::platform {

int ClaimStandardDescriptors() {
  int outputError = 0;
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (IsOpen(descriptor)) continue;
    if (descriptor == 1) outputError = EBADF;
    OpenNull(descriptor);  // takes the lowest free number: this very one
  }
  KeepBytesAsWritten(1);  // the CSV's bytes as they are
  return outputError;
}

int StandardOutputDescriptor() { return 1; }

std::string CloseStandardOutput() {
  const int error = CloseChecked(1);
  return error == 0 ? std::string() : ErrorText(error);
}

bool StandardErrorIsTerminal() { return IsTerminal(2); }

bool StandardOutputIsFile(const std::string& path) { return DescriptorIsFile(1, path); }

}  // namespace vellamir::platform
