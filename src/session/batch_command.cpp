#include "session/batch_command.h"

#include <algorithm>
#include <vector>

namespace vellamir::session {

namespace {

// Bytes of UTF-8 sequences are never safe: such a word is quoted.
bool IsSafe(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("+-=_./,:%@").find(c) != std::string_view::npos;
}

}  // namespace

std::string ShellQuote(std::string_view word) {
  if (!word.empty() && std::all_of(word.begin(), word.end(), IsSafe)) return std::string(word);
  std::string quoted = "'";
  for (const char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + '\'';
}

std::string BatchCommand(const RunDescription& run) {
  // Field texts follow an "=", so that one beginning with "-" is never read
  // as an option.
  std::vector<std::string> words{"vellamir-batch", "--seed", std::to_string(run.seed), "--steps",
                                 std::to_string(run.steps)};
  for (const SettingField& field : SettingFields()) {
    const std::string option = std::string("--") + field.name;
    if (!field.IsBox()) {
      words.push_back(option + '=' + run.settings.*field.text);
    } else if (run.settings.*field.box) {
      words.push_back(option);
    }
  }
  std::string command;
  for (const std::string& word : words) {
    if (!command.empty()) command += ' ';
    command += ShellQuote(word);
  }
  return command;
}

}  // namespace vellamir::session
