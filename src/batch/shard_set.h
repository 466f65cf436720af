// The shards given to a merge, checked as a set before any row is read:
// each has a record of this program's version, all belong to one experiment,
// each appears once, none is missing; and the output is none of them. That
// each is complete, the bytes its record describes, is checked as it is
// copied (ShardSnapshot).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "batch/shard_record.h"

namespace vellamir::batch {

// Why a merge refuses, naming the file; nothing is written.
class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ShardInput {
  std::string path;
  ShardRecord record;
};

// The shards in shard order, so that run g comes from shards[ShardOf(g, N)].
// Throws Refusal.
std::vector<ShardInput> CheckedShards(const std::vector<std::string>& files);

// Refuses an output that is one of the shards or one of their records,
// which writing would destroy.
void RefuseOutputAmongInputs(const std::string& output, const std::vector<ShardInput>& shards);
// Refuses a standard output that is one of the shards or their records (as
// `>> shard.csv` makes it): the merge would write over what it reads.
void RefuseStandardOutputAmongInputs(const std::vector<ShardInput>& shards);

}  // namespace vellamir::batch
