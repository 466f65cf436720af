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

#include "cli_runner.h"

namespace vellamir::batch {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;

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

  // Runs `command` in bash with $BATCH, $DIR and $FULL set, and
  // $LIMIT_MEMORY, a command that bounds the address space (not under the
  // sanitizers, whose shadow memory alone is larger).
  Outcome Run(const std::string& command) const {
    std::ofstream script(dir_ / ".case.sh");
    script << "BATCH='" << VELLAMIR_BATCH_COMMAND << "'\nDIR='" << dir_.string() << "'\nFULL='" << full_.string()
           << "'\nLIMIT_MEMORY='" << (VELLAMIR_SANITIZED ? ":" : "ulimit -v 1000000") << "'\n"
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

void ExpectTheLinkKeptAndItsTargetReplaced(const Workspace& w) {
  EXPECT_TRUE(fs::is_symlink(w.Dir() / "link"));
  EXPECT_EQ(ReadFile(w.Dir() / "target").substr(1, 3), "PNG");
}

void ExpectTheModeKept(const Workspace& w) {
  struct stat file {};
  ASSERT_EQ(::stat((w.Dir() / "s.png").c_str(), &file), 0);
  EXPECT_EQ(file.st_mode & 0777, 0600);
  EXPECT_EQ(ReadFile(w.Dir() / "s.png").substr(1, 3), "PNG");
}

void ExpectOnlyTheCsv(const Workspace& w) {
  const std::string csv = ReadFile(w.Dir() / "o.csv");
  EXPECT_TRUE(csv.starts_with("step,total,state2,state1\n1,9,")) << csv;
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 6);
}

void ExpectTheRerunWithoutMetaAndWithTheSeed(const Workspace& w) {
  const auto meta = nlohmann::json::parse(ReadFile(w.Dir() / "m.json"));
  EXPECT_EQ(meta["rerun_command_line"], nlohmann::json({"vellamir-batch", "--steps", "3", "--seed", "5"}));
}

// The first rows of an experiment too large to plan in memory.
void ExpectTheFirstRows(const Workspace& w) {
  const std::string head = ReadFile(w.Dir() / "head");
  EXPECT_EQ(std::count(head.begin(), head.end(), '\n'), 3) << head;
  EXPECT_TRUE(head.starts_with("probab,statprob,death,random_cells,aging,")) << head;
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
        Case{"AFieldTextThatIsNotAnInteger",
             "$BATCH --probab abc",
             2,
             "'abc' ist kein g\xC3\xBCltiger Integerwert.",
             {}},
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
             ExpectFilesWithTheUsualMode},
        Case{"ThroughASymbolicLinkItsTargetIsReplaced",
             "echo old > $DIR/target; ln -s target $DIR/link; $BATCH --seed 1 --steps 3 --snapshot $DIR/link > "
             "/dev/null",
             0,
             "",
             {"link", "target"},
             ExpectTheLinkKeptAndItsTargetReplaced},
        Case{"AnExistingFileKeepsItsPermissions",
             "umask 022; echo old > $DIR/s.png; chmod 600 $DIR/s.png; "
             "$BATCH --seed 1 --steps 3 --snapshot $DIR/s.png > /dev/null",
             0,
             "",
             {"s.png"},
             ExpectTheModeKept},
        Case{"AClosedStandardErrorKeepsTheOutputFileClean",
             "$BATCH --steps 5 --output $DIR/o.csv 2>&-",
             0,
             "",
             {"o.csv"},
             ExpectOnlyTheCsv},
        Case{"MetadataRerunFromOptionsWithEquals",
             "$BATCH --seed=5 --steps 3 --meta=$DIR/m.json > /dev/null",
             0,
             "",
             {"m.json"},
             ExpectTheRerunWithoutMetaAndWithTheSeed}),
    [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

const std::string kShards = "for i in 0 1; do $BATCH" + kExperiment + " --shard $i/2 --output $DIR/p$i.csv; done; ";
const std::vector<std::string> kShardFiles = {"p0.csv", "p0.csv.shard.json", "p1.csv", "p1.csv.shard.json"};

// Merges the N shards of an experiment, per-run and summarised, under a
// descriptor limit far below N, and compares with the unsharded output.
const std::string kManyShards =
    "set -e; exp='--seed 1 --runs 150 --steps 2 --lattice 11x11'; "
    "for kind in '' --summary; do "
    "  for i in $(seq 0 149); do $BATCH $exp $kind --shard $i/150 --output $DIR/p$i.csv; done; "
    "  (ulimit -n 100; $BATCH merge --output $DIR/all.csv $DIR/p*.csv); "
    "  $BATCH $exp $kind | cmp - $DIR/all.csv; rm $DIR/p* $DIR/all.csv; "
    "done";

INSTANTIATE_TEST_SUITE_P(
    Merges, OutputFailure,
    ::testing::Values(
        Case{"MergeToAFullDevice", kShards + "$BATCH merge --output $FULL $DIR/p0.csv $DIR/p1.csv", 1,
             "No space left on device", kShardFiles},
        Case{"MergePastAFileSizeLimitKeepsTheEarlierFile",
             kShards + "echo old > $DIR/keep; trap '' XFSZ; ulimit -f 1; $BATCH merge --output $DIR/keep $DIR/p*.csv",
             1,
             "File too large",
             {"keep", "p0.csv", "p0.csv.shard.json", "p1.csv", "p1.csv.shard.json"},
             ExpectOldContent},
        Case{"MergeOfMoreShardsThanDescriptors", kManyShards, 0, "", {}},
        Case{"AShardToAPipeIsRefused",
             "mkfifo $DIR/fifo; $BATCH" + kExperiment + " --shard 0/2 --output $DIR/fifo",
             2,
             "--shard with --output needs a regular file",
             {"fifo"}},
        Case{"AShardToStandardOutputByNameIsRefused",
             "$BATCH" + kExperiment + " --shard 0/2 --output /dev/stdout > $DIR/o",
             2,
             "--shard with --output needs a regular file",
             {"o"}}),
    [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

// Plans the parser accepts but no memory holds: refused up front when they
// pass a bound of the exact sums or of an experiment's steps, else streamed.
const std::string kFiveThousand = "$(seq -s, 1 5000)";
const std::string kTwentyThousand = "$(seq -s, 1 20000)";

INSTANTIATE_TEST_SUITE_P(
    HugePlans, OutputFailure,
    ::testing::Values(
        Case{"StepsOfTheLargestNumber",
             "$BATCH --runs 1 --steps 18446744073709551615 --output $DIR/o.csv",
             2,
             "at most 1000000 steps",
             {}},
        Case{"AHundredBillionSteps", "$BATCH --runs 1 --steps 100000000000", 2, "at most 1000000 steps", {}},
        Case{"RunsBeyondTheExactSums", "$BATCH --runs 1099511627776 --output $DIR/o.csv", 2, "--runs is at most", {}},
        Case{"SettingsTimesRunsBeyond64Bits",
             "$BATCH --runs 1099511627775 --vary probab=" + kFiveThousand + " --vary death=" + kFiveThousand,
             2,
             "more than 2^64 - 1 runs",
             {}},
        Case{"AHundredBillionRunsStream",
             "$LIMIT_MEMORY; $BATCH --seed 1 --runs 100000000000 --steps 1 --lattice 5x5 2>/dev/null "
             " | head -n 3 > $DIR/head; exit 0",
             0,
             "",
             {"head"},
             ExpectTheFirstRows},
        Case{"TwoVariationsOfTwentyThousandValuesStream",
             "$LIMIT_MEMORY; $BATCH --seed 1 --vary probab=" + kTwentyThousand + " --vary death=" + kTwentyThousand +
                 " --steps 1 --summary --lattice 5x5 2>/dev/null | head -n 3 > $DIR/head",
             0,
             "",
             {"head"},
             ExpectTheFirstRows}),
    [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

}  // namespace
}  // namespace vellamir::batch
