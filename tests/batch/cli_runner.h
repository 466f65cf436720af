// Runs vellamir-batch in-process and splits its output, for the batch tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_run.h"

namespace vellamir::batch::testing {

struct Result {
  int status;
  std::string out;
  std::string err;
};

// Takes the arguments without the program's name. RunBatch writes into the two string streams
// instead of the console.
inline Result RunCli(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunBatch(args, out, err);
  return {status, out.str(), err.str()};
}

// Binary mode keeps carriage returns, so comparisons are byte for byte. A file that cannot be
// opened reads as an empty string.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The comma-separated fields of a CSV line.
inline std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  // An empty last field is dropped: "5,,2," gives 5, an empty field and 2.
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  return fields;
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final newline adds no empty line at the end.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace vellamir::batch::testing
