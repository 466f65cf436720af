// What the descriptors and standard streams ask of the system, in one
// implementation per system (platform/posix/descriptors.cpp,
// platform/windows/descriptors.cpp). WriteAll, CloseChecked and ErrorText,
// declared in descriptor_buffer.h, are there too.
#pragma once

namespace vellamir::platform {

bool IsOpen(int descriptor);
// Opens the null device on the lowest free descriptor, for reading when
// `descriptor` is 0, else for writing.
int OpenNull(int descriptor);
// Makes the bytes written to `descriptor` arrive as they are (Windows would
// turn line endings into CR LF).
void KeepBytesAsWritten(int descriptor);
bool IsTerminal(int descriptor);

}  // namespace vellamir::platform
