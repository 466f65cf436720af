/*
 * Builds, writes and reads back the JSON record that ties a shard's output to its experiment.
 * RecordFor and ShardRecordText serve the writing side; ReadShardRecord loads the bytes and
 * ParseShardRecord turns them into a record or a message. Parsing goes from cheap limits on the
 * raw bytes to the format line, then the fields, then a comparison with the plan rebuilt from the
 * experiment. Problems come back as text that completes a sentence beginning with the file's name.
 */
#include "batch/shard_record.h"

#include <cerrno>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "experiment/batch_options.h"
#include "experiment/experiment_json.h"
#include "experiment/experiment_plan.h"
#include "platform/descriptor_buffer.h"
#include "platform/pending_file.h"
#include "platform/system.h"
#include "version.h"

namespace vellamir::batch {

namespace {

using Json = nlohmann::ordered_json;
// Format 3: the checksum begins with the shard's identity.
constexpr char kFormat[] = "vellamir-batch shard record 4";
// Shared by the formats that OtherFormat can name: a text that starts with it is a shard record,
// even if its number is not the one read here.
constexpr char kFormatStem[] = "vellamir-batch shard record ";
constexpr int kFormatNumber = 4;  // the number that ends kFormat
// A record is a few kilobytes, a little more with long --vary lists; its
// values are nested three deep. Anything far beyond is not a record, and is
// refused before it is parsed (deep nesting would exhaust the stack).
constexpr std::size_t kMaxRecordBytes = 64 << 20;
constexpr int kMaxNesting = 16;

// Compact text with keys in their stored order. RecordFor and ParseShardRecord both use it for the
// experiment, so the indentation of the record file has no effect when CheckedShards compares
// experiments as strings or ShardIdentity puts them under the checksum.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The deepest nesting of arrays and objects in JSON text, strings skipped.
int NestingDepth(std::string_view text) {
  // For `{"a":[1,{"b":2}]}` the depth climbs 1, 2, 3 and the result is 3. One pass without
  // recursion, so the measuring itself needs no stack for deep input.
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so that `\"` does not end the string and `\\` does not hide
        // the quote after it.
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
  // Rebuilds the plan from the parsed options and seed, then compares the stored values with it. A
  // missing or mistyped field throws, and ParseShardRecord turns that into a message.
  const experiment::ExperimentPlan plan(record.identity.options, record.identity.seed);
  return json.at("output").get<std::string>() == OutputKind(record.PartialSums()) &&
         experiment::ExactInteger<std::uint64_t>(json, "steps") == record.Steps() &&
         experiment::ExactInteger<std::uint64_t>(json, "settings") == plan.SettingCount() &&
         experiment::ExactInteger<std::uint64_t>(json, "runs_per_setting") == plan.RunsPerSetting();
}

// What a record of another format says of itself: written by an earlier (or
// a later) version, which one, and what to do.
std::string OtherFormat(const Json& json, const std::string& format) {
  const auto version = json.find("version");
  const std::string writer = version != json.end() && version->is_string()
                                 ? "vellamir-batch " + Printable(version->get<std::string>())
                                 : "another version of vellamir-batch";
  // sizeof counts the terminating NUL, hence the -1: what remains of "vellamir-batch shard record
  // 2" is "2". The format must start with kFormatStem, which ParseShardRecord checks before
  // calling.
  std::string number = Printable(format.substr(sizeof kFormatStem - 1));
  // At most three digits reach std::stoi, so it can neither overflow nor meet a non-number. "2"
  // counts as earlier; "12", "3b" and an empty text do not.
  const bool earlier = number.size() < 4 && !number.empty() &&
                       number.find_first_not_of("0123456789") == std::string::npos && std::stoi(number) < kFormatNumber;
  return std::string("was written by ") + (earlier ? "an earlier version, " : "") + writer + " (shard record format " +
         number + ", this version reads format " + std::to_string(kFormatNumber) +
         "): make its runs again with this version";
}

}  // namespace

// Byte 0x1B becomes the four characters \x1b. Bytes from 0x80 up pass unchanged, so UTF-8 text
// stays readable.
std::string Printable(const std::string& text) {
  std::string shown;
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control characters
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      constexpr char kHex[] = "0123456789abcdef";
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xF];
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string ShardRecordPath(const std::string& output) { return output + ".shard.json"; }

// The shard part reads like "2/4". The writer of the rows and ShardSnapshot must feed exactly this
// text to the digest; a change here makes existing shards fail their checksum.
std::string ShardIdentity(const ShardRecord& record) {
  return std::string(kFormat) + '\n' + record.version + '\n' + record.experiment + '\n' +
         std::to_string(record.shard.index) + '/' + std::to_string(record.shard.count) + '\n';
}

// The digest is left at its default, since it depends on the output's bytes; it has to be filled
// in before ShardRecordText writes the record.
ShardRecord RecordFor(const experiment::BatchOptions& options, std::uint64_t seed) {
  ShardRecord record;
  record.version = VELLAMIR_VERSION;
  record.experiment = Dump(experiment::ExperimentJson(options, seed));
  record.identity = {options, seed};
  record.shard = options.shard.value_or(experiment::Shard{});
  return record;
}

std::string ShardRecordText(const ShardRecord& record) {
  const experiment::ExperimentPlan plan(record.identity.options, record.identity.seed);
  // The experiment is parsed back so that it nests as an object instead of appearing as a quoted
  // string. Its text must therefore be valid JSON, as Dump produces.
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
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
}

std::variant<ShardRecord, std::string> ParseShardRecord(std::string_view bytes) {
  // A JSON text holds no NUL byte: what follows one would go unread.
  if (bytes.size() > kMaxRecordBytes || NestingDepth(bytes) > kMaxNesting || bytes.find('\0') != bytes.npos) {
    return std::string("is not a shard record");
  }
  // With exceptions turned off, malformed text gives a discarded value, which the test below
  // refuses.
  const Json json = Json::parse(bytes, nullptr, false);
  const auto format = json.is_object() ? json.find("format") : json.end();
  if (json.is_discarded() || !json.is_object() || format == json.end() || !format->is_string() ||
      !format->get<std::string>().starts_with(kFormatStem)) {
    return std::string("is not a shard record");
  }
  // Decided before the other fields are read, because another format may lack them or give them
  // another meaning.
  if (*format != kFormat) return OtherFormat(json, format->get<std::string>());
  try {
    ShardRecord record;
    record.version = json.at("version").get<std::string>();
    auto identity = experiment::ExperimentFromJson(json.at("experiment"));
    if (auto* problem = std::get_if<std::string>(&identity)) return "is not a valid shard record: " + *problem;
    record.identity = std::get<experiment::ExperimentIdentity>(std::move(identity));
    record.experiment = Dump(json.at("experiment"));
    record.shard.index = experiment::ExactInteger<std::uint64_t>(json.at("shard"), "index");
    record.shard.count = experiment::ExactInteger<std::uint64_t>(json.at("shard"), "count");
    record.digest.bytes = experiment::ExactInteger<std::uint64_t>(json, "bytes");
    record.digest.lines = experiment::ExactInteger<std::uint64_t>(json, "lines");
    record.digest.checksum = json.at("fnv1a64").get<std::string>();
    // Indexes run from 0 to count - 1, so 3/4 is valid and 4/4 is not. CheckedShards relies on
    // this when it looks for a missing shard.
    if (record.shard.count == 0 || record.shard.index >= record.shard.count) return std::string("names no valid shard");
    // The shard is stored beside the experiment, not taken from it, so it is put back into the
    // options here.
    record.identity.options.shard = record.shard;
    if (!AgreesWithItsExperiment(json, record)) {
      return std::string("contradicts itself (its steps, settings, runs or kind of rows differ from its experiment's)");
    }
    return record;
  } catch (const Json::exception&) {
    return std::string("is incomplete");
  } catch (const std::invalid_argument& problem) {
    return std::string("is not a valid shard record: it has ") + problem.what();
  }
}

std::variant<ShardRecord, std::string> ReadShardRecord(const std::string& output) {
  const std::string path = ShardRecordPath(output);
  if (const std::string problem = platform::NotARegularFile(path); !problem.empty()) {
    // A missing record gets a message of its own, recognised by the system's text for ENOENT,
    // because the likely cause is a shard run without --output.
    if (problem == platform::ErrorText(ENOENT))
      return "its record " + path + " is missing (shards for merging need --output)";
    return "its record " + path + " " + problem;
  }
  std::ifstream in(platform::PathOf(path), std::ios::binary);
  if (!in) return "its record " + path + " cannot be read: " + platform::ErrorText(errno);
  std::string bytes;
  char block[1 << 14];
  // The short last block sets the stream's fail state but still has a gcount above 0, so it is
  // kept. Reading may pass kMaxRecordBytes by up to one block; ParseShardRecord then sees that the
  // file is too big, where stopping at the limit would hand it a cut-off text.
  while (bytes.size() <= kMaxRecordBytes && in.read(block, sizeof block).gcount() > 0) {
    bytes.append(block, static_cast<std::size_t>(in.gcount()));
  }
  auto parsed = ParseShardRecord(bytes);
  if (auto* problem = std::get_if<std::string>(&parsed)) return "its record " + path + " " + *problem;
  return parsed;
}

}  // namespace vellamir::batch
