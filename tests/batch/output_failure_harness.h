// The harness of the output-failure tables: the batch runner run as a user
// runs it, through a shell, in a private folder with a node that fails
// every write as a full disk does; each case states the exit status, a part
// of the message, and what must be left on disk.
#pragma once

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

inline void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class OutputFailure : public ::testing::TestWithParam<Case> {};

// Runs a case and checks its exit status, message and what it left.
inline void ExpectTheCase(const Case& c) {
  const Workspace workspace;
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

inline const std::string kStdoutFull = "cannot write standard output: No space left on device";
inline const std::string kStdoutClosed = "cannot write standard output: Bad file descriptor";
inline const std::string kExperiment = " --seed 1 --runs 6 --steps 60 --vary probab=40,80";

inline void ExpectOldContent(const Workspace& w) { EXPECT_EQ(ReadFile(w.Dir() / "keep"), "old\n"); }

inline void ExpectValidMetadataWithReplacedBytes(const Workspace& w) {
  const auto meta = nlohmann::json::parse(ReadFile(w.Dir() / "m.json"));
  const std::string snapshot = meta["command_line"].back();
  EXPECT_EQ(snapshot, w.Dir().string() + "/\x01\xEF\xBF\xBD.png");  // U+FFFD for the byte 0xFF
}

inline void ExpectTheLinkKeptAndItsTargetReplaced(const Workspace& w) {
  EXPECT_TRUE(fs::is_symlink(w.Dir() / "link"));
  EXPECT_EQ(ReadFile(w.Dir() / "target").substr(1, 3), "PNG");
}

inline void ExpectTheModeKept(const Workspace& w) {
  struct stat file {};
  ASSERT_EQ(::stat((w.Dir() / "s.png").c_str(), &file), 0);
  EXPECT_EQ(file.st_mode & 0777, 0600);
  EXPECT_EQ(ReadFile(w.Dir() / "s.png").substr(1, 3), "PNG");
}

inline void ExpectOnlyTheCsv(const Workspace& w) {
  const std::string csv = ReadFile(w.Dir() / "o.csv");
  EXPECT_TRUE(csv.starts_with("step,total,state2,state1\n1,9,")) << csv;
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 6);
}

inline void ExpectTheRerunWithoutMetaAndWithTheSeed(const Workspace& w) {
  const auto meta = nlohmann::json::parse(ReadFile(w.Dir() / "m.json"));
  EXPECT_EQ(meta["rerun_command_line"], nlohmann::json({"vellamir-batch", "--steps", "3", "--seed", "5"}));
}

// The first rows of an experiment too large to plan in memory.
inline void ExpectTheFirstRows(const Workspace& w) {
  const std::string head = ReadFile(w.Dir() / "head");
  EXPECT_EQ(std::count(head.begin(), head.end(), '\n'), 3) << head;
  EXPECT_TRUE(head.starts_with("probab,statprob,death,random_cells,aging,")) << head;
}

inline void ExpectFilesWithTheUsualMode(const Workspace& w) {
  for (const char* name : {"s.png", "m.json"}) {
    struct stat file {};
    ASSERT_EQ(::stat((w.Dir() / name).c_str(), &file), 0) << name;
    EXPECT_EQ(file.st_mode & 0777, 0644) << name;
  }
  EXPECT_EQ(ReadFile(w.Dir() / "s.png").substr(1, 3), "PNG");
}

}  // namespace vellamir::batch
