/*
 * Checks the inputs of a merge as a set and puts them in shard order. CheckedShards reads the
 * records through ReadShardRecord, compares them and looks for duplicates and gaps; the two other
 * functions take its result and compare the files with the merge's destination. Failures are
 * thrown as Refusal.
 */
#include "batch/shard_set.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/pending_file.h"
#include "platform/standard_streams.h"
#include "platform/system.h"
#include "version.h"

namespace vellamir::batch {

// Expects at least one file, since the first shard supplies the count.
std::vector<ShardInput> CheckedShards(const std::vector<std::string>& files) {
  std::vector<ShardInput> shards;
  std::map<std::uint64_t, std::string> byIndex;
  for (const std::string& path : files) {
    if (const std::string problem = platform::NotARegularFile(path); !problem.empty()) {
      throw Refusal(path + ": " + problem);
    }
    auto read = ReadShardRecord(path);
    if (auto* problem = std::get_if<std::string>(&read)) throw Refusal(path + ": " + *problem);
    ShardRecord record = std::get<ShardRecord>(std::move(read));
    if (record.version != VELLAMIR_VERSION) {
      throw Refusal(path + ": written by vellamir-batch " + Printable(record.version) + ", this is " VELLAMIR_VERSION);
    }
    // Comparing with the first shard is enough: shards equal to it are equal to one another.
    if (!shards.empty()) {
      const ShardRecord& first = shards.front().record;
      if (record.experiment != first.experiment || record.shard.count != first.shard.count) {
        throw Refusal(path + ": belongs to another experiment than " + shards.front().path +
                      " (other options, seed, steps or number of shards)");
      }
    }
    const std::string label = std::to_string(record.shard.index) + "/" + std::to_string(record.shard.count);
    // emplace leaves an existing entry alone, so it->second is still the path that took this index
    // first.
    if (const auto [it, added] = byIndex.emplace(record.shard.index, path); !added) {
      throw Refusal(path + ": shard " + label + " appears twice (also " + it->second + ")");
    }
    shards.push_back({path, std::move(record)});
  }
  const std::uint64_t count = shards.front().record.shard.count;
  if (byIndex.size() != count) {
    // The loop needs no bound: indexes are distinct and below count, so a smaller map must lack
    // one of them. With shards 0, 2 and 3 of 4 it stops at 1 and reports 1/4.
    for (std::uint64_t index = 0;; ++index) {
      if (!byIndex.contains(index)) {
        throw Refusal("shard " + std::to_string(index) + "/" + std::to_string(count) + " is missing");
      }
    }
  }
  // In shard order, so that run g comes from shards[g % count].
  std::sort(shards.begin(), shards.end(),
            [](const ShardInput& a, const ShardInput& b) { return a.record.shard.index < b.record.shard.index; });
  return shards;
}

// Standard output has no path to compare, so the platform is asked whether it is the given file.
void RefuseStandardOutputAmongInputs(const std::vector<ShardInput>& shards) {
  for (const ShardInput& shard : shards) {
    for (const std::string& input : {shard.path, ShardRecordPath(shard.path)}) {
      if (platform::StandardOutputIsFile(input)) {
        throw Refusal("standard output is " + input + ", one of the inputs: send it elsewhere or use --output");
      }
    }
  }
}

void RefuseOutputAmongInputs(const std::string& output, const std::vector<ShardInput>& shards) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (const ShardInput& shard : shards) {
    for (const std::string& input : {shard.path, ShardRecordPath(shard.path)}) {
      // Compares the files themselves, not the spelling of their paths, so links and relative
      // names are caught. The error_code form returns false for an output that does not exist yet,
      // which lets a new file pass.
      if (fs::equivalent(platform::PathOf(output), platform::PathOf(input), error)) {
        throw Refusal("--output '" + output + "' is " + input + ", one of the inputs: name another file");
      }
    }
  }
}

}  // namespace vellamir::batch
