// Bytes read eight at a time, the same on either byte order: the word a
// run of eight bytes makes, and the length two runs of bytes share, found
// from the words' difference.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vellamir {

// Eight bytes as a word with byte k of memory in bits 8k to 8k + 7, on
// either byte order.
inline std::uint64_t LoadEightBytes(const std::uint8_t* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::big) {
    std::uint64_t swapped = 0;
    for (int byte = 0; byte < 8; ++byte) swapped |= ((word >> (8 * byte)) & 0xFFU) << (8 * (7 - byte));
    word = swapped;
  }
  return word;
}

// How many bytes from the start a and b have in common, at most `limit`:
// eight bytes at a time while eight are there, the first that differs found
// from the trailing zeros of the words' difference, then byte by byte.
// Always inlined: its callers run it a few times a row or a match, and a
// call would cost as much as its work.
[[gnu::always_inline]] inline std::size_t CommonPrefix(const std::uint8_t* a, const std::uint8_t* b,
                                                       std::size_t limit) {
  std::size_t length = 0;
  for (; length + 8 <= limit; length += 8) {
    const std::uint64_t difference = LoadEightBytes(a + length) ^ LoadEightBytes(b + length);
    if (difference != 0) return length + static_cast<std::size_t>(std::countr_zero(difference) / 8);
  }
  while (length < limit && a[length] == b[length]) ++length;
  return length;
}

}  // namespace vellamir
