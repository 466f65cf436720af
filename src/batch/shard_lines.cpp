/*
 * Hands out the lines of many shards from one snapshot file, keeping a byte offset per shard and a
 * bounded pool of open streams. Next() gets a stream from Open(), which may close the least
 * recently used one, and then advances the offset. Offsets outlive the streams, so a reopened
 * shard continues where it stopped.
 */
#include "batch/shard_lines.h"

#include <algorithm>
#include <cerrno>

#include "platform/descriptor_buffer.h"
#include "platform/system.h"

namespace vellamir::batch {

// Both arguments are kept by reference and must outlive this object. A limit of 100 gives 50
// streams, 1024 gives kOpenAtOnce (64), and 1 still gives one.
ShardLines::ShardLines(const std::vector<ShardInput>& shards, const ShardSnapshot& snapshot)
    : shards_(shards),
      snapshot_(snapshot),
      cursors_(shards.size()),
      openAtOnce_(std::clamp<std::size_t>(platform::OpenFileLimit() / 2, 1, kOpenAtOnce)) {}

std::string ShardLines::Next(std::size_t shard) {
  const std::uint64_t length = snapshot_.End(shard) - snapshot_.Begin(shard);
  std::ifstream& in = Open(shard);
  // A last line without its newline would run on into the next shard's bytes, so the line plus its
  // newline must fit in the length. With "ab\ncd\n" (6 bytes) the offset goes 0, 3, 6, and a third
  // call refuses.
  std::string line;
  // The shard's bytes end where the next one's begin in the copy.
  if (cursors_[shard].offset >= length || !std::getline(in, line) || in.eof() ||
      cursors_[shard].offset + line.size() + 1 > length) {
    throw Refusal(Path(shard) + ": ends early");
  }
  cursors_[shard].offset += line.size() + 1;
  return line;
}

void ShardLines::ExpectEnd(std::size_t shard) {
  if (cursors_[shard].offset != snapshot_.End(shard) - snapshot_.Begin(shard)) {
    throw Refusal(Path(shard) + ": has rows left over");
  }
}

void ShardLines::Rewind() {
  for (Cursor& cursor : cursors_) cursor = {};
  // Open streams stand at their old positions, so they are dropped and reopened at offset 0.
  open_.clear();
}

// The reference holds until a later Open() closes that stream or Rewind() drops it.
std::ifstream& ShardLines::Open(std::size_t shard) {
  cursors_[shard].lastUse = ++uses_;
  for (OpenFile& file : open_) {
    if (file.shard == shard) return *file.in;
  }
  if (open_.size() == openAtOnce_) CloseLeastRecent();
  while (true) {
    // Cleared first, so that a code left by an earlier call is not taken for this open's failure.
    errno = 0;
    auto in = std::make_unique<std::ifstream>(platform::PathOf(snapshot_.Path()), std::ios::binary);
    if (*in && in->seekg(static_cast<std::streamoff>(snapshot_.Begin(shard) + cursors_[shard].offset))) {
      open_.push_back({shard, std::move(in)});
      return *open_.back().in;
    }
    // Out of descriptors all the same (others hold them): fewer files stay
    // open.
    if ((errno == EMFILE || errno == ENFILE) && !open_.empty()) {
      CloseLeastRecent();
      continue;
    }
    // The system's reason where it gave one.
    throw Refusal(Path(shard) + ": cannot be read" + (errno != 0 ? ": " + platform::ErrorText(errno) : ""));
  }
}

void ShardLines::CloseLeastRecent() {
  const auto leastRecent = std::min_element(open_.begin(), open_.end(), [&](const OpenFile& a, const OpenFile& b) {
    return cursors_[a.shard].lastUse < cursors_[b.shard].lastUse;
  });
  open_.erase(leastRecent);
}

}  // namespace vellamir::batch
