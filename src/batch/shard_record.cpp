#include "batch/shard_record.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/pending_file.h"
#include "platform/system.h"
#include "version.h"

namespace vellamir::batch {

namespace {

using Json = nlohmann::ordered_json;
constexpr char kFormat[] = "vellamir-batch shard record 2";
// A record is a few kilobytes, a little more with long --vary lists; its
// values are nested three deep. Anything far beyond is not a record, and is
// refused before it is parsed (deep nesting would exhaust the stack).
constexpr std::size_t kMaxRecordBytes = 64 << 20;
constexpr int kMaxNesting = 16;

std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The deepest nesting of arrays and objects in JSON text, strings skipped.
int NestingDepth(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

std::string OutputKind(bool partialSums) { return partialSums ? "partial sums" : "runs"; }

// The record's own fields must say what its experiment says.
bool AgreesWithItsExperiment(const Json& json, const ShardRecord& record) {
  const ExperimentPlan plan(record.identity.options, record.identity.seed);
  return json.at("output").get<std::string>() == OutputKind(record.PartialSums()) &&
         json.at("steps").get<std::uint64_t>() == record.Steps() &&
         json.at("settings").get<std::uint64_t>() == plan.SettingCount() &&
         json.at("runs_per_setting").get<std::uint64_t>() == plan.RunsPerSetting();
}

}  // namespace

std::string ShardRecordPath(const std::string& output) { return output + ".shard.json"; }

ShardRecord RecordFor(const BatchOptions& options, std::uint64_t seed) {
  ShardRecord record;
  record.version = VELLAMIR_VERSION;
  record.experiment = Dump(ExperimentJson(options, seed));
  record.identity = {options, seed};
  record.shard = options.shard.value_or(Shard{});
  return record;
}

std::string WriteShardRecord(const std::string& output, const ShardRecord& record) {
  const ExperimentPlan plan(record.identity.options, record.identity.seed);
  const Json json = {{"format", kFormat},
                     {"version", record.version},
                     {"experiment", Json::parse(record.experiment)},
                     {"output", OutputKind(record.PartialSums())},
                     {"steps", record.Steps()},
                     {"settings", plan.SettingCount()},
                     {"runs_per_setting", plan.RunsPerSetting()},
                     {"shard", {{"index", record.shard.index}, {"count", record.shard.count}}},
                     {"bytes", record.digest.bytes},
                     {"lines", record.digest.lines},
                     {"fnv1a64", record.digest.checksum}};
  return platform::WriteWholeFile(ShardRecordPath(output),
                                  json.dump(2, ' ', false, Json::error_handler_t::replace) + '\n');
}

std::variant<ShardRecord, std::string> ParseShardRecord(std::string_view bytes) {
  if (bytes.size() > kMaxRecordBytes || NestingDepth(bytes) > kMaxNesting) return std::string("is not a shard record");
  const Json json = Json::parse(bytes, nullptr, false);
  const auto format = json.is_object() ? json.find("format") : json.end();
  if (json.is_discarded() || !json.is_object() || format == json.end() || *format != kFormat) {
    return std::string("is not a shard record");
  }
  try {
    ShardRecord record;
    record.version = json.at("version").get<std::string>();
    auto identity = ExperimentFromJson(json.at("experiment"));
    if (auto* problem = std::get_if<std::string>(&identity)) return "is not a valid shard record: " + *problem;
    record.identity = std::get<ExperimentIdentity>(std::move(identity));
    record.experiment = Dump(json.at("experiment"));
    record.shard.index = json.at("shard").at("index").get<std::uint64_t>();
    record.shard.count = json.at("shard").at("count").get<std::uint64_t>();
    record.digest.bytes = json.at("bytes").get<std::uint64_t>();
    record.digest.lines = json.at("lines").get<std::uint64_t>();
    record.digest.checksum = json.at("fnv1a64").get<std::string>();
    if (record.shard.count == 0 || record.shard.index >= record.shard.count) return std::string("names no valid shard");
    record.identity.options.shard = record.shard;
    if (!AgreesWithItsExperiment(json, record)) {
      return std::string("contradicts itself (its steps, settings, runs or kind of rows differ from its experiment's)");
    }
    return record;
  } catch (const Json::exception&) {
    return std::string("is incomplete");
  }
}

std::variant<ShardRecord, std::string> ReadShardRecord(const std::string& output) {
  const std::string path = ShardRecordPath(output);
  std::ifstream in(platform::PathOf(path), std::ios::binary);
  if (!in) return "its record " + path + " is missing (shards for merging need --output)";
  std::string bytes;
  char block[1 << 14];
  while (bytes.size() <= kMaxRecordBytes && in.read(block, sizeof block).gcount() > 0) {
    bytes.append(block, static_cast<std::size_t>(in.gcount()));
  }
  auto parsed = ParseShardRecord(bytes);
  if (auto* problem = std::get_if<std::string>(&parsed)) return "its record " + path + " " + *problem;
  return parsed;
}

}  // namespace vellamir::batch
