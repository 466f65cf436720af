// The one place through which vellamir-batch writes its outputs and learns
// whether they arrived: standard output through a buffer over its file
// descriptor that keeps the system's reason for the first failed write, and
// files (snapshot, metadata) written whole, through a temporary file and a
// rename where that is safe. A zero exit status means every output is
// complete.
#pragma once

#include <memory>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace vellamir::batch {

// A stream buffer over a file descriptor it does not own. After the first
// failed write every further write fails at once, and Error() keeps the
// system's error number of that first failure.
class DescriptorBuffer final : public std::streambuf {
 public:
  // `error` != 0 marks the descriptor as failed from the start (for example
  // a standard output that was closed when the program started).
  explicit DescriptorBuffer(int descriptor, int error = 0);
  ~DescriptorBuffer() override;
  DescriptorBuffer(const DescriptorBuffer&) = delete;
  DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool WritePending();

  int descriptor_;
  int error_;
  std::vector<char> buffer_;
};

// Flushes `out` and tells what went wrong with it, in the system's words
// where known; empty when everything written so far has arrived.
std::string OutputFailure(std::ostream& out);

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

// Writes `bytes` as the whole content of `path`. A regular file, or a name
// that does not exist yet, is written to a temporary file beside it that
// replaces it by a rename once complete, so that a failure leaves an earlier
// file of that name as it was and no partial file. Anything else (a device,
// a pipe, /dev/stdout) is written directly and never removed or replaced.
// Returns an empty string on success, else the system's reason.
std::string WriteWholeFile(const std::string& path, std::string_view bytes);

// A file written under a temporary name beside its target and put in place
// by Commit() only when complete; until then, and if anything fails, the
// target is untouched and the temporary file is removed (a process killed
// outright leaves it behind, hidden, but never anything under the target's
// name). A target that is not a regular file is written directly.
class PendingFile {
 public:
  explicit PendingFile(std::string target);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Empty when the file could be created, else the system's reason.
  const std::string& OpenError() const { return openError_; }
  std::ostream& Stream() { return stream_; }
  // Where the bytes are until Commit(): read them there before it.
  const std::string& WrittenPath() const { return temporary_.empty() ? target_ : temporary_; }

  // Flushes and closes the file; empty or the system's reason.
  std::string Close();
  // Renames the closed file over the target; empty or the system's reason.
  std::string Commit();

 private:
  std::string target_;
  std::string temporary_;  // empty when writing the target directly
  std::string openError_;
  int descriptor_ = -1;
  std::unique_ptr<DescriptorBuffer> buffer_;
  std::ostream stream_{nullptr};
  bool committed_ = false;
};

// Makes sure that descriptors 0, 1 and 2 are open, so that no file the
// program opens later takes the place of a closed standard stream. Returns
// the error number for standard output when it was closed, else 0.
int ClaimStandardDescriptors();

// Closes standard output at the end, where a deferred write error can still
// show; returns the system's reason or an empty string.
std::string CloseStandardOutput();

}  // namespace vellamir::batch
