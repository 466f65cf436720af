// The output-failure table for experiments, merges and plans too large to
// store: each starts worker threads, so these are left out where threads
// cannot run (CTest label "threads").
#include "output_failure_harness.h"

namespace vellamir::batch {
namespace {

TEST_P(OutputFailure, ExitStatusMessageAndWhatIsLeft) { ExpectTheCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Experiments, OutputFailure,
    ::testing::Values(
        Case{"StdoutFullExperiment", "$BATCH" + kExperiment + " > $FULL", 1, kStdoutFull, {}},
        Case{"StdoutFullExperimentTwoJobs", "$BATCH" + kExperiment + " --jobs 2 > $FULL", 1, kStdoutFull, {}},
        Case{"StdoutFullSummary", "$BATCH" + kExperiment + " --summary > $FULL", 1, kStdoutFull, {}},
        Case{"StdoutFullSummaryTwoJobs", "$BATCH" + kExperiment + " --summary --jobs 2 > $FULL", 1, kStdoutFull, {}},
        Case{"StdoutClosedSummary", "$BATCH" + kExperiment + " --summary >&-", 1, kStdoutClosed, {}}),
    [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

const std::string kShards = "for i in 0 1; do $BATCH" + kExperiment + " --shard $i/2 --output $DIR/p$i.csv; done; ";
const std::vector<std::string> kShardFiles = {"p0.csv", "p0.csv.shard.json", "p1.csv", "p1.csv.shard.json"};

// Merges the N shards of an experiment, per-run and summarised, under a
// descriptor limit far below N (100: above the files merge keeps open; 30:
// below them), and compares with the unsharded output.
std::string ManyShardsUnder(int descriptors) {
  return "set -e; exp='--seed 1 --runs 150 --steps 2 --lattice 11x11'; "
         "for kind in '' --summary; do "
         "  for i in $(seq 0 149); do $BATCH $exp $kind --shard $i/150 --output $DIR/p$i.csv; done; "
         "  (ulimit -n " +
         std::to_string(descriptors) +
         "; $BATCH merge --output $DIR/all.csv $DIR/p*.csv); "
         "  $BATCH $exp $kind | cmp - $DIR/all.csv; rm $DIR/p* $DIR/all.csv; "
         "done";
}

std::vector<std::string> ShardFilesAnd(const std::string& more) {
  std::vector<std::string> files = {"p0.csv", "p0.csv.shard.json", "p1.csv", "p1.csv.shard.json", more};
  std::sort(files.begin(), files.end());
  return files;
}

INSTANTIATE_TEST_SUITE_P(
    Merges, OutputFailure,
    ::testing::Values(
        Case{"MergeToAFullDevice", kShards + "$BATCH merge --output $FULL $DIR/p0.csv $DIR/p1.csv", 1,
             "No space left on device", kShardFiles},
        Case{"MergePastAFileSizeLimitKeepsTheEarlierFile",
             kShards + "echo old > $DIR/keep; ulimit -f 1; $BATCH merge --output $DIR/keep $DIR/p*.csv",
             1,
             "File too large",
             {"keep", "p0.csv", "p0.csv.shard.json", "p1.csv", "p1.csv.shard.json"},
             ExpectOldContent},
        Case{"MergeOfMoreShardsThanDescriptors", ManyShardsUnder(100), 0, "", {}},
        Case{"MergeUnderADescriptorLimitBelowItsOpenFiles", ManyShardsUnder(30), 0, "", {}},
        Case{"AShardThatIsAPipeIsRefusedNotWaitedFor",
             kShards + "mv $DIR/p1.csv $DIR/real; mkfifo $DIR/p1.csv; $BATCH merge $DIR/p0.csv $DIR/p1.csv", 1,
             "p1.csv: is not a regular file", ShardFilesAnd("real")},
        Case{"ARecordThatIsAPipeIsRefusedNotWaitedFor",
             kShards + "mv $DIR/p1.csv.shard.json $DIR/real; mkfifo $DIR/p1.csv.shard.json; "
                       "$BATCH merge $DIR/p0.csv $DIR/p1.csv",
             1, "p1.csv.shard.json is not a regular file", ShardFilesAnd("real")},
        Case{"AShardThatIsADeviceIsRefused",
             kShards + "ln -s /dev/zero $DIR/z.csv; cp $DIR/p1.csv.shard.json $DIR/z.csv.shard.json; "
                       "$BATCH merge $DIR/p0.csv $DIR/z.csv; status=$?; rm $DIR/z.csv*; exit $status",
             1, "z.csv: is not a regular file", kShardFiles},
        Case{"MergeIntoOneOfItsInputsThroughStandardOutputIsRefused",
             kShards + "cp $DIR/p0.csv $DIR/before; $BATCH merge $DIR/p0.csv $DIR/p1.csv >> $DIR/p0.csv; "
                       "status=$?; cmp -s $DIR/before $DIR/p0.csv || exit 99; rm $DIR/before; exit $status",
             1, "one of the inputs: send it elsewhere or use --output", kShardFiles},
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

// An experiment stopped by a signal (a scheduler's time limit, Ctrl+C, a
// closed terminal) once its temporary output exists: the temporary goes,
// the earlier file stays, and the status is 128 + the signal's number.
std::string KilledBy(const std::string& signal, const std::string& outputs = "--output $DIR/keep") {
  return "echo old > $DIR/keep; set -m; $BATCH --seed 1 --runs 100000 " + outputs +
         " & pid=$!; "
         "for i in $(seq 4000); do compgen -G \"$DIR/.vellamir*\" > /dev/null && break; sleep 0.05; done; "
         "kill -" +
         signal + " $pid; wait $pid; status=$?; exec 2>/dev/null; exit $status";
}

// 244 bytes with ".csv": its record's name has 255, as many as a folder allows.
const std::string kLongName = "$(printf 'a%.0s' {1..240})";

INSTANTIATE_TEST_SUITE_P(
    Limits, OutputFailure,
    ::testing::Values(
        Case{"KilledByTerm", KilledBy("TERM"), 143, "", {"keep"}, ExpectOldContent},
        Case{"KilledByInt", KilledBy("INT"), 130, "", {"keep"}, ExpectOldContent},
        Case{"KilledByHup", KilledBy("HUP"), 129, "", {"keep"}, ExpectOldContent},
        // A pipe whose reader goes away: standard output's ends the run as
        // SIGPIPE would, without a word, once nothing is left behind; a named
        // output's is a failed write like any other.
        Case{"StandardOutputsReaderGoesAway",
             "$BATCH --seed 1 --steps 100000 --lattice 200x200 --meta $DIR/m.json | head -c 100 > /dev/null; "
             "exit ${PIPESTATUS[0]}",
             141,
             "",
             {}},
        Case{"ASnapshotsReaderGoesAway",
             "mkfifo $DIR/ff; (exec 3< $DIR/ff) & $BATCH --seed 1 --steps 5 --snapshot $DIR/ff --output $DIR/o.csv",
             1,
             "cannot write snapshot '",
             {"ff"}},
        // A second writer of one output is refused while the first writes it,
        // and a merge refuses a shard being written; the first is then
        // stopped, and nothing of either is left.
        Case{"ASecondWriterOfOneOutputIsRefused",
             "set -m; $BATCH --seed 1 --runs 100000 --output $DIR/x.csv & pid=$!; "
             "for i in $(seq 4000); do compgen -G \"$DIR/.vellamir.*\" > /dev/null && break; sleep 0.05; done; "
             "$BATCH --seed 2 --steps 3 --output $DIR/x.csv; status=$?; kill $pid; wait $pid; exit $status",
             1,
             "x.csv': another process is writing it",
             {}},
        Case{"AMergeRefusesAShardBeingWritten",
             kShards + "set -m; $BATCH" + kExperiment +
                 " --runs 100000 --shard 0/2 --output $DIR/p0.csv & pid=$!; "
                 "for i in $(seq 4000); do compgen -G \"$DIR/.vellamir.*\" > /dev/null && break; sleep 0.05; done; "
                 "$BATCH merge $DIR/p0.csv $DIR/p1.csv > /dev/null; status=$?; kill $pid; wait $pid; exit $status",
             1, "p0.csv: another process is writing it", kShardFiles},
        // Every output is committed at the end: the metadata written before
        // the runs stays pending with the CSV.
        Case{"KilledMetadataStaysAsItWas",
             KilledBy("TERM", "--meta $DIR/keep --output $DIR/o.csv"),
             143,
             "",
             {"keep"},
             ExpectOldContent},
        // Every output is opened before the first run: a plot that cannot be
        // written fails at once, and the CSV's earlier file stays.
        Case{"APlotThatCannotBeWrittenFailsBeforeAnyRun",
             "echo old > $DIR/keep; $BATCH --seed 1 --runs 1000000 --summary --plot $DIR/none/p.png --output $DIR/keep",
             1,
             "cannot write plot '",
             {"keep"},
             ExpectOldContent},
        Case{"OutputPastTheFileSizeLimit",
             "echo old > $DIR/keep; ulimit -f 100; $BATCH --seed 1 --runs 50 --output $DIR/keep",
             1,
             "File too large",
             {"keep"},
             ExpectOldContent},
        Case{"LatticesThatCannotFitAreRefusedUpFront",
             "$BATCH --seed 1 --runs 1000 --jobs 1000 --steps 1000000 --lattice 4096x4096 --output $DIR/o.csv",
             1,
             "not enough memory: 1000 workers on 4096 x 4096 sites need about",
             {}},
        Case{"NeverMoreWorkersThanRuns",
             "$BATCH --seed 1 --runs 2 --jobs 1000 --steps 1000000 --lattice 4096x4096 --output $DIR/o.csv "
             "--shard 4/5",
             0,
             "",
             {"o.csv", "o.csv.shard.json"}},
        Case{"TheShardRecordAndMetadataNamingOneFile",
             "$BATCH" + kExperiment + " --shard 0/2 --output $DIR/b.csv --meta $DIR/b.csv.shard.json",
             2,
             "the shard record of --output and --meta name the same file",
             {}},
        Case{"AShardWhoseRecordNameIsAsLongAsAllowed",
             "$BATCH" + kExperiment + " --shard 0/2 --output $DIR/" + kLongName + ".csv",
             0,
             "",
             {std::string(240, 'a') + ".csv", std::string(240, 'a') + ".csv.shard.json"}},
        Case{"AShardWhoseRecordNameIsTooLongIsRefusedBeforeItRuns",
             "$BATCH --seed 1 --runs 100000 --shard 0/2 --output $DIR/" + kLongName + "b.csv",
             1,
             "cannot write shard record",
             {}}),
    [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

// Threads that the system will not start, under an address-space limit
// that a thousand thread stacks pass. Not under the sanitizers, whose shadow
// memory alone is larger than the limit.
// A merge, and a run's outputs, under the tightest address-space limit a
// trivial run starts under here (found by trying, so that it holds on any
// machine): either they fit, or they fail with a sentence and exit 1;
// never an abort, and never a temporary or lock file left behind.
TEST(ResourceLimits, MemoryThatRunsOutInAMergeOrAnOutputIsSaidAndLeavesNothing) {
  if (VELLAMIR_SANITIZED) GTEST_SKIP() << "the sanitizers need more address space than any such limit";
  Workspace w;
  const std::string findLimit =
      "for kb in $(seq 3000 250 60000); do (ulimit -v $kb; $BATCH --seed 1 --steps 1 --lattice 1x1 > /dev/null "
      "2>&1) && break; done; echo $kb > $DIR/limit; ";
  const Workspace::Outcome shards =
      w.Run(findLimit +
            "for i in $(seq 0 99); do $BATCH --seed 1 --runs 100 --steps 2 --lattice 5x5 --shard $i/100 "
            "--output $DIR/s$i.csv; done");
  ASSERT_EQ(shards.status, 0) << shards.err;
  const std::string limit = "ulimit -v $(cat $DIR/limit); ";
  struct Step {
    std::string what;
    std::string command;
    std::vector<std::string> written;  // when it fits
  };
  const Step steps[] = {
      {"merge", "(" + limit + "$BATCH merge --output $DIR/o.csv $DIR/s*.csv)", {"o.csv"}},
      {"outputs",
       "(" + limit + "$BATCH --seed 1 --steps 20 --meta $DIR/m.json --output $DIR/o.csv --snapshot $DIR/s.png)",
       {"m.json", "o.csv", "s.png"}},
  };
  for (const Step& step : steps) {
    const Workspace::Outcome outcome = w.Run("rm -f $DIR/o.csv; " + step.command);
    std::vector<std::string> left;
    for (const std::string& name : w.Entries()) {
      if (name != "limit" && !(name.starts_with('s') && name.find(".csv") != std::string::npos && name != "s.png")) {
        left.push_back(name);
      }
    }
    if (outcome.status == 0) {
      EXPECT_EQ(left, step.written) << step.what;
    } else {
      EXPECT_EQ(outcome.status, 1) << step.what << ": " << outcome.err;
      EXPECT_NE(outcome.err.find("out of memory"), std::string::npos) << step.what << ": " << outcome.err;
      EXPECT_TRUE(left.empty()) << step.what << ": " << ::testing::PrintToString(left);
    }
  }
}

// Every temporary reaches the disk before anything is renamed, and each
// rename is followed by a sync of its folder: so a power loss after the
// commit cannot bring back an empty file. Seen through strace, where the
// system lets it trace.
TEST(Durability, EveryTemporaryIsSyncedBeforeTheRenamesAndEveryFolderAfter) {
  // The leak checker of the sanitizers traces the process itself at its
  // exit, which it cannot under strace.
  if (VELLAMIR_SANITIZED) GTEST_SKIP() << "the sanitizers' leak check cannot run under strace";
  Workspace probe;
  if (probe.Run("strace -o /dev/null true").status != 0) GTEST_SKIP() << "strace cannot trace here";
  ExpectTheCase(Case{"SyncedBeforeRenamed",
                     "strace -f -e trace=fsync,rename,renameat,renameat2 -o $DIR/trace $BATCH --seed 1 --steps 5 "
                     "--output $DIR/o.csv --meta $DIR/m.json; "
                     // Line numbers of the syncs and renames, in the order the calls ran.
                     "syncs=$(grep -n 'fsync(' $DIR/trace | cut -d: -f1); "
                     "renames=$(grep -n 'rename' $DIR/trace | grep -v 'unfinished\\|resumed' | cut -d: -f1); "
                     "first=$(echo \"$renames\" | head -n 1); last=$(echo \"$renames\" | tail -n 1); "
                     "before=$(for n in $syncs; do [ $n -lt $first ] && echo; done | wc -l); "
                     "after=$(for n in $syncs; do [ $n -gt $last ] && echo; done | wc -l); "
                     "rm $DIR/trace; [ $(echo \"$renames\" | wc -l) -eq 2 ] && [ $before -ge 2 ] && [ $after -ge 1 ]",
                     0,
                     "",
                     {"m.json", "o.csv"}});
}

// A file this user could not open for writing is not replaced either, as a
// shell's `>` would not write it (root may write any file, and so replaces
// it: skipped there).
TEST(Permissions, AFileTheUserMayNotWriteIsLeftAsItWas) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  ExpectTheCase(Case{"ReadOnlyTarget",
                     "echo old > $DIR/keep; chmod 444 $DIR/keep; $BATCH --seed 1 --output $DIR/keep",
                     1,
                     "cannot write output '",
                     {"keep"},
                     ExpectOldContent});
}

// A merge opens each shard once, to copy it, and merges that copy: a shard
// rewritten while the merge runs changes nothing it writes. Seen through
// strace, where the system lets it trace.
TEST(Durability, AMergeReadsEachShardOnce) {
  // The leak checker of the sanitizers traces the process itself at its
  // exit, which it cannot under strace.
  if (VELLAMIR_SANITIZED) GTEST_SKIP() << "the sanitizers' leak check cannot run under strace";
  Workspace probe;
  if (probe.Run("strace -o /dev/null true").status != 0) GTEST_SKIP() << "strace cannot trace here";
  ExpectTheCase(Case{"EachShardOpenedOnce",
                     kShards + "strace -f -e trace=open,openat -o $DIR/trace $BATCH merge --output $DIR/all.csv "
                               "$DIR/p0.csv $DIR/p1.csv; opens=$(grep -c 'p[01].csv\"' $DIR/trace); rm $DIR/trace; "
                               "[ $opens -eq 2 ]",
                     0, "", ShardFilesAnd("all.csv")});
}

// A rename that fails at any point of the commit, for each combination of
// outputs: the call fails with a sentence and every earlier file is as it
// was, a shard's record still describing its CSV; no temporary is left; a
// point past the last rename commits them all. Failures injected through
// strace, where the system lets it trace.
TEST(Commit, ARenameFailingAnywhereLeavesEveryEarlierFile) {
  if (VELLAMIR_SANITIZED) GTEST_SKIP() << "the sanitizers' leak check cannot run under strace";
  Workspace probe;
  if (probe.Run("strace -o /dev/null -e inject=rename:error=EIO:when=1 true").status != 0) {
    GTEST_SKIP() << "strace cannot inject failures here";
  }
  struct Combination {
    std::string name;
    std::string options;             // after $BATCH
    std::vector<std::string> files;  // each first written as "old"
    int renames;                     // two a file: the earlier one aside, the new one in place
  };
  const Combination combinations[] = {
      {"CSV and metadata", "--seed 1 --steps 5 --output $DIR/o.csv --meta $DIR/m.json", {"m.json", "o.csv"}, 4},
      {"CSV, metadata and plot",
       "--seed 1 --runs 2 --steps 5 --summary --output $DIR/o.csv --meta $DIR/m.json --plot $DIR/p.png",
       {"m.json", "o.csv", "p.png"},
       6},
      {"snapshot and CSV", "--seed 1 --steps 5 --snapshot $DIR/s.png --output $DIR/o.csv", {"o.csv", "s.png"}, 4},
  };
  for (const Combination& c : combinations) {
    for (int point = 1; point <= c.renames + 1; ++point) {
      Workspace w;
      std::string setup;
      for (const std::string& file : c.files) setup += "echo old > $DIR/" + file + "; ";
      const Workspace::Outcome outcome =
          w.Run(setup + "strace -f -o /dev/null -e inject=rename:error=EIO:when=" + std::to_string(point) + " $BATCH " +
                c.options);
      EXPECT_EQ(w.Entries(), c.files) << c.name << ", rename " << point;
      if (point <= c.renames) {
        EXPECT_EQ(outcome.status, 1) << c.name << ", rename " << point;
        EXPECT_NE(outcome.err.find("every output left as it was"), std::string::npos) << outcome.err;
        for (const std::string& file : c.files) EXPECT_EQ(ReadFile(w.Dir() / file), "old\n") << c.name << ", " << file;
      } else {
        EXPECT_EQ(outcome.status, 0) << c.name << ": " << outcome.err;
        for (const std::string& file : c.files) EXPECT_NE(ReadFile(w.Dir() / file), "old\n") << c.name << ", " << file;
      }
    }
  }
  // A shard and its record: an earlier pair of another seed stays whole,
  // so merge still takes it, at every point of the commit.
  const std::string earlier = "$BATCH --seed 9 --runs 2 --steps 5 --shard 0/1 --output $DIR/o.csv; ";
  for (int point = 1; point <= 4; ++point) {
    Workspace w;
    const Workspace::Outcome outcome = w.Run(
        earlier + "$BATCH merge $DIR/o.csv > $DIR/before; strace -f -o /dev/null -e inject=rename:error=EIO:when=" +
        std::to_string(point) +
        " $BATCH --seed 1 --runs 2 --steps 5 --shard 0/1 --output $DIR/o.csv; status=$?; "
        "$BATCH merge $DIR/o.csv | cmp -s - $DIR/before || exit 99; rm $DIR/before; exit $status");
    EXPECT_EQ(outcome.status, 1) << "shard, rename " << point << ": " << outcome.err;
    EXPECT_EQ(w.Entries(), (std::vector<std::string>{"o.csv", "o.csv.shard.json"})) << "shard, rename " << point;
  }
}

TEST(ResourceLimits, ThreadsThatCannotStartAreNamedAndLeaveNothing) {
  if (VELLAMIR_SANITIZED) GTEST_SKIP() << "the sanitizers need more address space than the limit";
  ExpectTheCase(Case{"ThreadsThatCannotStart",
                     "$LIMIT_MEMORY; $BATCH --seed 1 --steps 1 --lattice 1x1 --runs 20000 --jobs 1024 "
                     "--output $DIR/z.csv",
                     1,
                     "cannot start another worker thread",
                     {}});
}

}  // namespace
}  // namespace vellamir::batch
