// What descriptor_calls.h asks of Windows: its C runtime's descriptors.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>

#include "platform/descriptor_buffer.h"
#include "platform/descriptor_calls.h"

namespace vellamir::platform {

std::ptrdiff_t WriteSome(int descriptor, const char* bytes, std::size_t size) {
  // The C runtime takes at most an unsigned count a call.
  return ::_write(descriptor, bytes, static_cast<unsigned>(std::min<std::size_t>(size, 1U << 30)));
}

int CloseChecked(int descriptor) {
  if (::_close(descriptor) != 0) return errno;
  return 0;
}

bool IsOpen(int descriptor) { return ::_get_osfhandle(descriptor) != -1; }

int OpenNull(int descriptor) { return ::_open("NUL", descriptor == 0 ? _O_RDONLY : _O_WRONLY); }

void KeepBytesAsWritten(int descriptor) { ::_setmode(descriptor, _O_BINARY); }

bool IsTerminal(int descriptor) { return ::_isatty(descriptor) != 0; }

}  // namespace vellamir::platform
