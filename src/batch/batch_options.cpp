#include "batch_options.h"

#include <charconv>
#include <functional>
#include <map>

namespace vellamir::batch {

namespace {

std::optional<std::uint64_t> ParseUnsigned(std::string_view text) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<LatticeSize> ParseLattice(std::string_view text) {
  const auto cross = text.find('x');
  if (cross == std::string_view::npos) return std::nullopt;
  const auto cols = ParseUnsigned(text.substr(0, cross));
  const auto rows = ParseUnsigned(text.substr(cross + 1));
  if (!cols || !rows) return std::nullopt;
  const auto inRange = [](std::uint64_t side) { return side >= 1 && side <= GrowthModel::kMaxSide; };
  if (!inRange(*cols) || !inRange(*rows)) return std::nullopt;
  return LatticeSize{static_cast<std::int32_t>(*cols), static_cast<std::int32_t>(*rows)};
}

using ValueSetter = std::function<bool(BatchOptions&, const std::string&)>;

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
         return !v.empty();
       }},
  };
  return options;
}

}  // namespace

ParseResult ParseBatchOptions(const std::vector<std::string>& args) {
  BatchOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    if (const auto equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
    }

    if (name == "--help" && !value) return HelpRequested{};
    if (name == "--random-cells" && !value) {
      options.randomCells = true;
      continue;
    }
    if (name == "--aging" && !value) {
      options.aging = true;
      continue;
    }

    const auto& valueOptions = ValueOptions();
    const auto option = valueOptions.find(name);
    if (option == valueOptions.end()) return UsageError{"unknown option '" + args[i] + "'"};
    if (!value) {
      if (i + 1 == args.size()) return UsageError{"option '" + name + "' needs a value"};
      value = args[++i];
    }
    if (!option->second(options, *value)) {
      return UsageError{"invalid value '" + *value + "' for option '" + name + "'"};
    }
  }
  return options;
}

std::string BatchUsage() {
  return R"(Usage: vellamir-batch [--steps N] [--seed S] [--probab TEXT] [--statprob TEXT]
                      [--death TEXT] [--random-cells] [--aging]
                      [--lattice COLSxROWS] [--snapshot FILE.png]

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

Exit status: 0 on success, 2 for a usage error or a field text that is not an
integer, 1 when the snapshot cannot be written.
)";
}

}  // namespace vellamir::batch
