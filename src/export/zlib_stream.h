// The zlib stream of a PNG's filtered rows, fed in pieces of any size and
// holding only the 32 KiB window it may refer back to (and the compressed
// bytes). One block of fixed Huffman codes; a match is sought through a hash
// of the next three bytes, among the last 2 x kChainHalf positions with the
// same hash, taking the longest (the most recent of equals), and is given up
// for a literal when the next position has a longer one. So the output
// depends on nothing but the bytes, and is the same on every platform.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vellamir::exporting {

class ZlibStream {
 public:
  // `totalBytes` is the length of everything that will be added: matches
  // stop at its end. Less than 2^31.
  explicit ZlibStream(std::uint32_t totalBytes);

  // Appends bytes and compresses every position that has enough after it.
  void Add(std::span<const std::uint8_t> bytes);
  // After the last Add: the complete stream, or, when compressing made it
  // larger than storing the bytes would, nothing (see StoredStream).
  bool Finish();
  const std::string& Compressed() const { return out_; }

  // The Adler-32 trailer of everything added.
  std::string Trailer() const;

  // For the case Finish refused: the same bytes in stored (uncompressed)
  // blocks of at most kStoredBlock bytes, each after its header, between
  // the stream's header and the trailer; and that stream's whole length.
  static constexpr std::uint32_t kStoredBlock = 32767;
  static std::string StreamHeader();
  static std::string StoredBlockHeader(std::uint32_t length, bool last);
  static std::uint64_t StoredLength(std::uint32_t totalBytes);

 private:
  static constexpr std::uint32_t kWindow = 32768;
  static constexpr std::uint32_t kLongestMatch = 258;
  static constexpr std::size_t kHashes = 16384;
  static constexpr std::size_t kChainHalf = 8;

  std::uint8_t At(std::uint32_t position) const { return window_[position - base_]; }
  std::uint32_t Hash(std::uint32_t position) const;
  // How many bytes from `earlier` equal those from `position`, up to the
  // longest match and the end of the data.
  std::uint32_t MatchLength(std::uint32_t earlier, std::uint32_t position) const;
  void Step();
  void Drop();
  void Bits(std::uint32_t code, int count);
  void Huffman(std::uint32_t symbol);

  std::uint32_t total_;
  std::uint32_t next_ = 0;  // the next position to encode
  std::uint32_t base_ = 0;  // the position of window_[0]
  std::vector<std::uint8_t> window_;
  std::vector<std::uint32_t> chains_;  // kHashes chains of up to 2 x kChainHalf positions
  std::vector<std::uint8_t> chainLengths_;
  std::uint32_t bitBuffer_ = 0;
  int bitCount_ = 0;
  std::uint32_t adlerA_ = 1;
  std::uint32_t adlerB_ = 0;
  std::uint32_t adlerPending_ = 0;  // bytes summed since the last reduction
  std::string out_;
};

}  // namespace vellamir::exporting
