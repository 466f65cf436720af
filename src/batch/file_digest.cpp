/*
 * Hashes bytes with 64-bit FNV-1a while counting bytes and newlines. The stream buffer offers data
 * to its target first and digests just the part that was accepted, so a short write leaves the
 * digest equal to what was passed on.
 */
#include "batch/file_digest.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/system.h"

namespace vellamir::batch {

DigestAccumulator::DigestAccumulator(std::string_view identity) {
  Add(identity);
  // Only the counts restart; hash_ stays seeded with the identity.
  bytes_ = 0;
  lines_ = 0;
}

void DigestAccumulator::Add(std::string_view bytes) {
  for (const char byte : bytes) {
    // The cast stops a byte of 0x80 or more from being sign-extended where char is signed.
    hash_ = (hash_ ^ static_cast<unsigned char>(byte)) * 0x100000001B3ULL;
    lines_ += byte == '\n' ? 1 : 0;
  }
  bytes_ += bytes.size();
}

FileDigest DigestAccumulator::Digest() const {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash_));
  return {bytes_, lines_, hex};
}

DigestingBuffer::int_type DigestingBuffer::overflow(int_type c) {
  // An eof argument carries no character: succeed without forwarding or digesting.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  if (traits_type::eq_int_type(target_.sputc(traits_type::to_char_type(c)), traits_type::eof())) {
    return traits_type::eof();
  }
  const char byte = traits_type::to_char_type(c);
  digest_.Add({&byte, 1});
  return c;
}

std::streamsize DigestingBuffer::xsputn(const char* bytes, std::streamsize count) {
  const std::streamsize taken = target_.sputn(bytes, count);
  if (taken > 0) digest_.Add({bytes, static_cast<std::size_t>(taken)});
  return taken;
}

}  // namespace vellamir::batch
