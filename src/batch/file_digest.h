// The size, line count and FNV-1a checksum of a shard's bytes: taken while
// the shard writes them (DigestingBuffer), and again as a merge copies the
// file (ShardSnapshot). The checksum begins with the shard's identity
// (its record's experiment and shard), so that a record edited to claim
// another experiment no longer matches its rows.
#pragma once

#include <cstdint>
#include <streambuf>
#include <string>
#include <string_view>
#include <variant>

namespace vellamir::batch {

struct FileDigest {
  std::uint64_t bytes = 0;
  std::uint64_t lines = 0;
  std::string checksum;  // FNV-1a, 64 bits, in hexadecimal
  friend bool operator==(const FileDigest&, const FileDigest&) = default;
};

class DigestAccumulator {
 public:
  // The checksum starts from `identity`, which counts as neither bytes nor
  // lines of the file.
  explicit DigestAccumulator(std::string_view identity = {});
  void Add(std::string_view bytes);
  FileDigest Digest() const;

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325ULL;
  std::uint64_t bytes_ = 0;
  std::uint64_t lines_ = 0;
};

// Passes every byte on to another stream buffer and digests those that it
// took. A failure of the other buffer fails this one.
class DigestingBuffer final : public std::streambuf {
 public:
  DigestingBuffer(std::streambuf& target, std::string_view identity) : target_(target), digest_(identity) {}
  FileDigest Digest() const { return digest_.Digest(); }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int sync() override { return target_.pubsync(); }

 private:
  std::streambuf& target_;
  DigestAccumulator digest_;
};

}  // namespace vellamir::batch
