/*
 * Collects output in a 64 KiB buffer and hands it to the descriptor when the buffer fills, on a
 * flush, before a large block or at destruction. Output leaves through WriteAll, whose first error
 * stays in error_ and makes later writes fail without touching the descriptor again.
 */
#include "platform/descriptor_buffer.h"

#include <cerrno>
#include <cstring>

#include "platform/descriptor_calls.h"

namespace vellamir::platform {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

int WriteAll(int descriptor, const char* bytes, std::size_t size) {
  while (size > 0) {
    const std::ptrdiff_t written = WriteSome(descriptor, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

std::string ErrorText(int error) { return std::strerror(error); }

DescriptorBuffer::DescriptorBuffer(int descriptor, int error) : descriptor_(descriptor), error_(error) {
  // A descriptor that failed from the start gets no put area, so even the first character reaches
  // overflow and fails there.
  if (error_ == 0) {
    buffer_.resize(kBufferSize);
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }
}

// A failure here can no longer be reported, so flush and check Error() before destruction.
DescriptorBuffer::~DescriptorBuffer() { WritePending(); }

bool DescriptorBuffer::WritePending() {
  if (error_ != 0) return false;
  const auto pending = static_cast<std::size_t>(pptr() - pbase());
  if (pending == 0) return true;
  error_ = WriteAll(descriptor_, pbase(), pending);
  if (error_ != 0) {
    setp(nullptr, nullptr);  // every later write fails at once
    return false;
  }
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return true;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
  if (!WritePending()) return traits_type::eof();
  // Called with eof this is only a flush, and success must be a value other than eof.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize DescriptorBuffer::xsputn(const char* bytes, std::streamsize count) {
  // Large blocks go straight to the descriptor instead of through the buffer.
  if (error_ != 0) return 0;
  if (count < static_cast<std::streamsize>(buffer_.size()) / 2) return std::streambuf::xsputn(bytes, count);
  // Bytes already buffered go first, or the output would be out of order.
  if (!WritePending()) return 0;
  error_ = WriteAll(descriptor_, bytes, static_cast<std::size_t>(count));
  if (error_ != 0) {
    setp(nullptr, nullptr);
    return 0;
  }
  return count;
}

int DescriptorBuffer::sync() { return WritePending() ? 0 : -1; }

}  // namespace vellamir::platform
