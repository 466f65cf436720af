// The shards' lines, read from the private copy the merge took of them
// (ShardSnapshot), in any order across the shards with at most kOpenAtOnce
// streams open on it, and at most half of what the system's limit on open
// files allows (the rest stays free for the output and the runtime),
// however many shards there are: a shard's stream that was closed to make
// room is reopened on the copy where its reading stopped.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "batch/shard_set.h"
#include "batch/shard_snapshot.h"

namespace vellamir::batch {

// Far below the usual limit of 1024 descriptors.
inline constexpr std::size_t kOpenAtOnce = 64;

class ShardLines {
 public:
  ShardLines(const std::vector<ShardInput>& shards, const ShardSnapshot& snapshot);

  // The next line of a shard, without its newline; refuses a shard that ends.
  std::string Next(std::size_t shard);
  // Refuses a shard with lines left.
  void ExpectEnd(std::size_t shard);
  // Back to the first line of every shard.
  void Rewind();

  const std::string& Path(std::size_t shard) const { return shards_[shard].path; }

 private:
  struct Cursor {
    std::uint64_t offset = 0;
    std::uint64_t lastUse = 0;
  };
  struct OpenFile {
    std::size_t shard;
    std::unique_ptr<std::ifstream> in;
  };

  std::ifstream& Open(std::size_t shard);
  void CloseLeastRecent();

  const std::vector<ShardInput>& shards_;
  const ShardSnapshot& snapshot_;
  std::vector<Cursor> cursors_;
  std::vector<OpenFile> open_;
  std::uint64_t uses_ = 0;
  std::size_t openAtOnce_;
};

}  // namespace vellamir::batch
