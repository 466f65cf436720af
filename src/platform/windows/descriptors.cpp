// What descriptor_calls.h asks of Windows: its C runtime's descriptors.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "platform/descriptor_buffer.h"
#include "platform/descriptor_calls.h"
#include "platform/system.h"

namespace vellamir::platform {

std::ptrdiff_t WriteSome(int descriptor, const char* bytes, std::size_t size) {
  // The C runtime takes at most an unsigned count a call.
  return ::_write(descriptor, bytes, static_cast<unsigned>(std::min<std::size_t>(size, 1U << 30)));
}

// Hands back the errno value itself, so 0 means closed and the caller need not read errno.
int CloseChecked(int descriptor) {
  if (::_close(descriptor) != 0) return errno;
  return 0;
}

bool IsOpen(int descriptor) { return ::_get_osfhandle(descriptor) != -1; }

// Standard input gets a device to read from, any other descriptor one to write to.
int OpenNull(int descriptor) { return ::_open("NUL", descriptor == 0 ? _O_RDONLY : _O_WRONLY); }

// In text mode the C runtime would write each "\n" as "\r\n".
void KeepBytesAsWritten(int descriptor) { ::_setmode(descriptor, _O_BINARY); }

bool IsTerminal(int descriptor) { return ::_isatty(descriptor) != 0; }

// Compares the identity of the files and not their names, so another spelling of the path or a
// hard link to the same file matches too.
bool DescriptorIsFile(int descriptor, const std::string& path) {
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
  BY_HANDLE_FILE_INFORMATION open{};
  if (handle == INVALID_HANDLE_VALUE || ::GetFileInformationByHandle(handle, &open) == 0) return false;
  // Access 0 is enough to query a file's information without asking to read or write it, and the
  // backup flag lets a folder be opened as well.
  const HANDLE named = ::CreateFileW(PathOf(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = ::GetFileInformationByHandle(named, &info) != 0;
  ::CloseHandle(named);
  return known && open.dwVolumeSerialNumber == info.dwVolumeSerialNumber &&
         open.nFileIndexHigh == info.nFileIndexHigh && open.nFileIndexLow == info.nFileIndexLow;
}

}  // namespace vellamir::platform
