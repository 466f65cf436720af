/*
 * Turns the argument list into checked options, a request for help or the version, or the first
 * usage error. ParseBatchOptions walks the arguments once, left to right: it handles plain flags
 * itself and looks up every other name in the table from ValueOptions(), whose setter converts the
 * text and stores it. Rules that span several options wait for CheckCombination after the last
 * argument, so they hold in whatever order the options were given.
 */
#include "batch_options.h"

#include <charconv>
#include <functional>
#include <map>

#include "runtime/unsigned_text.h"

namespace vellamir::batch {

namespace {

std::optional<std::uint64_t> ParseUnsigned(std::string_view text) { return ParseUnsigned64(text); }

// Splits at the first 'x', columns before rows: "101x50" gives 101 columns and 50 rows. A missing
// 'x', an unreadable number or a side outside 1 to kMaxSide gives none.
std::optional<LatticeSize> ParseLattice(std::string_view text) {
  const auto cross = text.find('x');
  if (cross == std::string_view::npos) return std::nullopt;
  const auto cols = ParseUnsigned(text.substr(0, cross));
  const auto rows = ParseUnsigned(text.substr(cross + 1));
  if (!cols || !rows) return std::nullopt;
  // The range is tested on the 64-bit values, before the casts below: cast first, 4294967297 would
  // turn into 1 and pass.
  const auto inRange = [](std::uint64_t side) { return side >= 1 && side <= GrowthModel::kMaxSide; };
  if (!inRange(*cols) || !inRange(*rows)) return std::nullopt;
  return LatticeSize{static_cast<std::int32_t>(*cols), static_cast<std::int32_t>(*rows)};
}

// Cuts at every comma and keeps empty pieces: "10,,20" gives "10", "" and "20". An empty list
// gives one empty item, so the result always has at least one.
std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    // At the last item comma is npos, and npos - start is still larger than what remains, so
    // substr stops at the end of the string.
    items.push_back(list.substr(start, comma - start));
    if (comma == std::string::npos) return items;
    // After a trailing comma this equals the list's size, which find and substr both accept; the
    // next turn then adds an empty last item.
    start = comma + 1;
  }
}

// Reads NAME=LIST, split at the first '=': "death=20,30" gives Death with the values "20" and
// "30".
std::optional<Variation> ParseVariation(const std::string& text) {
  static const std::map<std::string, Variation::Name, std::less<>> names = {
      {"probab", Variation::Name::Probab},
      {"statprob", Variation::Name::StatProb},
      {"death", Variation::Name::Death},
      {"random-cells", Variation::Name::RandomCells},
      {"aging", Variation::Name::Aging}};
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos) return std::nullopt;
  const auto name = names.find(std::string_view(text).substr(0, equals));
  if (name == names.end()) return std::nullopt;
  Variation variation{name->second, SplitList(text.substr(equals + 1))};
  // The two on/off settings have their values checked here, so "aging=" fails on its one empty
  // item. The values of the other three are kept as text and not checked at this point.
  const bool box = variation.name == Variation::Name::RandomCells || variation.name == Variation::Name::Aging;
  if (box) {
    for (const std::string& value : variation.values) {
      if (value != "on" && value != "off") return std::nullopt;
    }
  }
  return variation;
}

std::optional<Shard> ParseShard(const std::string& text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return std::nullopt;
  const auto index = ParseUnsigned(std::string_view(text).substr(0, slash));
  const auto count = ParseUnsigned(std::string_view(text).substr(slash + 1));
  if (!index || !count || *count == 0 || *index >= *count) return std::nullopt;
  return Shard{*index, *count};
}

using ValueSetter = std::function<bool(BatchOptions&, const std::string&)>;

// Maps each option that takes a value to the setter that stores it; false means the value is
// refused. A setter may already have changed the options by then, which does no harm because the
// caller returns a UsageError in their place. A repeated option overwrites its earlier value,
// except --vary, which adds to a list. The map is built on the first call and lives until the
// program ends, so the reference stays valid.
const std::map<std::string, ValueSetter, std::less<>>& ValueOptions() {
  static const std::map<std::string, ValueSetter, std::less<>> options = {
      {"--steps",
       [](BatchOptions& o, const std::string& v) {
         const auto steps = ParseUnsigned(v);
         if (steps) o.steps = *steps;
         return steps.has_value();
       }},
      {"--seed",
       [](BatchOptions& o, const std::string& v) {
         o.seed = ParseUnsigned(v);
         return o.seed.has_value();
       }},
      {"--probab", [](BatchOptions& o, const std::string& v) { return o.probab = v, true; }},
      {"--statprob", [](BatchOptions& o, const std::string& v) { return o.statProb = v, true; }},
      {"--death", [](BatchOptions& o, const std::string& v) { return o.death = v, true; }},
      {"--lattice",
       [](BatchOptions& o, const std::string& v) {
         const auto lattice = ParseLattice(v);
         if (lattice) o.lattice = *lattice;
         return lattice.has_value();
       }},
      {"--snapshot",
       [](BatchOptions& o, const std::string& v) {
         o.snapshot = v;
         // An empty path, as "--snapshot=" gives, is refused here and not left to fail when the
         // file is opened.
         return !v.empty();
       }},
      {"--runs",
       [](BatchOptions& o, const std::string& v) {
         o.runs = ParseUnsigned(v);
         return o.runs.has_value() && *o.runs > 0;
       }},
      {"--vary",
       [](BatchOptions& o, const std::string& v) {
         const auto variation = ParseVariation(v);
         // Variations are kept in command-line order; a name given twice is accepted here and
         // caught by CheckCombination.
         if (variation) o.vary.push_back(*variation);
         return variation.has_value();
       }},
      {"--jobs",
       [](BatchOptions& o, const std::string& v) {
         const auto jobs = ParseUnsigned(v);
         // The upper limit is applied to the 64-bit number, so the cast to unsigned below cannot
         // drop digits.
         if (!jobs || *jobs == 0 || *jobs > 1024) return false;
         o.jobs = static_cast<unsigned>(*jobs);
         return true;
       }},
      {"--meta",
       [](BatchOptions& o, const std::string& v) {
         o.meta = v;
         return !v.empty();
       }},
      {"--shard",
       [](BatchOptions& o, const std::string& v) {
         o.shard = ParseShard(v);
         return o.shard.has_value();
       }},
      {"--output",
       [](BatchOptions& o, const std::string& v) {
         o.output = v;
         return !v.empty();
       }},
  };
  return options;
}

// Checks what no single setter can see, since a later argument may still change the picture; the
// first broken rule is the one reported.
ParseResult CheckCombination(const BatchOptions& options) {
  for (std::size_t i = 0; i < options.vary.size(); ++i) {
    // Comparing only with earlier entries meets each pair once and never an entry with itself.
    for (std::size_t j = 0; j < i; ++j) {
      if (options.vary[i].name == options.vary[j].name) {
        std::string message = "'";
        message += NameOf(options.vary[i].name);
        message += "' is varied twice";
        return UsageError{message};
      }
    }
  }
  if (options.ExperimentMode() && options.snapshot) {
    return UsageError{"--snapshot works with a single run only"};
  }
  if (!options.ExperimentMode() && options.shard) {
    return UsageError{"--shard needs an experiment (--runs, --vary or --summary)"};
  }
  return options;
}

}  // namespace

// The spellings must match the keys in ParseVariation, so that a message names the setting as the
// user typed it.
std::string NameOf(Variation::Name name) {
  switch (name) {
    case Variation::Name::Probab:
      return "probab";
    case Variation::Name::StatProb:
      return "statprob";
    case Variation::Name::Death:
      return "death";
    case Variation::Name::RandomCells:
      return "random-cells";
    case Variation::Name::Aging:
      return "aging";
  }
  // Reached only with a value outside the enumerators; it keeps control from running off the end
  // of the function.
  return {};
}

// Stops at the first argument that settles the result: "--help --bad" asks for help, while "--bad
// --help" reports the unknown option.
ParseResult ParseBatchOptions(const std::vector<std::string>& args) {
  BatchOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // Only the first '=' splits, so "--vary=death=20,30" becomes "--vary" with the value
    // "death=20,30". An argument without the leading dashes is left whole.
    if (const auto equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
    }

    // Flags match only without a value. "--help=x" falls through to the table, which has no flags
    // in it, and ends as an unknown option.
    if (name == "--help" && !value) return HelpRequested{};
    if (name == "--version" && !value) return VersionRequested{};
    if (name == "--random-cells" && !value) {
      options.randomCells = true;
      continue;
    }
    if (name == "--aging" && !value) {
      options.aging = true;
      continue;
    }
    if (name == "--summary" && !value) {
      options.summary = true;
      continue;
    }

    const auto& valueOptions = ValueOptions();
    const auto option = valueOptions.find(name);
    // The message quotes args[i] and not name, which has already lost its "=" part.
    if (option == valueOptions.end()) return UsageError{"unknown option '" + args[i] + "'"};
    if (!value) {
      if (i + 1 == args.size()) return UsageError{"option '" + name + "' needs a value"};
      // Steps past the value so that the loop does not read it as an option. The next argument is
      // taken whatever it looks like: in "--meta --aging" the path is "--aging".
      value = args[++i];
    }
    if (!option->second(options, *value)) {
      return UsageError{"invalid value '" + *value + "' for option '" + name + "'"};
    }
  }
  return CheckCombination(options);
}

// The text is one literal, with nothing computed from the table or the defaults, so a new option,
// default or limit has to be entered here as well.
std::string BatchUsage() {
  return R"(Usage: vellamir-batch [OPTION]...
  or:  vellamir-batch merge [--output FILE] SHARD_FILE...

Runs the Vellamir growth model without a window and writes the counts of every
step as CSV to standard output: step,total,state2,state1.

  --steps N            time steps after the set-up (default 300; 0 allowed)
  --seed S             unsigned 64-bit seed that makes the run reproducible
                       (default: taken from the clock and shown on stderr)
  --probab TEXT        growth probability in percent (default "100")
  --statprob TEXT      state 1/2 probability in percent (default "60")
  --death TEXT         death age in steps (default "30")
  --random-cells       plant 21 random seeds besides the centre seed
  --aging              let cells age and die
  --lattice COLSxROWS  lattice size in sites, 1 to 4096 a side (default 101x101)
  --snapshot FILE.png  after the last step, save the lattice picture
                       (4 pixels a site) as a PNG
  --help               show this help
  --version            show the program's version

Experiments (any of --runs, --vary, --summary) write long-format CSV with
the setting and run in front of every row:

  --runs R             R repetitions of every setting; run r uses seed S + r
  --vary NAME=LIST     vary probab, statprob or death over comma-separated
                       field texts, or random-cells or aging over on/off;
                       repeatable, the experiment runs every combination
  --jobs J             worker threads (default: one per processor); the
                       output is the same for every J
  --summary            one row per setting and step: mean and sample standard
                       deviation of each count over the runs
  --meta FILE.json     write the version, date, command line, settings and
                       seeds beside the results (also for a single run)
  --shard I/N          run only the runs whose index is I modulo N; with
                       --summary the shard writes partial sums; join the
                       shards with `vellamir-batch merge`
  --output FILE        write the CSV to FILE instead of standard output,
                       under a temporary name that is renamed only when
                       complete; a shard also writes FILE.shard.json, the
                       record that `merge` checks

Merging shards: vellamir-batch merge [--output FILE] SHARD_FILE...
  writes exactly what the unsharded experiment writes, after checking that
  every shard of one experiment is there once and complete.

Exit status: 0 when every output is complete, 2 for a usage error or a field
text that is not an integer, 1 when standard output, the snapshot or the
metadata cannot be written completely (the message names the output and the
system's reason).
)";
}

}  // namespace vellamir::batch
