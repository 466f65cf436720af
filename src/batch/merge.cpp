/*
 * Merges shard files in two passes over the same lines: the first writes into a buffer that
 * discards everything and exists to raise a Refusal, the second, after a rewind, writes the real
 * output. Both passes go through MergeInto, which rebuilds the unsharded plan from the first
 * shard's record and picks the merge for per-run rows or for partial sums. ShardLines holds the
 * reading position of each shard, so headers, rows and the end check must be asked for in that
 * order. Problems travel as Refusal or OutputFailed exceptions, which RunMerge turns into a
 * message and an exit status.
 */
#include "batch/merge.h"

#include <algorithm>
#include <optional>

#include "batch/checked_output.h"
#include "batch/shard_lines.h"
#include "batch/shard_set.h"
#include "core/runtime/option_table.h"
#include "experiment/batch_options.h"
#include "experiment/count_sums.h"
#include "experiment/experiment_csv.h"
#include "experiment/experiment_plan.h"
#include "experiment/partial_sums_merge.h"
#include "platform/exit_status.h"
#include "platform/pending_file.h"

namespace vellamir::batch {

namespace {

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
         // An empty name, as a script with an unset variable might give, is a usage error and not
         // a request for standard output.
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

// The string alternative is the problem to report; otherwise the files keep the order in which
// they were given.
std::variant<MergeOptions, std::string> ParseMergeOptions(const std::vector<std::string>& args) {
  MergeOptions options;
  const auto problem = ParseWithTable(args, MergeOptionTable(), options,
                                      [&](const std::string& file) { options.files.push_back(file); });
  if (problem) return *problem;
  return options;
}

// Consumes the shard's first line, so it must run once per shard and pass, before any row is read.
// The newline is added back because the header has one and the line read does not.
void ExpectHeader(ShardLines& lines, std::size_t shard, const std::string& header) {
  if (lines.Next(shard) + '\n' != header) throw Refusal(lines.Path(shard) + ": has not the expected header");
}

// Per-run rows: run g of the experiment is in shard g modulo N, each run's
// rows together, in order. Every row must begin with the setting, run, seed
// and step that the experiment gives it.
void MergeRuns(const experiment::ExperimentPlan& plan, std::uint64_t steps, std::uint64_t sites,
               const MeasureSet& measures, ShardLines& lines, std::size_t count, std::ostream& out) {
  const std::string header = experiment::RunsHeader(measures);
  for (std::size_t shard = 0; shard < count; ++shard) ExpectHeader(lines, shard, header);
  out << header;
  std::string rows;
  for (std::uint64_t run = 0; run < plan.RunCount(); ++run) {
    const experiment::PlannedRun planned = plan.RunAt(run);
    const std::string prefix = experiment::RunPrefix(plan.SettingAt(planned.setting), planned);
    // With 3 shards, runs 0, 1, 2, 3 come from shards 0, 1, 2, 0. Each shard is therefore read
    // forward only, and one run's rows are all that is held here.
    const auto shard = static_cast<std::size_t>(experiment::ShardOf(run, count));
    for (std::uint64_t step = 1; step <= steps; ++step) {
      const std::string line = lines.Next(shard);
      // The closing comma is part of the key: without it, a row of step 10 would pass for step 1.
      const std::string key = prefix + std::to_string(step) + ',';
      if (!line.starts_with(key)) throw Refusal(lines.Path(shard) + ": its rows do not match its experiment");
      // The key has matched, so the line is at least that long and the rest holds just the
      // measured values.
      if (!experiment::AreRunValues(std::string_view(line).substr(key.size()), sites, measures)) {
        throw Refusal(lines.Path(shard) + ": a row's counts are not what a run can give");
      }
      rows += line;
      rows += '\n';
    }
    out << rows;
    rows.clear();
    ThrowIfFailed(out);
  }
  // Rows left over after the last expected one also refuse the shard; the loop above would not
  // notice them.
  for (std::size_t shard = 0; shard < count; ++shard) lines.ExpectEnd(shard);
}

// Partial sums: every shard has the same rows (setting and step), each the
// sums of exactly the setting's runs that the shard holds; they add up to
// the whole experiment's, over all its runs of the setting.
void MergeSums(const experiment::ExperimentPlan& plan, std::uint64_t steps, std::uint64_t sites,
               const MeasureSet& measures, ShardLines& lines, std::size_t count, std::ostream& out) {
  const std::string header = experiment::PartialSumsHeader(measures);
  for (std::size_t shard = 0; shard < count; ++shard) ExpectHeader(lines, shard, header);
  out << experiment::SummaryHeader(measures);
  const experiment::PartialSumsMerger merger(plan, steps, sites, count, measures);
  const std::uint64_t rows = merger.Rows();
  std::vector<experiment::CountSums> totals;
  // Works through the rows in blocks, so that memory depends on the block and not on the number of
  // rows or shards. For 10000 rows the blocks hold 4096, 4096 and 1808.
  for (std::uint64_t first = 0; first < rows; first += kRowsPerBlock) {
    const std::uint64_t block = std::min(kRowsPerBlock, rows - first);
    // Starts each block from empty sums; totals kept from the block before would be added to
    // unrelated rows.
    totals.assign(block, experiment::CountSums(measures));
    // Shards are the outer loop, so each is read for a whole block of consecutive lines before the
    // next one's turn. Swapping the loops would give the same sums but change shards at every
    // line.
    for (std::size_t shard = 0; shard < count; ++shard) {
      for (std::uint64_t row = 0; row < block; ++row) {
        const auto read = merger.Read(shard, first + row, lines.Next(shard));
        if (const auto* problem = std::get_if<experiment::PartialSumsProblem>(&read)) {
          throw Refusal(lines.Path(shard) + ": " + experiment::Describe(*problem));
        }
        totals[row].Add(std::get<experiment::CountSums>(read));
      }
    }
    std::string text;
    for (std::uint64_t row = 0; row < block; ++row) {
      // No summary means that the summed runs do not make up the whole setting, which can be told
      // only once every shard has been added.
      const std::optional<std::string> summary = merger.SummaryRowOf(first + row, totals[row]);
      if (!summary) throw Refusal(merger.MissingRuns());
      text += *summary;
    }
    out << text;
    ThrowIfFailed(out);
  }
  for (std::size_t shard = 0; shard < count; ++shard) lines.ExpectEnd(shard);
}

// Needs at least one shard, which RunMerge ensures by rejecting an empty file list. The position
// in `shards` must be the shard's own index, since the merges use it to find a run's rows.
void MergeInto(const std::vector<ShardInput>& shards, ShardLines& lines, std::ostream& out) {
  const ShardRecord& record = shards.front().record;
  experiment::BatchOptions whole = record.identity.options;
  whole.shard.reset();  // the unsharded experiment's order
  const experiment::ExperimentPlan plan(whole, record.identity.seed);
  // Widened before multiplying: 65536 columns by 65536 rows is 2^32 sites, one more than 32 bits
  // can hold.
  const std::uint64_t sites =
      static_cast<std::uint64_t>(whole.lattice.cols) * static_cast<std::uint64_t>(whole.lattice.rows);
  if (record.PartialSums()) {
    MergeSums(plan, record.Steps(), sites, whole.measures, lines, shards.size(), out);
  } else {
    MergeRuns(plan, record.Steps(), sites, whole.measures, lines, shards.size(), out);
  }
}

// Takes every byte and keeps none: the checking pass before the real one.
class Discard final : public std::streambuf {
 protected:
  // Maps eof to another value, because returning eof would count as a failed write and stop the
  // checking pass.
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

}  // namespace

// The option list comes from the table that the parser uses, so a new option appears in the help
// without a change here.
std::string MergeUsage() {
  return R"(Usage: vellamir-batch merge [--output FILE] SHARD_FILE...

Joins the outputs of an experiment's shards (each written with --shard I/N
and --output, which also writes SHARD_FILE.shard.json) into exactly what the
unsharded experiment writes: per-run rows in the unsharded order, or, for
--summary, the summary computed from the summed partial sums.

It refuses, naming the file and the reason, when a shard is missing,
appears twice, is not a regular file, is truncated or changed (its record
included), belongs to another experiment (other options, seed, steps or
program version), was written by an earlier version, or holds rows that its
experiment does not give or counts no run can have; then nothing is
written. Any number of shards can be merged.

)" + DescribeOptions(MergeOptionTable()) +
         R"(
Exit status: 0 on success, 1 when a shard is refused or an output cannot be
written, 2 for a usage error.
)";
}

// Nothing is opened for writing until the shards, the output's name and every row have been
// checked. Refusals and failed outputs become exit statuses here; other exceptions, such as
// running out of memory, go on to the caller.
int RunMerge(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto parsed = ParseMergeOptions(args);
  if (const auto* problem = std::get_if<std::string>(&parsed)) {
    err << "vellamir-batch merge: " << *problem << " (see merge --help)\n";
    return kExitUsage;
  }
  const MergeOptions& options = std::get<MergeOptions>(parsed);
  if (options.help) {
    out << MergeUsage();
    return kExitSuccess;
  }
  if (options.files.empty()) {
    err << "vellamir-batch merge: no shard files given (see merge --help)\n";
    return kExitUsage;
  }
  // Declared outside the try block so that the handler for a failed output can still close it and
  // ask for the reason.
  std::optional<platform::PendingFile> file;  // removed unless complete
  try {
    const std::vector<ShardInput> shards = CheckedShards(options.files);
    if (options.output) {
      // Comes before the output is opened, since replacing a shard with the merged result would
      // destroy an input.
      RefuseOutputAmongInputs(*options.output, shards);
    } else {
      RefuseStandardOutputAmongInputs(shards);
    }
    const ShardSnapshot snapshot(shards);  // every shard read once, here
    ShardLines lines(shards, snapshot);
    // Every row is checked before the first byte is written, so that a
    // refused merge writes nothing, also to standard output.
    Discard discard;
    std::ostream check(&discard);
    MergeInto(shards, lines, check);
    // The checking pass has read every shard to its end; without this the second pass would find
    // no header.
    lines.Rewind();
    if (!options.output) {
      MergeInto(shards, lines, out);
      return kExitSuccess;  // standard output is checked by the caller
    }
    // Created only after the checking pass, so a refused shard leaves no temporary file behind.
    file.emplace(*options.output);
    if (!file->OpenError().empty()) throw OutputFailed(file->OpenError());
    MergeInto(shards, lines, file->Stream());
    // Commit is the last step that can fail, and its problem is handled like any failed write.
    if (const std::string problem = file->Commit(); !problem.empty()) throw OutputFailed(problem);
  } catch (const Refusal& refusal) {
    err << "vellamir-batch merge: " << refusal.what() << '\n';
    return kExitFailed;
  } catch (const OutputFailed& failure) {
    if (!options.output) return kExitFailed;  // standard output: reported by the caller
    // The reason from closing the file is preferred; the exception's own text is the fallback when
    // closing gives none.
    std::string reason = file ? file->Close() : std::string();
    if (reason.empty()) reason = failure.what();
    err << "vellamir-batch merge: " << CannotWrite("output", *options.output, reason) << '\n';
    return kExitFailed;
  }
  return kExitSuccess;
}

}  // namespace vellamir::batch
