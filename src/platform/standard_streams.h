// The process's standard streams as the batch runner needs them: claimed at
// start, so that no file opened later takes the number of a closed one, and
// standard output closed at the end, where a deferred write error can still
// show.
#pragma once

#include <string>

namespace vellamir::platform {

// Makes sure that descriptors 0, 1 and 2 are open. Returns the error number
// for standard output when it was closed, else 0.
int ClaimStandardDescriptors();

// The descriptor of standard output.
int StandardOutputDescriptor();

// Closes standard output; the system's reason or an empty string.
std::string CloseStandardOutput();

// Whether standard error is a terminal (for a progress line).
bool StandardErrorIsTerminal();

// Whether standard output is the very file `path` names (as `>> file`
// makes it), so that writing there would overwrite what is read from it.
bool StandardOutputIsFile(const std::string& path);

}  // namespace vellamir::platform
