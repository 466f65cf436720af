/*
 * Runs whole experiments through RunCli and compares their CSV text with single runs, other job
 * counts, shards and worked numbers, so most checks relate outputs to each other. Rows are picked
 * by position: the header, then the settings in order, within a setting its runs, and within a run
 * its steps. Fixed seeds make the outputs repeatable, while the metadata test leaves the seed out
 * and reads back the one the program reports. Two tests also go below the command line, one to the
 * plan and its metadata text, one to the progress display.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/progress_display.h"
#include "cli_runner.h"
#include "experiment/batch_options.h"
#include "experiment/experiment_plan.h"
#include "experiment/run_metadata.h"

namespace vellamir::batch {
namespace {

using testing::Fields;
using testing::Lines;
using testing::Result;
using testing::RunCli;

// Takes the base by value, so a shared argument list stays as it was and can be extended again for
// the next run.
std::vector<std::string> Concat(std::vector<std::string> base, const std::vector<std::string>& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

// The seed is 2^64 - 2, so that run 2 has to wrap round to seed 0 instead of failing or
// saturating.
TEST(Experiment, RunRIsTheSingleRunWithSeedSPlusR) {
  const Result experiment = RunCli({"--seed", "18446744073709551614", "--runs", "3", "--steps", "40", "--probab", "55",
                                    "--vary", "aging=off,on", "--death", "12"});
  ASSERT_EQ(experiment.status, 0) << experiment.err;
  const auto rows = Lines(experiment.out);
  // One header, then 2 settings of 3 runs of 40 steps: 241 lines. The row indexes below rest on
  // this count, hence the ASSERT.
  ASSERT_EQ(rows.size(), 1U + 2 * 3 * 40);
  EXPECT_EQ(rows[0], "probab,statprob,death,random_cells,aging,run,seed,step,total,state2,state1");

  // Runs 0, 1, 2 of the ageing setting, whose seeds wrap past 2^64 - 1.
  const char* seeds[] = {"18446744073709551614", "18446744073709551615", "0"};
  for (std::size_t run = 0; run < 3; ++run) {
    const auto single =
        Lines(RunCli({"--seed", seeds[run], "--steps", "40", "--probab", "55", "--aging", "--death", "12"}).out);
    for (std::size_t step = 1; step <= 40; ++step) {
      // Skips the header and the 3 * 40 rows of aging=off. Run 1, step 1 is row 1 + 120 + 40 + 0 =
      // 161.
      const std::string& row = rows[1 + 3 * 40 + run * 40 + (step - 1)];
      // The columns the experiment puts before a single run's row. 60 is the default statprob and
      // "off" the default random_cells, as neither is given above.
      const std::string prefix = "55,60,12,off,on," + std::to_string(run) + "," + seeds[run] + ",";
      ASSERT_EQ(row, prefix + single[step]) << "run " << run << " step " << step;
    }
  }
}

// Threads may finish runs in any order, so equal bytes show that rows and sums are put out in plan
// order. Seven jobs are more than one setting's five runs.
TEST(Experiment, OutputIsTheSameForAnyNumberOfJobs) {
  const std::vector<std::string> args = {"--seed", "77",     "--runs",       "5",      "--steps",
                                         "30",     "--vary", "probab=40,90", "--vary", "random-cells=on,off"};
  const Result one = RunCli(Concat(args, {"--jobs", "1"}));
  ASSERT_EQ(one.status, 0);
  EXPECT_EQ(RunCli(Concat(args, {"--jobs", "2"})).out, one.out);
  EXPECT_EQ(RunCli(Concat(args, {"--jobs", "7"})).out, one.out);
  const auto summary = Concat(args, {"--summary"});
  EXPECT_EQ(RunCli(Concat(summary, {"--jobs", "1"})).out, RunCli(Concat(summary, {"--jobs", "3"})).out);
}

// Values keep the spelling they were given: "$10" and "-5" come back in the CSV unchanged.
TEST(Experiment, SettingsFollowTheProductWithTheFirstVariationSlowest) {
  const auto rows = Lines(RunCli({"--seed", "1", "--steps", "1", "--vary", "probab=$10,-5", "--vary", "aging=off,on",
                                  "--vary", "statprob=1,2,3"})
                              .out);
  // The header and 2 * 2 * 3 settings of one run and one step each.
  ASSERT_EQ(rows.size(), 13U);
  std::vector<std::string> order;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const auto f = Fields(rows[i]);
    // Fields 0, 4 and 1 are probab, aging and statprob, joined here in the order of the --vary
    // options, not of the columns.
    order.push_back(f[0] + "/" + f[4] + "/" + f[1]);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"$10/off/1", "$10/off/2", "$10/off/3", "$10/on/1", "$10/on/2", "$10/on/3",
                                             "-5/off/1", "-5/off/2", "-5/off/3", "-5/on/1", "-5/on/2", "-5/on/3"}));
}

TEST(Experiment, ShardsTogetherGiveTheWholeExperiment) {
  // Per-run rows: every shard's file is a CSV file of its own. (Summaries of
  // shards are partial sums; the merge tests join them.)
  for (const bool summary : {false}) {
    std::vector<std::string> args = {"--seed", "3", "--runs", "4", "--steps", "5", "--vary", "death=1,2,3"};
    const auto whole = Lines(RunCli(args).out);
    std::vector<std::string> parts;
    for (int shard = 0; shard < 3; ++shard) {
      const auto part = Lines(RunCli(Concat(args, {"--shard", std::to_string(shard) + "/3"})).out);
      ASSERT_FALSE(part.empty());
      EXPECT_EQ(part[0], whole[0]);  // every part is a CSV file of its own
      parts.insert(parts.end(), part.begin() + 1, part.end());
    }
    // Both sides are sorted because a shard's rows need not be neighbours in the whole output. The
    // check is that no row is lost, doubled or changed, whichever shard ran it.
    std::vector<std::string> rows(whole.begin() + 1, whole.end());
    std::sort(rows.begin(), rows.end());
    std::sort(parts.begin(), parts.end());
    EXPECT_EQ(parts, rows) << "summary " << summary;
  }
}

TEST(Experiment, SummaryGivesMeanAndSampleDeviationOfTheRuns) {
  const std::vector<std::string> args = {"--seed", "5", "--runs", "3", "--steps", "2", "--statprob", "10"};
  const auto runs = Lines(RunCli(args).out);
  const auto summary = Lines(RunCli(Concat(args, {"--summary"})).out);
  // A header and one row for each of the two steps: the three runs are folded into one row.
  ASSERT_EQ(summary.size(), 3U);
  EXPECT_EQ(summary[0],
            "probab,statprob,death,random_cells,aging,step,runs,mean_total,sd_total,mean_state2,sd_state2,"
            "mean_state1,sd_state1");
  // Step 1 of the three runs: the eight neighbours grow, and 7, 7 and 8 of
  // them (in some order) take state 2: mean 22/3, deviation sqrt(1/3).
  std::vector<std::string> state2;
  for (std::size_t i = 1; i < runs.size(); ++i) {
    // In a per-run row field 7 is the step and field 9 is state2. Taking the inputs from the runs
    // themselves shows that the expected summary rests on the same data.
    if (Fields(runs[i])[7] == "1") state2.push_back(Fields(runs[i])[9]);
  }
  std::sort(state2.begin(), state2.end());
  EXPECT_EQ(state2, (std::vector<std::string>{"7", "7", "8"}));
  // The totals are 9 in each run, so their deviation is 0. State1 is 9 less state2, so 2, 2 and 1:
  // mean 5/3. Its deviation equals state2's, as both spread alike: (1/9 + 1/9 + 4/9) / 2 = 1/3.
  EXPECT_EQ(summary[1],
            "100,10,30,off,off,1,3,9,0,7.333333333333333,0.5773502691896257,1.6666666666666667,0.5773502691896257");
  // A single run has no sample deviation.
  const auto single = Lines(RunCli({"--seed", "5", "--steps", "1", "--summary"}).out);
  // The three deviation fields are empty, not 0. The split between the two states depends on the
  // seed's draws, so the pattern takes one digit for each.
  EXPECT_TRUE(std::regex_match(single[1], std::regex(R"(100,60,30,off,off,1,1,9,,\d,,\d,)"))) << single[1];
}

// No --seed is given, so the program has to choose one. The test holds that seed to be the same on
// stderr, in the metadata and in the command line for the rerun.
TEST(Experiment, MetadataParsesAndRerunsTheResults) {
  const auto path = std::filesystem::temp_directory_path() / "vellamir_experiment_meta_test.json";
  const Result first = RunCli({"--runs", "2", "--steps", "6", "--vary", "probab=30,70", "--meta", path.string()});
  ASSERT_EQ(first.status, 0) << first.err;
  const nlohmann::json meta = nlohmann::json::parse(std::ifstream(path));  // closed again: Windows removes no open file
  EXPECT_EQ(meta["program"], "vellamir-batch");
  EXPECT_FALSE(meta["version"].get<std::string>().empty());
  // The length of a UTC time such as 2026-01-01T00:00:00Z.
  EXPECT_EQ(meta["date"].get<std::string>().size(), 20U);
  EXPECT_EQ(meta["command_line"][0], "vellamir-batch");
  EXPECT_EQ(meta["settings"].size(), 2U);
  EXPECT_EQ(meta["settings"][1]["probab"], "70");
  EXPECT_EQ(meta["setting_count"], 2U);
  // Two settings of two runs each.
  EXPECT_EQ(meta["run_count"], 4U);
  EXPECT_NE(meta["run_seeds"].get<std::string>().find("seed + r"), std::string::npos);
  const auto seed = meta["seed"].get<std::uint64_t>();
  EXPECT_EQ(first.err, "seed: " + std::to_string(seed) + "\n");

  std::vector<std::string> rerun = meta["rerun_command_line"].get<std::vector<std::string>>();
  // The recorded command line starts with the program's name, which RunCli does not take.
  rerun.erase(rerun.begin());
  const Result again = RunCli(rerun);
  EXPECT_EQ(again.out, first.out);
  // Nothing is announced this time, since the recorded command line names the seed.
  EXPECT_EQ(again.err, "");
  std::filesystem::remove(path);

  EXPECT_EQ(RunCli({"--seed", "1", "--meta", "/nonexistent-dir/m.json"}).status, 1);
}

// The largest plans the options accept: the metadata gives their runs and
// settings by rule, never one line each.
TEST(Experiment, MetadataOfTheLargestPlansIsSmall) {
  // The list 1 to 2000 is 8892 characters long. Given to two options it makes 4,000,000 settings,
  // and to three 8,000,000,000, far too many to list.
  std::string values = "1";
  for (int value = 2; value <= 2000; ++value) {
    values += ',';
    values += std::to_string(value);
  }
  const std::vector<std::vector<std::string>> plans = {
      {"--runs", "1099511627775"},
      {"--runs", "1099511627775", "--vary", "probab=" + values, "--vary", "statprob=" + values},
      {"--runs", "4", "--vary", "probab=" + values, "--vary", "statprob=" + values, "--vary", "death=" + values,
       "--shard", "3/1000"},
  };
  for (const auto& args : plans) {
    const experiment::ParseResult parsed = experiment::ParseBatchOptions(args);
    // Throws if the parser refused the arguments, so a plan that is no longer accepted fails here.
    const auto& options = std::get<experiment::BatchOptions>(parsed);
    // The plan is only described, not run: 2^40 - 1 runs could never be carried out in a test.
    const experiment::ExperimentPlan plan(options, 7);
    const std::string text = experiment::RunMetadataText(args, options, 7, plan, "2026-01-01T00:00:00Z");
    const auto meta = nlohmann::json::parse(text);
    std::size_t argumentBytes = 0;
    for (const std::string& arg : args) argumentBytes += arg.size();
    // The arguments stand in it three times (the command lines, and the vary
    // lists one value a line): its size follows them, not the runs.
    EXPECT_LT(text.size(), 10'000 + 16 * argumentBytes) << args[1];
    EXPECT_EQ(meta["run_count"].get<std::uint64_t>(), plan.RunCount());
    // The settings are listed up to 1000 of them. The first plan has one setting and keeps the
    // list; the other two are over the limit.
    EXPECT_EQ(meta.contains("settings"), plan.SettingCount() <= 1000);
  }
}

TEST(Experiment, ProgressGoesToStderrOnlyWhenAskedFor) {
  const std::vector<std::string> args = {"--seed", "1", "--runs", "3", "--steps", "2"};
  std::ostringstream out;
  std::ostringstream err;
  // Calls RunBatch itself because RunCli does not pass the fourth argument, which turns the
  // progress on.
  ASSERT_EQ(RunBatch(args, out, err, true), 0);
  EXPECT_NE(err.str().find("runs 3 of 3"), std::string::npos) << err.str();
  EXPECT_EQ(err.str().back(), '\n');
  EXPECT_EQ(out.str(), RunCli(args).out);  // progress never touches the results
  EXPECT_EQ(RunCli(args).err, "");

  std::ostringstream quiet;
  {
    // The inner block destroys the display before the check, so anything written on destruction
    // would count as well.
    ProgressDisplay progress(quiet, 5, false);
    progress.RunDone();
  }
  EXPECT_EQ(quiet.str(), "");
}

TEST(Experiment, PlotIsDrawnFromTheSummaryWhicheverWayItIsWritten) {
  const auto dir = std::filesystem::temp_directory_path() / "vellamir_experiment_plot_test";
  std::filesystem::create_directories(dir);
  const std::vector<std::string> args = {
      "--seed", "5", "--runs", "3", "--steps", "40", "--vary", "probab=30,70", "--vary", "aging=off,on", "--summary"};
  // The two commands differ in both the destination of the summary and the number of jobs, so the
  // equal pictures below cover both.
  const Result toStdout = RunCli(Concat(args, {"--plot", (dir / "a.png").string(), "--jobs", "1"}));
  ASSERT_EQ(toStdout.status, 0) << toStdout.err;
  const Result toFile =
      RunCli(Concat(args, {"--plot", (dir / "b.png").string(), "--output", (dir / "b.csv").string(), "--jobs", "2"}));
  ASSERT_EQ(toFile.status, 0) << toFile.err;
  const std::string plot = testing::ReadFile(dir / "a.png");
  ASSERT_GT(plot.size(), 1000U);
  // A PNG file starts with one byte that is not text, followed by the letters PNG.
  EXPECT_EQ(plot.substr(1, 3), "PNG");
  EXPECT_EQ(plot, testing::ReadFile(dir / "b.png"));
  EXPECT_EQ(toStdout.out, testing::ReadFile(dir / "b.csv"));  // the summary does not change
  std::filesystem::remove_all(dir);
}

TEST(Experiment, PlotNeedsAWholeSummaryAndItsOwnFile) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--runs", "2", "--plot", "p.png"}, "vellamir-batch: --plot needs --summary (see --help)\n"},
      {{"--runs", "2", "--summary", "--shard", "0/2", "--plot", "p.png"},
       "vellamir-batch: --plot needs the whole experiment: merge the shards, or leave out --shard (see --help)\n"},
      {{"--runs", "2", "--summary", "--plot", "same.x", "--output", "same.x"},
       "vellamir-batch: --output and --plot name the same file 'same.x': name another file (see --help)\n"},
      {{"--runs", "2", "--summary", "--plot="}, "vellamir-batch: invalid value '' for option '--plot' (see --help)\n"},
  };
  for (const Case& c : cases) {
    // The seed and steps are valid in themselves, so the refusal comes from the options of the
    // case. Status 2 marks a command line that is refused.
    const Result result = RunCli(Concat({"--seed", "1", "--steps", "3"}, c.args));
    EXPECT_EQ(result.status, 2) << c.message;
    EXPECT_EQ(result.err, c.message);
    EXPECT_EQ(result.out, "");
  }
}

}  // namespace
}  // namespace vellamir::batch
