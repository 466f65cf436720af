// How vellamir-batch learns whether its outputs arrived: standard output
// goes through a platform::DescriptorBuffer that keeps the system's reason
// for the first failed write, and files through platform::PendingFile. A
// zero exit status means every output is complete.
#pragma once

#include <ostream>
#include <stdexcept>
#include <string>

namespace vellamir::batch {

// Flushes `out` and tells what went wrong with it, in the system's words
// where known; empty when everything written so far has arrived.
std::string OutputFailure(std::ostream& out);

// Whether `out` failed because the reader of its pipe went away.
bool ReaderGone(const std::ostream& out);

// Thrown when an output fails part-way through a long job, so that it stops
// instead of computing on into a full disk.
class OutputFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws OutputFailed when `out` has failed; cheap enough for every row.
inline void ThrowIfFailed(const std::ostream& out) {
  if (!out) throw OutputFailed("write failed");
}

// "cannot write WHAT 'PATH': REASON", the one wording of a failed output.
std::string CannotWrite(const std::string& what, const std::string& path, const std::string& reason);

}  // namespace vellamir::batch
