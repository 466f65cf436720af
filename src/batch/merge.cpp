#include "merge.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

#include "checked_output.h"
#include "count_sums.h"
#include "experiment_run.h"
#include "shard_record.h"

namespace vellamir::batch {

namespace {

constexpr int kSuccess = 0;
constexpr int kRefused = 1;
constexpr int kUsageError = 2;

struct MergeOptions {
  std::optional<std::string> output;
  std::vector<std::string> files;
  bool help = false;
};

std::variant<MergeOptions, std::string> ParseMergeOptions(const std::vector<std::string>& args) {
  MergeOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help") {
      options.help = true;
    } else if (arg == "--output" || arg.starts_with("--output=")) {
      std::string value = arg.size() > 8 ? arg.substr(9) : (i + 1 < args.size() ? args[++i] : std::string());
      if (value.empty()) return std::string("option '--output' needs a file name");
      options.output = value;
    } else if (arg.starts_with("--")) {
      return "unknown option '" + arg + "'";
    } else {
      options.files.push_back(arg);
    }
  }
  return options;
}

class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ShardInput {
  std::string path;
  ShardRecord record;
  std::unique_ptr<std::ifstream> in;
};

// Reads every shard's record and checks that together they are the whole of
// one experiment, each shard once and complete. Throws Refusal.
std::vector<ShardInput> CheckedShards(const std::vector<std::string>& files) {
  std::vector<ShardInput> shards;
  std::map<std::uint64_t, std::string> byIndex;
  for (const std::string& path : files) {
    auto read = ReadShardRecord(path);
    if (auto* problem = std::get_if<std::string>(&read)) throw Refusal(path + ": " + *problem);
    ShardRecord record = std::get<ShardRecord>(std::move(read));
    if (record.version != VELLAMIR_VERSION) {
      throw Refusal(path + ": written by vellamir-batch " + record.version + ", this is " VELLAMIR_VERSION);
    }
    if (!shards.empty()) {
      const ShardRecord& first = shards.front().record;
      if (record.experiment != first.experiment || record.partialSums != first.partialSums ||
          record.shard.count != first.shard.count || record.steps != first.steps || record.settings != first.settings ||
          record.runsPerSetting != first.runsPerSetting) {
        throw Refusal(path + ": belongs to another experiment than " + shards.front().path +
                      " (other options, seed, steps or number of shards)");
      }
    }
    const std::string label = std::to_string(record.shard.index) + "/" + std::to_string(record.shard.count);
    if (const auto [it, added] = byIndex.emplace(record.shard.index, path); !added) {
      throw Refusal(path + ": shard " + label + " appears twice (also " + it->second + ")");
    }
    auto digest = DigestOf(path);
    if (auto* problem = std::get_if<std::string>(&digest)) throw Refusal(path + ": " + *problem);
    const FileDigest& found = std::get<FileDigest>(digest);
    if (found != record.digest) {
      throw Refusal(path + ": truncated or changed since it was written (" + std::to_string(found.bytes) +
                    " bytes, its record says " + std::to_string(record.digest.bytes) + ")");
    }
    auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*in) throw Refusal(path + ": cannot be read");
    shards.push_back({path, std::move(record), std::move(in)});
  }
  const std::uint64_t count = shards.front().record.shard.count;
  for (std::uint64_t index = 0; index < count; ++index) {
    if (!byIndex.contains(index)) {
      throw Refusal("shard " + std::to_string(index) + "/" + std::to_string(count) + " is missing");
    }
  }
  // In shard order, so that run g comes from shards[g % count].
  std::sort(shards.begin(), shards.end(),
            [](const ShardInput& a, const ShardInput& b) { return a.record.shard.index < b.record.shard.index; });
  return shards;
}

std::string NextLine(ShardInput& shard) {
  std::string line;
  if (!std::getline(*shard.in, line)) throw Refusal(shard.path + ": ends early");
  return line;
}

void ExpectHeader(ShardInput& shard, const std::string& header) {
  if (NextLine(shard) + '\n' != header) throw Refusal(shard.path + ": has not the expected header");
}

void ExpectEnd(ShardInput& shard) {
  if (shard.in->peek() != std::char_traits<char>::eof()) throw Refusal(shard.path + ": has rows left over");
}

// Per-run rows: run g of the experiment is in shard g modulo N, each run's
// rows together, in order.
void MergeRuns(std::vector<ShardInput>& shards, std::ostream& out) {
  for (ShardInput& shard : shards) ExpectHeader(shard, RunsHeader());
  out << RunsHeader();
  const ShardRecord& record = shards.front().record;
  const std::uint64_t runs = record.settings * record.runsPerSetting;
  std::string rows;
  for (std::uint64_t run = 0; run < runs; ++run) {
    ShardInput& shard = shards[run % shards.size()];
    for (std::uint64_t step = 0; step < record.steps; ++step) rows += NextLine(shard) + '\n';
    out << rows;
    rows.clear();
    ThrowIfFailed(out);
  }
  for (ShardInput& shard : shards) ExpectEnd(shard);
}

// Partial sums: every shard has the same rows (setting and step); their
// sums add up to the whole experiment's.
void MergeSums(std::vector<ShardInput>& shards, std::ostream& out) {
  for (ShardInput& shard : shards) ExpectHeader(shard, PartialSumsHeader());
  out << SummaryHeader();
  const ShardRecord& record = shards.front().record;
  const std::uint64_t rows = record.settings * record.steps;
  for (std::uint64_t row = 0; row < rows; ++row) {
    std::string settingAndStep;
    CountSums total;
    for (ShardInput& shard : shards) {
      const std::string line = NextLine(shard);
      // The last seven columns are the sums; the setting's field texts
      // before them may hold quoted commas.
      std::size_t split = line.size();
      for (int i = 0; i < 7 && split != std::string::npos; ++i) split = line.rfind(',', split - 1);
      const std::optional<CountSums> sums =
          split == std::string::npos ? std::nullopt : CountSums::FromPartialColumns(line.substr(split + 1));
      if (!sums) throw Refusal(shard.path + ": a row is not partial sums");
      if (settingAndStep.empty()) {
        settingAndStep = line.substr(0, split);
      } else if (line.compare(0, split, settingAndStep) != 0 || split != settingAndStep.size()) {
        throw Refusal(shard.path + ": its rows do not match the other shards'");
      }
      total.Add(*sums);
    }
    out << SummaryRow(settingAndStep, total);
    ThrowIfFailed(out);
  }
  for (ShardInput& shard : shards) ExpectEnd(shard);
}

}  // namespace

std::string MergeUsage() {
  return R"(Usage: vellamir-batch merge [--output FILE] SHARD_FILE...

Joins the outputs of an experiment's shards (each written with --shard I/N
and --output, which also writes SHARD_FILE.shard.json) into exactly what the
unsharded experiment writes: per-run rows in the unsharded order, or, for
--summary, the summary computed from the summed partial sums.

It refuses, naming the file and the reason, when a shard is missing,
appears twice, is truncated or changed, or belongs to another experiment
(other options, seed, steps or program version); then nothing is written.

  --output FILE   write to FILE (through a temporary file and a rename)
                  instead of standard output

Exit status: 0 on success, 1 when a shard is refused or an output cannot be
written, 2 for a usage error.
)";
}

int RunMerge(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto parsed = ParseMergeOptions(args);
  if (const auto* problem = std::get_if<std::string>(&parsed)) {
    err << "vellamir-batch merge: " << *problem << " (see merge --help)\n";
    return kUsageError;
  }
  const MergeOptions& options = std::get<MergeOptions>(parsed);
  if (options.help) {
    out << MergeUsage();
    return kSuccess;
  }
  if (options.files.empty()) {
    err << "vellamir-batch merge: no shard files given (see merge --help)\n";
    return kUsageError;
  }
  std::optional<PendingFile> file;  // removed unless complete
  try {
    std::vector<ShardInput> shards = CheckedShards(options.files);
    if (options.output) {
      file.emplace(*options.output);
      if (!file->OpenError().empty()) throw OutputFailed(file->OpenError());
    }
    std::ostream& target = file ? file->Stream() : out;
    if (shards.front().record.partialSums) {
      MergeSums(shards, target);
    } else {
      MergeRuns(shards, target);
    }
    if (file) {
      if (const std::string problem = file->Commit(); !problem.empty()) throw OutputFailed(problem);
    }
  } catch (const Refusal& refusal) {
    err << "vellamir-batch merge: " << refusal.what() << '\n';
    return kRefused;
  } catch (const OutputFailed& failure) {
    if (!options.output) return kRefused;  // standard output: reported by the caller
    std::string reason = file ? file->Close() : std::string();
    if (reason.empty()) reason = failure.what();
    err << "vellamir-batch merge: cannot write '" << *options.output << "': " << reason << '\n';
    return kRefused;
  }
  return kSuccess;
}

}  // namespace vellamir::batch
