// What the descriptors and standard streams ask of the system, in one
// implementation per system (platform/posix/descriptors.cpp,
// platform/windows/descriptors.cpp). CloseChecked, declared in
// descriptor_buffer.h, is there too.
#pragma once

#include <cstddef>
#include <string>

namespace vellamir::platform {

// One write of at most `size` bytes: the count written, or -1 with errno.
std::ptrdiff_t WriteSome(int descriptor, const char* bytes, std::size_t size);

bool IsOpen(int descriptor);
// Opens the null device on the lowest free descriptor, for reading when
// `descriptor` is 0, else for writing.
int OpenNull(int descriptor);
// Makes the bytes written to `descriptor` arrive as they are (Windows would
// turn line endings into CR LF).
void KeepBytesAsWritten(int descriptor);
bool IsTerminal(int descriptor);
// Whether `descriptor` is open on the very file `path` names (the same
// file on the same device, however it is named).
bool DescriptorIsFile(int descriptor, const std::string& path);

}  // namespace vellamir::platform
