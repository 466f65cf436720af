#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "numeric/byte_words.h"

namespace vellamir {

// Rows of per-site flags as bits, 64 sites a word with the first site in
// bit 0, so that a pass can walk the set sites with a count of trailing
// zeros instead of a test per site.
inline constexpr std::size_t kSitesPerWord = 64;

// The words needed for `sites` sites.
constexpr std::size_t WordsFor(std::size_t sites) { return (sites + kSitesPerWord - 1) / kSitesPerWord; }

// The word with bits [0, count) set; count is at most 64.
constexpr std::uint64_t LowBits(std::size_t count) {
  return count >= kSitesPerWord ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

// Of the word that starts at site `wordStart`, the bits of the sites in [from, to).
constexpr std::uint64_t BitsBetween(std::size_t wordStart, std::size_t from, std::size_t to) {
  const auto offset = [wordStart](std::size_t site) {
    if (site <= wordStart) return std::size_t{0};
    return site - wordStart < kSitesPerWord ? site - wordStart : kSitesPerWord;
  };
  return LowBits(offset(to)) & ~LowBits(offset(from));
}

// The low bit of each byte of `word` gathered into the low eight bits (bit k
// from byte k); the other bits of the bytes must be 0. One multiplication
// does it: byte k's bit lands on bit 56 + k, and no two partial products
// overlap, so nothing carries.
constexpr std::uint64_t GatherByteBits(std::uint64_t word) { return (word * 0x0102040810204080ULL) >> 56U; }

// Eight flags, each byte 0 or 1, as the low eight bits of a word (bit k is byte k).
inline std::uint64_t PackEightFlags(const std::uint8_t* flags) { return GatherByteBits(LoadEightBytes(flags)); }

// 64 flags, each byte 0 or 1, as one word.
inline std::uint64_t PackFlags(const std::uint8_t* flags) {
  std::uint64_t bits = 0;
  for (std::size_t eight = 0; eight < kSitesPerWord / 8; ++eight) {
    bits |= PackEightFlags(flags + 8 * eight) << (8 * eight);
  }
  return bits;
}

}  // namespace vellamir
