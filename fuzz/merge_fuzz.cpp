// Merge's readers against hostile shards and records. The input holds four
// sections, separated by a line "--8<--": the two shards of a small
// experiment and their records, as the seed corpus gives them intact. The
// invariant: the merge either refuses (exit 1) and writes nothing, or
// writes exactly what the unsharded experiment writes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_run.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSeparator = "\n--8<--\n";

std::vector<std::string> Sections(std::string_view input) {
  std::vector<std::string> sections;
  // At most three cuts are made, so further separators stay inside the fourth section. Missing
  // sections become empty strings through the resize, and callers can index 0 to 3 for any input.
  while (sections.size() < 3) {
    const std::size_t at = input.find(kSeparator);
    if (at == std::string_view::npos) break;
    sections.emplace_back(input.substr(0, at));
    input.remove_prefix(at + kSeparator.size());
  }
  sections.emplace_back(input);
  sections.resize(4);
  return sections;
}

// Returns standard output alone; the error text is dropped, so wording of messages never affects a
// comparison.
std::string Run(const std::vector<std::string>& args, int* status = nullptr) {
  std::ostringstream out;
  std::ostringstream err;
  const int code = vellamir::batch::RunBatch(args, out, err);
  if (status != nullptr) *status = code;
  return out.str();
}

// Holds the expected texts, made by running the experiment unsharded, once with a line per run and
// once as a summary. The process id in the directory name keeps fuzzers running side by side from
// overwriting each other's files.
struct Fixture {
  Fixture() {
    dir = fs::temp_directory_path() / ("vellamir-merge-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::vector<std::string> experiment = {"--seed", "3", "--runs", "3", "--steps", "4", "--vary", "death=1,9"};
    runs = Run(experiment);
    std::vector<std::string> summaryArgs = experiment;
    summaryArgs.push_back("--summary");
    summary = Run(summaryArgs);
  }
  fs::path dir;
  std::string runs;
  std::string summary;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static, so the two reference experiments run once per process and not for every input.
  static const Fixture fixture;
  const std::vector<std::string> sections = Sections({reinterpret_cast<const char*>(data), size});
  const std::string shards[] = {(fixture.dir / "p0.csv").string(), (fixture.dir / "p1.csv").string()};
  for (int i = 0; i < 2; ++i) {
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the merge reads them. Shard 1 takes section 2 and its record section 3.
    std::ofstream(shards[i], std::ios::binary) << sections[2 * i];
    std::ofstream(shards[i] + ".shard.json", std::ios::binary) << sections[2 * i + 1];
  }
  const std::string output = (fixture.dir / "merged.csv").string();
  // A file left by the previous input would otherwise trip the check that a refused merge writes
  // nothing.
  fs::remove(output);

  int status = 0;
  const std::string toStandardOutput = Run({"merge", shards[0], shards[1]}, &status);
  const bool refused = status == 1 && toStandardOutput.empty();
  // Mutated shards may still be valid as either kind of output, so both texts are accepted.
  const bool exact = status == 0 && (toStandardOutput == fixture.runs || toStandardOutput == fixture.summary);
  if (!refused && !exact) std::abort();

  int fileStatus = 0;
  // The same merge into a file must end with the same status and, on success, the same bytes as on
  // standard output.
  Run({"merge", "--output", output, shards[0], shards[1]}, &fileStatus);
  if (fileStatus != status) std::abort();
  if (status == 1 && fs::exists(output)) std::abort();
  if (status == 0) {
    std::ifstream in(output, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (written != toStandardOutput) std::abort();
  }
  return 0;
}
