// The record a shard writes beside its output (FILE.shard.json): which
// experiment it belongs to (every option that shapes the results, the seed,
// the program version), which shard it is, and the size, line count and
// checksum of its output, so that a merge can refuse a missing, duplicated,
// truncated or foreign shard instead of joining it silently.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "batch_options.h"
#include "experiment_plan.h"

namespace vellamir::batch {

struct FileDigest {
  std::uint64_t bytes = 0;
  std::uint64_t lines = 0;
  std::string checksum;  // FNV-1a, 64 bits, in hexadecimal
  friend bool operator==(const FileDigest&, const FileDigest&) = default;
};

struct ShardRecord {
  std::string version;
  std::string experiment;  // canonical JSON text of what shapes the results
  bool partialSums = false;
  std::uint64_t steps = 0;
  std::uint64_t settings = 0;
  std::uint64_t runsPerSetting = 0;
  Shard shard;
  FileDigest digest;
};

std::string ShardRecordPath(const std::string& output);

ShardRecord RecordFor(const BatchOptions& options, std::uint64_t seed, const ExperimentPlan& plan);

// The digest of a file's bytes, or the system's reason why it cannot be read.
std::variant<FileDigest, std::string> DigestOf(const std::string& path);

// Writes the record (through a temporary file); empty or the reason.
std::string WriteShardRecord(const std::string& output, const ShardRecord& record);
// Reads the record of `output`; the record or what is wrong with it.
std::variant<ShardRecord, std::string> ReadShardRecord(const std::string& output);

}  // namespace vellamir::batch
