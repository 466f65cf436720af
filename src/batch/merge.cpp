#include "batch/merge.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

#include "batch/checked_output.h"
#include "batch/count_sums.h"
#include "batch/experiment_csv.h"
#include "batch/option_table.h"
#include "batch/shard_record.h"
#include "platform/exit_status.h"
#include "platform/pending_file.h"
#include "version.h"

namespace vellamir::batch {

namespace {

constexpr int kSuccess = kExitSuccess;
constexpr int kRefused = kExitFailed;
constexpr int kUsageError = kExitUsage;

// Shard files open at once: far below the usual limit of 1024 descriptors,
// however many shards there are. Others are reopened where they were left.
constexpr std::size_t kOpenAtOnce = 64;
// Summary rows summed per pass over the shards.
constexpr std::uint64_t kRowsPerBlock = 4096;

struct MergeOptions {
  std::optional<std::string> output;
  std::vector<std::string> files;
  bool help = false;
};

const std::vector<OptionSpec<MergeOptions>>& MergeOptionTable() {
  static const std::vector<OptionSpec<MergeOptions>> table = {
      {"--output", "FILE",
       "write to FILE (through a temporary file and a rename)\ninstead of standard output; FILE must not be a shard",
       [](MergeOptions& o, const std::string& v) {
         o.output = v;
         return v.empty() ? Applied::kInvalid : Applied::kTaken;
       }},
      {"--help", "", "show this help",
       [](MergeOptions& o, const std::string&) {
         o.help = true;
         return Applied::kStop;
       }},
  };
  return table;
}

std::variant<MergeOptions, std::string> ParseMergeOptions(const std::vector<std::string>& args) {
  MergeOptions options;
  const auto problem = ParseWithTable(args, MergeOptionTable(), options,
                                      [&](const std::string& file) { options.files.push_back(file); });
  if (problem) return *problem;
  return options;
}

class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ShardInput {
  std::string path;
  ShardRecord record;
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
      if (record.experiment != first.experiment || record.shard.count != first.shard.count) {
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
    shards.push_back({path, std::move(record)});
  }
  const std::uint64_t count = shards.front().record.shard.count;
  if (byIndex.size() != count) {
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

// Refuses an output that is one of the shards or one of their records,
// which writing would destroy.
void RefuseOutputAmongInputs(const std::string& output, const std::vector<ShardInput>& shards) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (const ShardInput& shard : shards) {
    for (const std::string& input : {shard.path, ShardRecordPath(shard.path)}) {
      if (fs::equivalent(output, input, error)) {
        throw Refusal("--output '" + output + "' is " + input + ", one of the inputs: name another file");
      }
    }
  }
}

// The shards' lines, read in any order across the shards with at most
// kOpenAtOnce files open; a shard that was closed to make room is reopened
// where its reading stopped.
class ShardLines {
 public:
  explicit ShardLines(const std::vector<ShardInput>& shards) : shards_(shards), cursors_(shards.size()) {}

  std::string Next(std::size_t shard) {
    std::ifstream& in = Open(shard);
    std::string line;
    if (!std::getline(in, line) || in.eof()) throw Refusal(shards_[shard].path + ": ends early");
    cursors_[shard].offset += line.size() + 1;
    return line;
  }

  void ExpectEnd(std::size_t shard) {
    if (Open(shard).peek() != std::char_traits<char>::eof()) {
      throw Refusal(shards_[shard].path + ": has rows left over");
    }
  }

  // Back to the first line of every shard.
  void Rewind() {
    for (Cursor& cursor : cursors_) cursor = {};
    open_.clear();
  }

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

  std::ifstream& Open(std::size_t shard) {
    cursors_[shard].lastUse = ++uses_;
    for (OpenFile& file : open_) {
      if (file.shard == shard) return *file.in;
    }
    if (open_.size() == kOpenAtOnce) {
      const auto leastRecent = std::min_element(open_.begin(), open_.end(), [&](const OpenFile& a, const OpenFile& b) {
        return cursors_[a.shard].lastUse < cursors_[b.shard].lastUse;
      });
      open_.erase(leastRecent);
    }
    auto in = std::make_unique<std::ifstream>(shards_[shard].path, std::ios::binary);
    if (!*in || !in->seekg(static_cast<std::streamoff>(cursors_[shard].offset))) {
      throw Refusal(shards_[shard].path + ": cannot be read");
    }
    open_.push_back({shard, std::move(in)});
    return *open_.back().in;
  }

  const std::vector<ShardInput>& shards_;
  std::vector<Cursor> cursors_;
  std::vector<OpenFile> open_;
  std::uint64_t uses_ = 0;
};

void ExpectHeader(ShardLines& lines, std::size_t shard, const std::string& header) {
  if (lines.Next(shard) + '\n' != header) throw Refusal(lines.Path(shard) + ": has not the expected header");
}

// Per-run rows: run g of the experiment is in shard g modulo N, each run's
// rows together, in order. Every row must begin with the setting, run, seed
// and step that the experiment gives it.
void MergeRuns(const ExperimentPlan& plan, std::uint64_t steps, ShardLines& lines, std::size_t count,
               std::ostream& out) {
  for (std::size_t shard = 0; shard < count; ++shard) ExpectHeader(lines, shard, RunsHeader());
  out << RunsHeader();
  std::string rows;
  for (std::uint64_t run = 0; run < plan.RunCount(); ++run) {
    const PlannedRun planned = plan.RunAt(run);
    const std::string prefix = RunPrefix(plan.SettingAt(planned.setting), planned);
    const auto shard = static_cast<std::size_t>(ShardOf(run, count));
    for (std::uint64_t step = 1; step <= steps; ++step) {
      const std::string line = lines.Next(shard);
      const std::string key = prefix + std::to_string(step) + ',';
      if (!line.starts_with(key)) throw Refusal(lines.Path(shard) + ": its rows do not match its experiment");
      rows += line;
      rows += '\n';
    }
    out << rows;
    rows.clear();
    ThrowIfFailed(out);
  }
  for (std::size_t shard = 0; shard < count; ++shard) lines.ExpectEnd(shard);
}

// Partial sums: every shard has the same rows (setting and step); their
// sums add up to the whole experiment's, over all its runs of the setting.
void MergeSums(const ExperimentPlan& plan, std::uint64_t steps, ShardLines& lines, std::size_t count,
               std::ostream& out) {
  for (std::size_t shard = 0; shard < count; ++shard) ExpectHeader(lines, shard, PartialSumsHeader());
  out << SummaryHeader();
  const std::uint64_t rows = plan.SettingCount() * steps;
  std::vector<CountSums> totals;
  for (std::uint64_t first = 0; first < rows; first += kRowsPerBlock) {
    const std::uint64_t block = std::min(kRowsPerBlock, rows - first);
    totals.assign(block, CountSums{});
    for (std::size_t shard = 0; shard < count; ++shard) {
      for (std::uint64_t row = 0; row < block; ++row) {
        const std::uint64_t at = first + row;
        const std::string key = SettingAndStep(plan.SettingAt(at / steps), at % steps + 1);
        const auto sums = ReadPartialSumsRow(lines.Next(shard), key);
        if (const auto* problem = std::get_if<RowProblem>(&sums)) {
          throw Refusal(lines.Path(shard) + (*problem == RowProblem::kOtherKey
                                                 ? ": its rows do not match its experiment"
                                                 : ": a row is not partial sums"));
        }
        totals[row].Add(std::get<CountSums>(sums));
      }
    }
    std::string text;
    for (std::uint64_t row = 0; row < block; ++row) {
      if (totals[row].Runs() != plan.RunsPerSetting()) {
        throw Refusal("the shards' partial sums do not add up to " + std::to_string(plan.RunsPerSetting()) +
                      " runs a setting");
      }
      const std::uint64_t at = first + row;
      text += SummaryRow(SettingAndStep(plan.SettingAt(at / steps), at % steps + 1), totals[row]);
    }
    out << text;
    ThrowIfFailed(out);
  }
  for (std::size_t shard = 0; shard < count; ++shard) lines.ExpectEnd(shard);
}

void MergeInto(const std::vector<ShardInput>& shards, ShardLines& lines, std::ostream& out) {
  const ShardRecord& record = shards.front().record;
  BatchOptions whole = record.identity.options;
  whole.shard.reset();  // the unsharded experiment's order
  const ExperimentPlan plan(whole, record.identity.seed);
  if (record.PartialSums()) {
    MergeSums(plan, record.Steps(), lines, shards.size(), out);
  } else {
    MergeRuns(plan, record.Steps(), lines, shards.size(), out);
  }
}

// Takes every byte and keeps none: the checking pass before the real one.
class Discard final : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

}  // namespace

std::string MergeUsage() {
  return R"(Usage: vellamir-batch merge [--output FILE] SHARD_FILE...

Joins the outputs of an experiment's shards (each written with --shard I/N
and --output, which also writes SHARD_FILE.shard.json) into exactly what the
unsharded experiment writes: per-run rows in the unsharded order, or, for
--summary, the summary computed from the summed partial sums.

It refuses, naming the file and the reason, when a shard is missing,
appears twice, is truncated or changed, belongs to another experiment
(other options, seed, steps or program version), or holds rows that its
experiment does not give; then nothing is written. Any number of shards
can be merged.

)" + DescribeOptions(MergeOptionTable()) +
         R"(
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
  std::optional<platform::PendingFile> file;  // removed unless complete
  try {
    const std::vector<ShardInput> shards = CheckedShards(options.files);
    if (options.output) RefuseOutputAmongInputs(*options.output, shards);
    ShardLines lines(shards);
    // Every row is checked before the first byte is written, so that a
    // refused merge writes nothing, also to standard output.
    Discard discard;
    std::ostream check(&discard);
    MergeInto(shards, lines, check);
    lines.Rewind();
    if (!options.output) {
      MergeInto(shards, lines, out);
      return kSuccess;  // standard output is checked by the caller
    }
    file.emplace(*options.output);
    if (!file->OpenError().empty()) throw OutputFailed(file->OpenError());
    MergeInto(shards, lines, file->Stream());
    if (const std::string problem = file->Commit(); !problem.empty()) throw OutputFailed(problem);
  } catch (const Refusal& refusal) {
    err << "vellamir-batch merge: " << refusal.what() << '\n';
    return kRefused;
  } catch (const OutputFailed& failure) {
    if (!options.output) return kRefused;  // standard output: reported by the caller
    std::string reason = file ? file->Close() : std::string();
    if (reason.empty()) reason = failure.what();
    err << "vellamir-batch merge: " << CannotWrite("output", *options.output, reason) << '\n';
    return kRefused;
  }
  return kSuccess;
}

}  // namespace vellamir::batch
