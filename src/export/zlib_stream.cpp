/*
 * Compresses bytes into a zlib stream as they arrive. Add updates the checksum sums, appends to
 * window_ and runs Step while enough bytes lie ahead; Step writes a literal or a length and
 * distance through Huffman and Bits into out_. Positions count from the start of the data, and
 * base_ turns them into window_ indices as Drop discards old bytes. Finish must follow the last
 * Add; out_ never holds the checksum, which Trailer gives separately.
 */
#include "export/zlib_stream.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "numeric/byte_words.h"

namespace vellamir::exporting {

namespace {

// Lengths and distances: the first value of each code, and its extra bits.
constexpr std::array<std::uint16_t, 30> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11,  13,
                                                       15, 17, 19, 23,  27,  31,  35,  43,  51,  59,
                                                       67, 83, 99, 115, 131, 163, 195, 227, 258, 259};
// One entry fewer than kLengthBase, whose last value, 259, only stops the code search in Step:
// length 258 ends at code 28, with no extra bits.
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 31> kDistanceBase = {
    1,   2,   3,   4,   5,    7,    9,    13,   17,   25,   33,   49,    65,    97,    129,  193,
    257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32768};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr std::uint32_t kAdlerModulus = 65521;
// The most bytes whose sums fit 32 bits before they must be reduced.
constexpr std::uint32_t kAdlerRun = 5552;
// Bytes kept before the window once it has moved on, so that dropping them
// is rare.
constexpr std::uint32_t kSlack = 1 << 20;

// Huffman codes go out highest bit first, while Bits fills bytes from the lowest, so they are
// turned round beforehand: 1 in 7 bits becomes 64.
std::uint32_t Reversed(std::uint32_t code, int bits) {
  std::uint32_t reversed = 0;
  for (int i = 0; i < bits; ++i, code >>= 1) reversed = (reversed << 1) | (code & 1U);
  return reversed;
}

}  // namespace

ZlibStream::ZlibStream(std::uint32_t totalBytes)
    : total_(totalBytes), chains_(kHashes * 2 * kChainHalf), chainLengths_(kHashes, 0), out_(StreamHeader()) {
  Bits(1, 1);  // the last block
  Bits(1, 2);  // fixed Huffman codes
}

// Deflate with a 32 KiB window.
std::string ZlibStream::StreamHeader() { return std::string{static_cast<char>(0x78), static_cast<char>(0x5e)}; }

std::string ZlibStream::StoredBlockHeader(std::uint32_t length, bool last) {
  const std::uint32_t inverted = ~length;
  return {static_cast<char>(last ? 1 : 0), static_cast<char>(length & 0xFF), static_cast<char>((length >> 8) & 0xFF),
          static_cast<char>(inverted & 0xFF), static_cast<char>((inverted >> 8) & 0xFF)};
}

std::uint64_t ZlibStream::StoredLength(std::uint32_t totalBytes) {
  // Rounded up, in 64 bits so that the sum cannot wrap: 32768 bytes take two blocks, 2 + 32768 +
  // 10 + 4 = 32784 in all.
  const std::uint64_t blocks = (static_cast<std::uint64_t>(totalBytes) + kStoredBlock - 1) / kStoredBlock;
  return 2 + static_cast<std::uint64_t>(totalBytes) + blocks * 5 + 4;
}

std::uint32_t ZlibStream::Hash(std::uint32_t position) const {
  std::uint32_t hash = At(position) + (static_cast<std::uint32_t>(At(position + 1)) << 8) +
                       (static_cast<std::uint32_t>(At(position + 2)) << 16);
  hash ^= hash << 3;
  hash += hash >> 5;
  hash ^= hash << 4;
  hash += hash >> 17;
  hash ^= hash << 25;
  hash += hash >> 6;
  return hash & (kHashes - 1);
}

std::uint32_t ZlibStream::MatchLength(std::uint32_t earlier, std::uint32_t position) const {
  // `earlier` must not lie before base_. The two runs may overlap: among equal bytes a match at
  // distance 1 can still be 258 long.
  const std::uint32_t limit = std::min(kLongestMatch, total_ - position);
  const std::uint8_t* a = window_.data() + (earlier - base_);
  const std::uint8_t* b = window_.data() + (position - base_);
  return static_cast<std::uint32_t>(CommonPrefix(a, b, limit));
}

void ZlibStream::Bits(std::uint32_t code, int count) {
  // At most 7 bits wait between calls and at most 13 are added, so 32 bits suffice. `code` must
  // fit in `count` bits, or it would spoil the bits after it.
  bitBuffer_ |= code << bitCount_;
  bitCount_ += count;
  while (bitCount_ >= 8) {
    out_.push_back(static_cast<char>(bitBuffer_ & 0xFFU));
    bitBuffer_ >>= 8;
    bitCount_ -= 8;
  }
}

void ZlibStream::Huffman(std::uint32_t symbol) {
  if (symbol <= 143) {
    Bits(Reversed(0x30 + symbol, 8), 8);
  } else if (symbol <= 255) {
    Bits(Reversed(0x190 + symbol - 144, 9), 9);
  } else if (symbol <= 279) {
    Bits(Reversed(symbol - 256, 7), 7);
  } else {
    Bits(Reversed(0xc0 + symbol - 280, 8), 8);
  }
}

// Needs next_ + 3 < total_, because the hash at i + 1 reads byte i + 3.
void ZlibStream::Step() {
  const std::uint32_t i = next_;
  const std::uint32_t hash = Hash(i);
  std::uint32_t* chain = chains_.data() + hash * 2 * kChainHalf;
  std::uint8_t& length = chainLengths_[hash];
  // A match of 3 already counts, and among equal lengths the later chain entry, which is nearer,
  // wins.
  std::uint32_t best = 3;
  std::uint32_t bestAt = 0;
  bool found = false;
  for (std::uint32_t j = 0; j < length; ++j) {
    // Chains may still hold positions that Drop has discarded; this test also keeps those from
    // being read.
    if (chain[j] + kWindow > i) {  // within the window
      const std::uint32_t match = MatchLength(chain[j], i);
      if (match >= best) {
        best = match;
        bestAt = chain[j];
        found = true;
      }
    }
  }
  // A full chain keeps its more recent half.
  if (length == 2 * kChainHalf) {
    std::copy(chain + kChainHalf, chain + 2 * kChainHalf, chain);
    length = kChainHalf;
  }
  // Stored only after the search, so i cannot match itself. Positions inside a match are skipped
  // by next_ and never enter a chain.
  chain[length++] = i;

  if (found) {
    // A longer match one byte on is worth a literal here.
    const std::uint32_t nextHash = Hash(i + 1);
    const std::uint32_t* nextChain = chains_.data() + nextHash * 2 * kChainHalf;
    for (std::uint32_t j = 0; j < chainLengths_[nextHash]; ++j) {
      if (nextChain[j] + kWindow - 1 > i && MatchLength(nextChain[j], i + 1) > best) {
        found = false;
        break;
      }
    }
  }

  if (found) {
    // Length 12 at distance 8: code 8 (base 11) gives symbol 265 and extra bit 1, then distance
    // code 5 (base 7) and extra bit 1.
    const std::uint32_t distance = i - bestAt;
    std::size_t code = 0;
    while (best > kLengthBase[code + 1] - 1U) ++code;
    Huffman(static_cast<std::uint32_t>(code + 257));
    if (kLengthExtra[code] != 0) Bits(best - kLengthBase[code], kLengthExtra[code]);
    code = 0;
    while (distance > kDistanceBase[code + 1] - 1U) ++code;
    Bits(Reversed(static_cast<std::uint32_t>(code), 5), 5);
    if (kDistanceExtra[code] != 0) Bits(distance - kDistanceBase[code], kDistanceExtra[code]);
    next_ += best;
  } else {
    Huffman(At(i));
    ++next_;
  }
}

void ZlibStream::Drop() {
  // Erasing moves all the bytes kept, so it waits until at least 1 MiB can go at once.
  if (next_ < base_ + kWindow + kSlack) return;
  const std::uint32_t keepFrom = next_ - kWindow;
  window_.erase(window_.begin(), window_.begin() + (keepFrom - base_));
  base_ = keepFrom;
}

void ZlibStream::Add(std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t byte : bytes) {
    adlerA_ += byte;
    adlerB_ += adlerA_;
    // The count carries over between calls, so the size of the pieces does not matter.
    if (++adlerPending_ == kAdlerRun) {
      adlerA_ %= kAdlerModulus;
      adlerB_ %= kAdlerModulus;
      adlerPending_ = 0;
    }
  }
  window_.insert(window_.end(), bytes.begin(), bytes.end());
  // A position is encoded once everything a match from it or from the next
  // position may read has arrived.
  const std::uint32_t end = base_ + static_cast<std::uint32_t>(window_.size());
  while (next_ + 3 < total_ && next_ + kLongestMatch + 1 <= end) Step();
  Drop();
}

bool ZlibStream::Finish() {
  while (next_ + 3 < total_) Step();
  // The last bytes, at most three, are too few for Step's hashes and go out as literals.
  for (; next_ < total_; ++next_) Huffman(At(next_));
  Huffman(256);  // the end of the block
  if (bitCount_ != 0) Bits(0, 8 - bitCount_);
  // No Add or Finish may follow; out_ and the sums stay for Compressed and Trailer.
  window_ = {};
  chains_ = {};
  // Without its trailer, as StoredLength's.
  return out_.size() <= StoredLength(total_) - 4;
}

std::string ZlibStream::Trailer() const {
  // The latest additions may still be unreduced. The single byte 97 makes both sums 98, so the
  // trailer is 00 62 00 62.
  const std::uint32_t a = adlerA_ % kAdlerModulus;
  const std::uint32_t b = adlerB_ % kAdlerModulus;
  return {static_cast<char>(b >> 8), static_cast<char>(b & 0xFF), static_cast<char>(a >> 8),
          static_cast<char>(a & 0xFF)};
}

}  // namespace vellamir::exporting
