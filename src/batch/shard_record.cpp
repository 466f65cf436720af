#include "shard_record.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "checked_output.h"

namespace vellamir::batch {

namespace {

using Json = nlohmann::ordered_json;
constexpr char kFormat[] = "vellamir-batch shard record 1";

Json ExperimentJson(const BatchOptions& options, std::uint64_t seed) {
  Json vary = Json::array();
  for (const Variation& variation : options.vary) {
    vary.push_back({{"name", NameOf(variation.name)}, {"values", variation.values}});
  }
  return {{"seed", seed},
          {"steps", options.steps},
          {"lattice", {{"cols", options.lattice.cols}, {"rows", options.lattice.rows}}},
          {"runs", options.Runs()},
          {"summary", options.summary},
          {"probab", options.probab},
          {"statprob", options.statProb},
          {"death", options.death},
          {"random_cells", options.randomCells},
          {"aging", options.aging},
          {"vary", vary}};
}

std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

std::string ShardRecordPath(const std::string& output) { return output + ".shard.json"; }

ShardRecord RecordFor(const BatchOptions& options, std::uint64_t seed, const ExperimentPlan& plan) {
  ShardRecord record;
  record.version = VELLAMIR_VERSION;
  record.experiment = Dump(ExperimentJson(options, seed));
  record.partialSums = options.summary;
  record.steps = options.steps;
  record.settings = plan.settings.size();
  record.runsPerSetting = plan.runsPerSetting;
  record.shard = options.shard.value_or(Shard{});
  return record;
}

std::variant<FileDigest, std::string> DigestOf(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::string(std::strerror(errno));
  FileDigest digest;
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  char block[1 << 16];
  std::size_t read = 0;
  while ((read = std::fread(block, 1, sizeof block, file)) > 0) {
    for (std::size_t i = 0; i < read; ++i) {
      hash = (hash ^ static_cast<unsigned char>(block[i])) * 0x100000001B3ULL;
      digest.lines += block[i] == '\n' ? 1 : 0;
    }
    digest.bytes += read;
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::string("cannot be read");
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  digest.checksum = hex;
  return digest;
}

std::string WriteShardRecord(const std::string& output, const ShardRecord& record) {
  const Json json = {{"format", kFormat},
                     {"version", record.version},
                     {"experiment", Json::parse(record.experiment)},
                     {"output", record.partialSums ? "partial sums" : "runs"},
                     {"steps", record.steps},
                     {"settings", record.settings},
                     {"runs_per_setting", record.runsPerSetting},
                     {"shard", {{"index", record.shard.index}, {"count", record.shard.count}}},
                     {"bytes", record.digest.bytes},
                     {"lines", record.digest.lines},
                     {"fnv1a64", record.digest.checksum}};
  return WriteWholeFile(ShardRecordPath(output), json.dump(2, ' ', false, Json::error_handler_t::replace) + '\n');
}

std::variant<ShardRecord, std::string> ReadShardRecord(const std::string& output) {
  std::ifstream in(ShardRecordPath(output), std::ios::binary);
  if (!in) return "its record " + ShardRecordPath(output) + " is missing (shards for merging need --output)";
  const Json json = Json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object() || json.value("format", "") != kFormat) {
    return "its record " + ShardRecordPath(output) + " is not a shard record";
  }
  try {
    ShardRecord record;
    record.version = json.at("version").get<std::string>();
    record.experiment = Dump(json.at("experiment"));
    record.partialSums = json.at("output").get<std::string>() == "partial sums";
    record.steps = json.at("steps").get<std::uint64_t>();
    record.settings = json.at("settings").get<std::uint64_t>();
    record.runsPerSetting = json.at("runs_per_setting").get<std::uint64_t>();
    record.shard.index = json.at("shard").at("index").get<std::uint64_t>();
    record.shard.count = json.at("shard").at("count").get<std::uint64_t>();
    record.digest.bytes = json.at("bytes").get<std::uint64_t>();
    record.digest.lines = json.at("lines").get<std::uint64_t>();
    record.digest.checksum = json.at("fnv1a64").get<std::string>();
    if (record.shard.count == 0 || record.shard.index >= record.shard.count) {
      return "its record " + ShardRecordPath(output) + " names no valid shard";
    }
    return record;
  } catch (const Json::exception&) {
    return "its record " + ShardRecordPath(output) + " is incomplete";
  }
}

}  // namespace vellamir::batch
