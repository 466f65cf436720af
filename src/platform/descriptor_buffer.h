// A stream buffer over a file descriptor it does not own. After the first
// failed write every further write fails at once, and Error() keeps the
// system's error number of that first failure, so that a caller can say why
// an output did not arrive instead of only that it did not.
#pragma once

#include <streambuf>
#include <string>
#include <vector>

namespace vellamir::platform {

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
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int sync() override;

 private:
  bool WritePending();

  int descriptor_;
  int error_;
  std::vector<char> buffer_;
};

// Writes all of `bytes`, retrying after interruptions and short writes.
// Returns 0 or the system's error number.
int WriteAll(int descriptor, const char* bytes, std::size_t size);

// Closes a descriptor; 0 or the error number (an interrupted close counts
// as closed).
int CloseChecked(int descriptor);

// The system's text for an error number.
std::string ErrorText(int error);

}  // namespace vellamir::platform
