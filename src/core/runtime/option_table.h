// Command-line options described once, in a table that both parses the
// arguments and writes the option list of --help, for both programs (the
// batch runner and the desktop program), so that they speak alike. An
// option takes its value as the next argument or after "=", or is a bare
// flag.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vellamir {

enum class Applied { kTaken, kInvalid, kStop };  // kStop: --help, --version

template <typename Options>
struct OptionSpec {
  std::string name;   // "--steps"
  std::string value;  // "N"; empty for a flag
  std::string help;   // its lines, separated by '\n'
  std::function<Applied(Options&, const std::string&)> apply;
};

// Parses `args` into `options`. A word that is not an option goes to
// `positional`, or is refused when there is none. Returns the problem, in
// the words both programs use, or nothing.
template <typename Options>
std::optional<std::string> ParseWithTable(const std::vector<std::string>& args,
                                          const std::vector<OptionSpec<Options>>& table, Options& options,
                                          const std::function<void(const std::string&)>& positional = nullptr) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    // "--" ends the options: every word after it is positional, even one
    // that begins with a dash.
    if (args[i] == "--" && positional) {
      for (++i; i < args.size(); ++i) positional(args[i]);
      return std::nullopt;
    }
    std::string name = args[i];
    std::optional<std::string> value;
    if (const auto equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
    }
    const OptionSpec<Options>* spec = nullptr;
    for (const OptionSpec<Options>& candidate : table) {
      if (candidate.name == name && (candidate.value.empty() ? !value : true)) spec = &candidate;
    }
    if (spec == nullptr) {
      if (positional && !args[i].starts_with("-")) {
        positional(args[i]);
        continue;
      }
      return "unknown option '" + args[i] + "'";
    }
    if (!spec->value.empty() && !value) {
      if (i + 1 == args.size()) return "option '" + name + "' needs a value";
      value = args[++i];
    }
    switch (spec->apply(options, value.value_or(std::string()))) {
      case Applied::kTaken:
        break;
      case Applied::kInvalid:
        return "invalid value '" + *value + "' for option '" + name + "'";
      case Applied::kStop:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

// The option list of --help: "  --name VALUE" in a column of 21 characters,
// the help beside it, its further lines below.
template <typename Options>
std::string DescribeOptions(const std::vector<OptionSpec<Options>>& table) {
  std::string text;
  for (const OptionSpec<Options>& spec : table) {
    std::string left = "  " + spec.name + (spec.value.empty() ? "" : " " + spec.value);
    left.resize(std::max<std::size_t>(left.size() + 1, 23), ' ');
    std::size_t start = 0;
    while (start <= spec.help.size()) {
      const std::size_t end = std::min(spec.help.find('\n', start), spec.help.size());
      text += (start == 0 ? left : std::string(23, ' ')) + spec.help.substr(start, end - start) + '\n';
      start = end + 1;
    }
  }
  return text;
}

}  // namespace vellamir
