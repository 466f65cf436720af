// The record a shard writes beside its output (FILE.shard.json): which
// experiment it belongs to (every option that shapes the results, the seed,
// the program version), which shard it is, and the size, line count and
// checksum of its output, so that a merge can refuse a missing, duplicated,
// truncated or foreign shard instead of joining it silently. What follows
// from the experiment (steps, settings, runs per setting, the kind of rows)
// is written for readers and checked on reading, never trusted.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "batch/file_digest.h"
#include "experiment/batch_options.h"
#include "experiment/experiment_json.h"

namespace vellamir::batch {

struct ShardRecord {
  std::string version;
  std::string experiment;  // canonical JSON text of what shapes the results
  experiment::ExperimentIdentity identity;
  experiment::Shard shard;
  FileDigest digest;

  bool PartialSums() const { return identity.options.summary; }
  std::uint64_t Steps() const { return identity.options.steps; }
};

// A text from a record as a message may show it: control characters (a
// NUL, an escape that a terminal would obey) as \xNN.
std::string Printable(const std::string& text);

std::string ShardRecordPath(const std::string& output);

// What the checksum of a shard's rows begins with: its record's format,
// program version, experiment and shard, so that a record edited alone no
// longer matches its rows.
std::string ShardIdentity(const ShardRecord& record);

ShardRecord RecordFor(const experiment::BatchOptions& options, std::uint64_t seed);

// The record's text, as its file holds it.
std::string ShardRecordText(const ShardRecord& record);
// Reads the record of `output`; the record or what is wrong with it.
std::variant<ShardRecord, std::string> ReadShardRecord(const std::string& output);
// The same from the record's bytes.
std::variant<ShardRecord, std::string> ParseShardRecord(std::string_view bytes);

}  // namespace vellamir::batch
