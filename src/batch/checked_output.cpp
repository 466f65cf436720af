/*
 * Turns a stream's state into an answer for the caller, looking past the stream to its buffer,
 * since a DescriptorBuffer keeps the system's error number.
 */
#include "batch/checked_output.h"

#include <cerrno>

#include "platform/descriptor_buffer.h"

namespace vellamir::batch {

std::string OutputFailure(std::ostream& out) {
  // Without this flush, bytes still waiting in the buffer would count as arrived.
  out.flush();
  if (out) return {};
  if (const auto* buffer = dynamic_cast<const platform::DescriptorBuffer*>(out.rdbuf());
      buffer && buffer->Error() != 0) {
    return platform::ErrorText(buffer->Error());
  }
  return "write error";
}

bool ReaderGone(const std::ostream& out) {
  const auto* buffer = dynamic_cast<const platform::DescriptorBuffer*>(out.rdbuf());
  return buffer != nullptr && buffer->Error() == EPIPE;
}

std::string CannotWrite(const std::string& what, const std::string& path, const std::string& reason) {
  return "cannot write " + what + " '" + path + "': " + reason;
}

}  // namespace vellamir::batch
