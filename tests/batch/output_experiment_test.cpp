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
