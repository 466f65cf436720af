// An experiment divided among shards run one run at a time (as the page's
// workers run them) and merged: the batch runner's summary and per-run
// bytes for 1, 2 and 3 shards, whatever the pace and order of arrival.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "batch/batch_run.h"
#include "experiment/run_rows_in_order.h"
#include "experiment/shard_runner.h"
#include "experiment/sharded_summary.h"

namespace vellamir::experiment {
namespace {

const std::vector<std::string> kArgs = {
    "--seed", "3", "--runs", "4", "--steps", "50", "--vary", "probab=30,60,90", "--vary", "aging=off,on", "--summary"};

std::string BatchOutput(std::vector<std::string> args) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(batch::RunBatch(args, out, err), 0) << err.str();
  return out.str();
}

TEST(Shards, MergedAsTheyArriveTheyGiveTheBatchRunnersBytes) {
  const auto options = std::get<BatchOptions>(ParseBatchOptions(kArgs));
  const std::string summary = BatchOutput(kArgs);
  const std::string perRun = BatchOutput({kArgs.begin(), kArgs.end() - 1});
  for (const std::uint64_t count : {1U, 2U, 3U, 30U}) {  // 30: more shards than runs
    std::vector<std::unique_ptr<ShardRunner>> shards;
    for (std::uint64_t i = 0; i < count; ++i)
      shards.push_back(std::make_unique<ShardRunner>(options, Shard{i, count}, true));
    ShardedSummary merged(options, count);
    RunRowsInOrder rows;
    for (std::uint64_t i = 0; i < count; ++i) ASSERT_EQ(merged.AddRows(i, shards[i]->TakePartialRows()), std::nullopt);
    // The last shard goes fastest, so rows wait for the others.
    for (bool any = true; any;) {
      any = false;
      for (std::uint64_t i = count; i-- > 0;) {
        for (int turn = 0; turn < (i + 1 == count ? 3 : 1) && shards[i]->RunNext(); ++turn) {
          any = true;
          rows.Add(shards[i]->LastRunIndex(), shards[i]->TakeRunRows());
          ASSERT_EQ(merged.AddRows(i, shards[i]->TakePartialRows()), std::nullopt);
        }
      }
    }
    EXPECT_TRUE(merged.Complete()) << count;
    EXPECT_EQ(merged.Summary(), summary) << count;
    EXPECT_EQ(rows.Text(), perRun) << count;
    EXPECT_EQ(merged.Plot().Data().series.size(), 6U);
  }
}

// The rows are checked as merge checks shard files: the same merger, the
// same sentences.
TEST(Shards, RowsThatAreNotThePlansAreRefused) {
  const auto options = std::get<BatchOptions>(ParseBatchOptions(kArgs));
  struct Case {
    std::uint64_t shards;
    std::uint64_t shard;
    std::string rows;
    std::string problem;
  };
  const Case cases[] = {
      {2, 2, "", "no shard 2"},
      {2, 0, "30,60,30,off,off,2,2,2,2,0,0,2,2\n", "shard 0 row 1: its rows do not match its experiment"},
      {2, 0, "30,60,30,off,off,1,2,2\n", "shard 0 row 1: a row is not partial sums"},
      {2, 0, "30,60,30,off,off,1,1,5,25,1,1,1,1\n",
       "shard 0 row 1: a row sums 1 runs, where the shard holds 2 of that setting"},
      {2, 1, "30,60,30,off,off,1,2,10,50,2,2,2,2\n",  // the total is not state 2 and state 1
       "shard 1 row 1: a row's sums are not what its runs can give"},
      {1, 0, "30,60,30,off,off,1,4,99999,99999,0,0,99999,99999\n",  // more cells than sites
       "shard 0 row 1: a row's sums are not what its runs can give"},
  };
  for (const Case& c : cases) {
    ShardedSummary merged(options, c.shards);
    EXPECT_EQ(merged.AddRows(c.shard, c.rows), c.problem) << c.rows;
    EXPECT_FALSE(merged.Complete());
  }
}

}  // namespace
}  // namespace vellamir::experiment
