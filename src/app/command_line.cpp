/*
 * Turns the argument list into a CommandLine in two stages: the option table's handlers record
 * what they read in a ParseState, then ParseCommandLine looks at that state in a fixed order and
 * builds one result. The order decides which outcome wins when several were recorded: a parse
 * problem, a refused value, help, version, then a stray word. The same table feeds the parser and
 * the help text, so an option added to it appears in both. Nothing is printed here; the texts go
 * back to the caller with the exit status.
 */
#include "app/command_line.h"

#include <string>
#include <vector>

#include "core/runtime/option_table.h"
#include "platform/exit_status.h"
#include "session/start_values.h"
#include "version.h"

namespace vellamir::app {

namespace {

struct ParseState {
  StartOptions options;
  bool help = false;
  bool version = false;
  std::string problem;     // a value read and refused, in the reader's words
  std::string positional;  // the first word that is no option
};

using Spec = OptionSpec<ParseState>;

// Stores a value read by `read`, or its problem (which ends the parse).
template <typename T, typename Reader>
Applied Take(ParseState& state, std::optional<T>& into, Reader read, const char* name, const std::string& text) {
  const session::ValueReading<T> reading = read(name, text);
  if (!reading.value) {
    state.problem = reading.problem;
    return Applied::kStop;
  }
  // Reached only with a value, so a refused text leaves the option as it was.
  into = reading.value;
  return Applied::kTaken;
}

// Built on the first call and kept, so the parser and Usage can both hold a reference to it.
const std::vector<Spec>& Options() {
  static const std::vector<Spec> table = {
      {"--seed", "S",
       "start with the fixed seed S (0 to 18446744073709551615):\n"
       "every run is then the run that vellamir-batch --seed S\n"
       "makes with the same fields and boxes (default: seeds\n"
       "from the clock)",
       [](ParseState& s, const std::string& v) {
         return Take(s, s.options.seed, session::ReadSeedValue, "--seed", v);
       }},
      {"--speed", "SPEED", "steps per second: " + session::SpeedNames() + "\n(default fastest, the 1 ms timer)",
       [](ParseState& s, const std::string& v) {
         return Take(s, s.options.speed, session::ReadSpeedValue, "--speed", v);
       }},
      {"--help", "", "show this help",
       [](ParseState& s, const std::string&) {
         s.help = true;
         return Applied::kStop;
       }},
      {"--version", "", "show the program's version",
       [](ParseState& s, const std::string&) {
         s.version = true;
         return Applied::kStop;
       }},
  };
  return table;
}

std::string Usage() {
  return "Usage: vellamir [OPTION]...\n"
         "\n"
         "Vellamir simulates a stochastic cellular automaton: a colony grows on a 101 x 101\n"
         "torus, new cells take one of two states, cells may age and die, and a majority\n"
         "rule segregates the states. The run starts as soon as the window opens.\n"
         "\n" +
         DescribeOptions(Options());
}

CommandLine Refuse(const std::string& reason) {
  CommandLine result;
  result.exitStatus = kExitUsage;
  result.error = QString::fromStdString("vellamir: " + reason + " (see --help)\n");
  return result;
}

CommandLine EndWith(const std::string& output) {
  CommandLine result;
  result.exitStatus = kExitSuccess;
  result.output = QString::fromStdString(output);
  return result;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
  std::vector<std::string> args;
  for (const QString& argument : arguments.mid(1)) args.push_back(argument.toStdString());
  ParseState state;
  const std::optional<std::string> problem = ParseWithTable(args, Options(), state, [&](const std::string& word) {
    // Only the first stray word is kept: for "a b" the message names a. The parse goes on, so a
    // later --help still wins over it.
    if (state.positional.empty()) state.positional = word;
  });
  if (problem) return Refuse(*problem);
  if (!state.problem.empty()) return Refuse(state.problem);
  // --help stops the parse, so in "--help --seed x" the bad seed is never read and the help is
  // shown; in the reverse order the seed is refused first.
  if (state.help) return EndWith(Usage());
  if (state.version) return EndWith("vellamir " VELLAMIR_VERSION "\n");
  if (!state.positional.empty()) return Refuse("unexpected argument '" + state.positional + "'");
  CommandLine result;
  // With exitStatus left unset, the caller goes on to start with these options.
  result.options = state.options;
  return result;
}

}  // namespace vellamir::app
