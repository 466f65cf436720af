/*
 * Turns the batch runner's arguments into a BatchOptions value and writes its usage text, both
 * from the same option tables. ParseBatchOptions hands the joined table to ParseWithTable, which
 * calls the matching entry's apply function; that function parses the value and stores it in a
 * ParseState. The small parsers return an empty optional for bad text, which becomes kInvalid and
 * finally a UsageError. Each option is judged alone here; whether the options fit together is left
 * to Validate.
 */
#include "experiment/batch_options.h"

#include "core/runtime/option_table.h"
#include "core/runtime/unsigned_text.h"
#include "export/png_encoding.h"

namespace vellamir::experiment {

namespace {

// The two flags sit beside the options because kStop ends the parsing without a problem, just as a
// complete parse does; they are what tells the cases apart afterwards.
struct ParseState {
  BatchOptions options;
  bool help = false;
  bool version = false;
};

using Spec = OptionSpec<ParseState>;

// For options that take a value only: on kInvalid, ParseWithTable quotes the value in its message,
// and a bare flag has none.
Applied TakenIf(bool valid) { return valid ? Applied::kTaken : Applied::kInvalid; }

std::optional<std::uint64_t> ParseUnsigned(std::string_view text) { return ParseUnsigned64(text); }

std::optional<LatticeSize> ParseLattice(std::string_view text) {
  // The split is at the first "x", so "10x20x30" fails: its second part, "20x30", is not all
  // digits. Columns come first.
  const auto cross = text.find('x');
  if (cross == std::string_view::npos) return std::nullopt;
  const auto cols = ParseUnsigned(text.substr(0, cross));
  const auto rows = ParseUnsigned(text.substr(cross + 1));
  if (!cols || !rows) return std::nullopt;
  // Both sides must pass before they are narrowed to 32 bits below.
  if (!AcceptsSide(*cols) || !AcceptsSide(*rows)) return std::nullopt;
  return LatticeSize{static_cast<std::int32_t>(*cols), static_cast<std::int32_t>(*rows)};
}

// Keeps empty items: "1,,2" gives "1", "" and "2", and an empty list gives one empty item, so the
// result has at least one element. Refusing an empty item is up to the caller.
std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    // After the last comma, `comma` is npos and the count is huge; substr cuts it off at the end
    // of the text.
    items.push_back(list.substr(start, comma - start));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

std::optional<Variation> ParseVariation(const std::string& text) {
  // Only the first "=" separates name and list. The form "--vary=NAME=1,2" works too, since
  // ParseWithTable has by then cut the text at its own first "=".
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos) return std::nullopt;
  const SettingField* field = FindSettingField(text.substr(0, equals));
  if (field == nullptr) return std::nullopt;
  Variation variation{field, SplitList(text.substr(equals + 1))};
  // One value that the field does not accept refuses the whole option. Repeated values are kept as
  // they were typed.
  for (const std::string& value : variation.values) {
    if (!field->Accepts(value)) return std::nullopt;
  }
  return variation;
}

// Valued takes a pointer to a function of a std::string, which a function of a string_view does
// not match; this and UnsignedOf adapt the signature.
std::optional<LatticeSize> LatticeOf(const std::string& text) { return ParseLattice(text); }

std::optional<Shard> ParseShard(const std::string& text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return std::nullopt;
  const auto index = ParseUnsigned(std::string_view(text).substr(0, slash));
  const auto count = ParseUnsigned(std::string_view(text).substr(slash + 1));
  // The index counts from 0: with a count of 4, "0/4" to "3/4" are accepted and "4/4" is refused.
  // A count of 0 would leave no valid remainder.
  if (!index || !count || *count == 0 || *index >= *count) return std::nullopt;
  return Shard{*index, *count};
}

// An option whose value is a number of its own grammar.
template <typename T>
Spec Valued(std::string name, std::string value, std::string help, std::optional<T> (*parse)(const std::string&),
            void (*store)(BatchOptions&, T)) {
  // Nothing is stored unless the text parsed. Callers name T explicitly, because it cannot be
  // deduced from the lambda they pass as `store`.
  return {std::move(name), std::move(value), std::move(help), [parse, store](ParseState& s, const std::string& v) {
            const std::optional<T> parsed = parse(v);
            if (parsed) store(s.options, *parsed);
            return TakenIf(parsed.has_value());
          }};
}

Spec FileOption(std::string name, std::string value, std::string help,
                std::optional<std::string> BatchOptions::*member) {
  // The pointer to member selects which file name is set. An empty name, as in "--output=", is
  // stored before it is refused, but ParseBatchOptions then returns the error and drops the state.
  // Whether the file can be written is not tested here.
  return {std::move(name), std::move(value), std::move(help), [member](ParseState& s, const std::string& v) {
            s.options.*member = v;
            return TakenIf(!v.empty());
          }};
}

std::optional<std::uint64_t> UnsignedOf(const std::string& v) { return ParseUnsigned(v); }

std::optional<std::uint64_t> PositiveOf(const std::string& v) {
  const auto n = ParseUnsigned(v);
  return n && *n > 0 ? n : std::nullopt;
}

// The range test also makes the later cast to int in the --snapshot-scale entry lossless; JobsOf
// does the same for the worker count.
std::optional<std::uint64_t> ScaleOf(const std::string& v) {
  const auto n = ParseUnsigned(v);
  return n && *n >= exporting::kMinPictureScale && *n <= exporting::kMaxPictureScale ? n : std::nullopt;
}

std::optional<std::uint64_t> JobsOf(const std::string& v) {
  const auto n = ParseUnsigned(v);
  return n && *n >= 1 && *n <= 1024 ? n : std::nullopt;
}

// "births, deaths, ..." broken into lines of a help text's width.
std::string WrappedMeasureNames() {
  std::string text;
  std::size_t line = 0;
  for (const Measure& measure : Measures()) {
    // The last name is recognised by its address, so Measures() must refer to the same elements on
    // every call.
    const std::string name = std::string(measure.name) + (&measure == &Measures().back() ? "" : ",");
    // `line` is the length of the current line and the 1 is the joining space: at 45 characters, a
    // name of 6 with its comma still fits (52), one of 7 starts a new line.
    if (line > 0 && line + 1 + name.size() > 52) {
      text += '\n';
      line = 0;
    } else if (line > 0) {
      text += ' ';
      ++line;
    }
    text += name;
    line += name.size();
  }
  return text;
}

// The options of a single run: the steps, the seed, one per setting (from
// the settings' table, with the window's defaults), the lattice, the picture.
std::vector<Spec> RunOptions() {
  // The order of the entries is the order in the help text. Where an option is repeated, the later
  // value replaces the earlier one, except for --measure, which adds to its list.
  std::vector<Spec> table;
  table.push_back(Valued<std::uint64_t>(
      "--steps", "N", "time steps after the set-up (default " + std::to_string(kRunLength) + "; 0 allowed)", UnsignedOf,
      [](BatchOptions& o, std::uint64_t n) { o.steps = n; }));
  table.push_back(Valued<std::uint64_t>("--seed", "S",
                                        "unsigned 64-bit seed that makes the run reproducible\n"
                                        "(default: taken from the clock and shown on stderr)",
                                        UnsignedOf, [](BatchOptions& o, std::uint64_t n) { o.seed = n; }));
  const ModelSettings defaults;
  for (const SettingField& field : SettingFields()) {
    const std::string help = field.IsBox() ? field.help : field.help + " (default \"" + field.ValueIn(defaults) + "\")";
    // A box setting has an empty value name and so is a bare flag: giving it switches the box on,
    // and "--name=..." is refused as unknown. Other settings take any text and are stored
    // unchecked, so a text that is not an integer is not reported at this point.
    table.push_back({std::string("--") + field.name, field.IsBox() ? "" : "TEXT", help,
                     [&field](ParseState& s, const std::string& v) {
                       field.Set(s.options.settings, field.IsBox() ? kBoxOn : v);
                       return Applied::kTaken;
                     }});
  }
  table.push_back(Valued<LatticeSize>("--lattice", "COLSxROWS",
                                      "lattice size in sites, 1 to 4096 a side (default 101x101)", LatticeOf,
                                      [](BatchOptions& o, LatticeSize l) { o.lattice = l; }));
  table.push_back(FileOption("--snapshot", "FILE.png", "after the last step, save the lattice picture as a PNG",
                             &BatchOptions::snapshot));
  table.push_back(
      Valued<std::uint64_t>("--snapshot-scale", "N",
                            "pixels a site in the snapshot, " + std::to_string(exporting::kMinPictureScale) + " to " +
                                std::to_string(exporting::kMaxPictureScale) + "\n(default " +
                                std::to_string(kPixelsPerSite) + ", as the window shows it; 1 suits\nlarge lattices)",
                            ScaleOf, [](BatchOptions& o, std::uint64_t n) { o.snapshotScale = static_cast<int>(n); }));
  // AddMeasures returns a value when it refuses the list, hence the negation; its own result is
  // not passed on, and the user sees the general "invalid value" message.
  table.push_back(
      {"--measure", "LIST",
       "after each step also write these measures of form,\n"
       "a column each after the counts: comma-separated\n"
       "names or \"all\", repeatable; the names:\n" +
           WrappedMeasureNames(),
       [](ParseState& s, const std::string& v) { return TakenIf(!AddMeasures(v, s.options.measures).has_value()); }});
  // Stopping leaves later arguments unread: "--help --bogus" shows the help, while "--bogus
  // --help" is an error.
  table.push_back({"--help", "", "show this help", [](ParseState& s, const std::string&) {
                     s.help = true;
                     return Applied::kStop;
                   }});
  table.push_back({"--version", "", "show the program's version", [](ParseState& s, const std::string&) {
                     s.version = true;
                     return Applied::kStop;
                   }});
  return table;
}

std::vector<Spec> ExperimentOptions() {
  std::vector<Spec> table;
  table.push_back(Valued<std::uint64_t>("--runs", "R", "R repetitions of every setting; run r uses seed S + r",
                                        PositiveOf, [](BatchOptions& o, std::uint64_t r) { o.runs = r; }));
  // Each --vary appends, so the variations stay in the order of the command line.
  table.push_back(Valued<Variation>("--vary", "NAME=LIST",
                                    "vary " + SettingNames(false) + " over comma-separated\nfield texts, or " +
                                        SettingNames(true) + " over " + kBoxOn + "/" + kBoxOff +
                                        ";\nrepeatable, the experiment runs every combination",
                                    ParseVariation, [](BatchOptions& o, Variation v) { o.vary.push_back(v); }));
  table.push_back(Valued<std::uint64_t>(
      "--jobs", "J", "worker threads, 1 to 1024 (default: one per\nprocessor); the output is the same for every J",
      JobsOf, [](BatchOptions& o, std::uint64_t j) { o.jobs = static_cast<unsigned>(j); }));
  table.push_back({"--summary", "",
                   "one row per setting and step: mean and sample standard\n"
                   "deviation of each count over the runs",
                   [](ParseState& s, const std::string&) {
                     s.options.summary = true;
                     return Applied::kTaken;
                   }});
  table.push_back(FileOption("--plot", "FILE.png",
                             "with --summary, also draw each setting's mean counts\n"
                             "over the steps, with a band of one standard deviation",
                             &BatchOptions::plot));
  table.push_back({"--plot-measure", "NAME",
                   "draw the mean of this measure (one of --measure's)\n"
                   "instead of the counts",
                   [](ParseState& s, const std::string& v) {
                     // Looked up at once, so an unknown name is refused during parsing.
                     s.options.plotMeasure = FindMeasure(v);
                     return TakenIf(s.options.plotMeasure.has_value());
                   }});
  table.push_back(FileOption("--heatmap", "FILE.png",
                             "with --summary of exactly two --vary, also draw a\n"
                             "grid of their values coloured by the mean of one\n"
                             "count or measure at the last step",
                             &BatchOptions::heatmap));
  table.push_back({"--heatmap-measure", "NAME",
                   "what colours the heat map: total, state2, state1 or\n"
                   "one of --measure's (default total)",
                   [](ParseState& s, const std::string& v) {
                     // Kept as text and tested only for being empty, unlike --plot-measure: the
                     // help also allows the three counts here.
                     s.options.heatmapMeasure = v;
                     return TakenIf(!v.empty());
                   }});
  table.push_back(FileOption("--meta", "FILE.json",
                             "write the version, date, command line, settings and\n"
                             "seeds beside the results (also for a single run)",
                             &BatchOptions::meta));
  table.push_back(Valued<Shard>("--shard", "I/N",
                                "run only the runs whose index is I modulo N; with\n"
                                "--summary the shard writes partial sums; join the\n"
                                "shards with `vellamir-batch merge`",
                                ParseShard, [](BatchOptions& o, Shard s) { o.shard = s; }));
  table.push_back(FileOption("--output", "FILE",
                             "write the CSV to FILE instead of standard output,\n"
                             "under a temporary name that is renamed only when\n"
                             "complete; a shard also writes FILE.shard.json, the\n"
                             "record that `merge` checks",
                             &BatchOptions::output));
  return table;
}

// Built once, on the first call, and shared afterwards. ParseWithTable takes the last entry that
// matches, so an experiment option with the name of a run option would take its place.
const std::vector<Spec>& AllOptions() {
  static const std::vector<Spec> table = [] {
    std::vector<Spec> all = RunOptions();
    for (Spec& spec : ExperimentOptions()) all.push_back(std::move(spec));
    return all;
  }();
  return table;
}

}  // namespace

ParseResult ParseBatchOptions(const std::vector<std::string>& args) {
  ParseState state;
  // No handler for positional words is passed, so a bare word that is not an option's value,
  // "merge" included, is reported as an unknown option, and so is "--".
  if (const auto problem = ParseWithTable(args, AllOptions(), state)) return UsageError{*problem};
  if (state.help) return HelpRequested{};
  if (state.version) return VersionRequested{};
  return state.options;  // checked as a whole by Validate
}

// Describes the two tables separately, rather than through AllOptions, so that the experiments'
// heading can stand between them. An option added to either table appears here by itself; the
// surrounding text has to be kept in step by hand.
std::string BatchUsage() {
  return "Usage: vellamir-batch [OPTION]...\n"
         "  or:  vellamir-batch merge [--output FILE] SHARD_FILE...\n"
         "\n"
         "Runs the Vellamir growth model without a window and writes the counts of every\n"
         "step as CSV to standard output: step,total,state2,state1.\n"
         "\n" +
         DescribeOptions(RunOptions()) +
         "\n"
         "Experiments (any of --runs, --vary, --summary) write long-format CSV with\n"
         "the setting and run in front of every row:\n"
         "\n" +
         DescribeOptions(ExperimentOptions()) +
         "\n"
         "Merging shards: vellamir-batch merge [--output FILE] SHARD_FILE...\n"
         "  writes exactly what the unsharded experiment writes, after checking that\n"
         "  every shard of one experiment is there once and complete.\n"
         "\n"
         "Exit status: 0 when every output is complete, 2 for a usage error, a field\n"
         "text that is not an integer or an experiment beyond its bounds, 1 when\n"
         "standard output, the snapshot or the metadata cannot be written completely\n"
         "(the message names the output and the system's reason).\n";
}

}  // namespace vellamir::experiment
