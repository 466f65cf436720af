// The batch runner's outputs under hostile but ordinary conditions, run as a
// user runs it, through a shell: a full disk (a node like /dev/full), a
// closed standard output, a file size limit, a missing folder and argument
// bytes that are not UTF-8. Each case states the exit status, a part of the
// message, and what must be left on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace vellamir::batch {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A private folder with a device node that fails every write as a full disk
// does: a node of our own where we may create one (as root), else /dev/full
// itself, which the cases only ever write to.
class Workspace {
 public:
  Workspace() {
    char name[] = "/tmp/vellamir-output-XXXXXX";
    dir_ = ::mkdtemp(name);
    full_ = dir_ / "full";
    if (::geteuid() != 0 || ::mknod(full_.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) full_ = "/dev/full";
  }
  ~Workspace() { fs::remove_all(dir_); }

  const fs::path& Dir() const { return dir_; }
  const fs::path& Full() const { return full_; }

  struct Outcome {
    int status;
    std::string err;
  };

  // Runs `command` in bash with $BATCH, $DIR and $FULL set.
  Outcome Run(const std::string& command) const {
    std::ofstream script(dir_ / ".case.sh");
    script << "BATCH='" << VELLAMIR_BATCH_COMMAND << "'\nDIR='" << dir_.string() << "'\nFULL='" << full_.string()
           << "'\n"
           << command << '\n';
    script.close();
    const std::string shell = "bash " + (dir_ / ".case.sh").string() + " 2>" + (dir_ / ".stderr").string();
    const int wait = std::system(shell.c_str());
    Outcome outcome{WIFEXITED(wait) ? WEXITSTATUS(wait) : -1, ReadFile(dir_ / ".stderr")};
    fs::remove(dir_ / ".case.sh");
    fs::remove(dir_ / ".stderr");
    return outcome;
  }

  // What the program left in the folder, besides the full node.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path() != full_) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  fs::path dir_;
  fs::path full_;
};

struct Case {
  std::string name;
  std::string command;
  int status;
  std::string message;  // a part of stderr; empty: stderr must be empty
  std::vector<std::string> leftBehind;
  std::function<void(const Workspace&)> check = [](const Workspace&) {};
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class OutputFailure : public ::testing::TestWithParam<Case> {};

TEST_P(OutputFailure, ExitStatusMessageAndWhatIsLeft) {
  const Workspace workspace;
  const Case& c = GetParam();
  const Workspace::Outcome outcome = workspace.Run(c.command);
  EXPECT_EQ(outcome.status, c.status) << outcome.err;
  if (c.message.empty()) {
    EXPECT_EQ(outcome.err, "");
  } else {
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
  }
  EXPECT_EQ(workspace.Entries(), c.leftBehind);
  struct stat node {};
  ASSERT_EQ(::stat(workspace.Full().c_str(), &node), 0) << "the full node is gone";
  EXPECT_TRUE(S_ISCHR(node.st_mode));
  c.check(workspace);
}

const std::string kStdoutFull = "cannot write standard output: No space left on device";
const std::string kStdoutClosed = "cannot write standard output: Bad file descriptor";
const std::string kExperiment = " --seed 1 --runs 6 --steps 60 --vary probab=40,80";

void ExpectOldContent(const Workspace& w) { EXPECT_EQ(ReadFile(w.Dir() / "keep"), "old\n"); }

void ExpectValidMetadataWithReplacedBytes(const Workspace& w) {
  const auto meta = nlohmann::json::parse(ReadFile(w.Dir() / "m.json"));
  const std::string snapshot = meta["command_line"].back();
  EXPECT_EQ(snapshot, w.Dir().string() + "/\x01\xEF\xBF\xBD.png");  // U+FFFD for the byte 0xFF
}

void ExpectFilesWithTheUsualMode(const Workspace& w) {
  for (const char* name : {"s.png", "m.json"}) {
    struct stat file {};
    ASSERT_EQ(::stat((w.Dir() / name).c_str(), &file), 0) << name;
    EXPECT_EQ(file.st_mode & 0777, 0644) << name;
  }
  EXPECT_EQ(ReadFile(w.Dir() / "s.png").substr(1, 3), "PNG");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputFailure,
    ::testing::Values(
        Case{"StdoutFull", "$BATCH --seed 1 > $FULL", 1, kStdoutFull, {}},
        Case{"StdoutFullExperiment", "$BATCH" + kExperiment + " > $FULL", 1, kStdoutFull, {}},
        Case{"StdoutFullExperimentTwoJobs", "$BATCH" + kExperiment + " --jobs 2 > $FULL", 1, kStdoutFull, {}},
        Case{"StdoutFullSummary", "$BATCH" + kExperiment + " --summary > $FULL", 1, kStdoutFull, {}},
        Case{"StdoutFullSummaryTwoJobs", "$BATCH" + kExperiment + " --summary --jobs 2 > $FULL", 1, kStdoutFull, {}},
        Case{"StdoutFullHelp", "$BATCH --help > $FULL", 1, kStdoutFull, {}},
        Case{"StdoutClosedStopsBeforeTheSnapshot", "$BATCH --seed 1 --snapshot $DIR/s.png >&-", 1, kStdoutClosed, {}},
        Case{"StdoutClosedSummary", "$BATCH" + kExperiment + " --summary >&-", 1, kStdoutClosed, {}},
        Case{"SnapshotToAFullDevice", "$BATCH --seed 1 --snapshot $FULL > /dev/null", 1, "cannot write snapshot", {}},
        Case{"MetadataToAFullDevice", "$BATCH --seed 1 --meta $FULL > /dev/null", 1, "cannot write metadata", {}},
        Case{"SnapshotTooLargeKeepsTheEarlierFile",
             "echo old > $DIR/keep; trap '' XFSZ; ulimit -f 1; "
             "$BATCH --seed 1 --probab 60 --random-cells --aging --snapshot $DIR/keep > /dev/null",
             1,
             "cannot write snapshot",
             {"keep"},
             ExpectOldContent},
        Case{"MetadataTooLargeKeepsTheEarlierFile",
             "echo old > $DIR/keep; trap '' XFSZ; ulimit -f 1; $BATCH" + kExperiment + " --meta $DIR/keep > /dev/null",
             1,
             "cannot write metadata",
             {"keep"},
             ExpectOldContent},
        Case{"SnapshotInAMissingFolder",
             "$BATCH --seed 1 --snapshot $DIR/missing/s.png > /dev/null",
             1,
             "No such file or directory",
             {}},
        Case{"ArgumentsThatAreNotUtf8",
             "$BATCH --seed 1 --steps 5 --meta $DIR/m.json --snapshot $DIR/$'\\x01\\xff'.png > /dev/null",
             0,
             "",
             {"\x01\xFF.png", "m.json"},
             ExpectValidMetadataWithReplacedBytes},
        Case{"SnapshotThroughAPipe",
             "$BATCH --seed 1 --steps 5 --snapshot /dev/stdout | cat > $DIR/piped",
             0,
             "",
             {"piped"},
             [](const Workspace& w) { EXPECT_NE(ReadFile(w.Dir() / "piped").find("PNG"), std::string::npos); }},
        Case{"CompleteFilesReplaceEarlierOnes",
             "umask 022; echo old > $DIR/s.png; $BATCH --seed 1 --snapshot $DIR/s.png --meta $DIR/m.json > /dev/null",
             0,
             "",
             {"m.json", "s.png"},
             ExpectFilesWithTheUsualMode}),
    [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

}  // namespace
}  // namespace vellamir::batch
