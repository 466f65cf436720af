// The shards' bytes as a merge checked them: each shard read once, by one
// open, digested as it is read and copied into one private temporary file,
// which every later pass reads. So a shard rewritten or replaced during the
// merge changes nothing the merge writes: it merges exactly the bytes it
// checked, however many shards there are and however few descriptors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "batch/shard_set.h"
#include "platform/pending_file.h"

namespace vellamir::batch {

class ShardSnapshot {
 public:
  // Copies every shard, refusing one whose bytes are not those its record
  // describes (truncated, changed, or its record edited). Throws Refusal.
  explicit ShardSnapshot(const std::vector<ShardInput>& shards);
  ShardSnapshot(const ShardSnapshot&) = delete;
  ShardSnapshot& operator=(const ShardSnapshot&) = delete;

  // The private copy, and where shard i's bytes lie in it.
  const std::string& Path() const { return copy_.TemporaryPath(); }
  std::uint64_t Begin(std::size_t shard) const { return begins_[shard]; }
  std::uint64_t End(std::size_t shard) const { return begins_[shard + 1]; }

 private:
  platform::PendingFile copy_;  // never committed: removed with this object, and by a stopping signal's handler
  std::vector<std::uint64_t> begins_;
};

}  // namespace vellamir::batch
