// The measures of form in the batch runner's CSV: columns after the counts
// in the table's order, which leave every count as it was; the same in an
// experiment's per-run rows for any number of jobs; in the metadata; and
// the sentences for what does not go with them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace vellamir::batch {
namespace {

using testing::Fields;
using testing::Lines;
using testing::Result;
using testing::RunCli;

// Cuts a row with measures back to the columns a run without them has. The line must have at least
// count fields, as the index is not checked.
std::string FirstFields(const std::string& line, std::size_t count) {
  const std::vector<std::string> fields = Fields(line);
  std::string joined;
  for (std::size_t i = 0; i < count; ++i) joined += (i == 0 ? "" : ",") + fields[i];
  return joined;
}

// The same run is made twice, with and without measures, so a measure that drew a random number or
// changed a cell would show up as a different count.
TEST(MeasuresInTheCsv, ComeAfterTheCountsInTheTablesOrderAndAddUp) {
  const std::vector<std::string> run = {"--seed", "5",        "--steps", "60",        "--aging", "--death",
                                        "6",      "--probab", "70",      "--lattice", "31x23"};
  std::vector<std::string> measured = run;
  // Two --measure options add up to one set. They are given as deaths, frontier, births, while the
  // header below has births first, so the order typed does not matter.
  for (const char* arg : {"--measure", "deaths,frontier", "--measure", "births"}) measured.push_back(arg);
  const Result plain = RunCli(run);
  const Result withMeasures = RunCli(measured);
  ASSERT_EQ(withMeasures.status, 0) << withMeasures.err;
  const std::vector<std::string> rows = Lines(withMeasures.out);
  const std::vector<std::string> plainRows = Lines(plain.out);
  ASSERT_EQ(rows.size(), plainRows.size());
  EXPECT_EQ(rows[0], "step,total,state2,state1,births,deaths,frontier");
  // Every count as without measures, and every step's total the last
  // one's with its births and without its deaths.
  std::int64_t total = 1;  // the centre seed
  bool anyDeath = false;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    // Fields 0 to 3 are step, total, state2 and state1, which is the whole row of the plain run.
    ASSERT_EQ(FirstFields(rows[i], 4), plainRows[i]) << "step " << i;
    const std::vector<std::string> fields = Fields(rows[i]);
    const std::int64_t births = std::stoll(fields[4]);
    const std::int64_t deaths = std::stoll(fields[5]);
    anyDeath = anyDeath || deaths > 0;
    // The balance of one step against the one before. Step 1 starts from the single seed cell: 1 +
    // 8 births - 0 deaths would give a total of 9.
    EXPECT_EQ(std::stoll(fields[1]), total + births - deaths) << "step " << i;
    // Carried over from the row just read, so an error in one step is reported there and does not
    // spread to the later ones.
    total = std::stoll(fields[1]);
  }
  // Without a single death the balance would hold even if the deaths column were always 0, so the
  // run has to be one in which cells die.
  EXPECT_TRUE(anyDeath);
  // The first step on the default probability: the seed's eight neighbours
  // grow, and the sixteen around them are the frontier.
  EXPECT_EQ(Lines(RunCli({"--seed", "1", "--steps", "1", "--measure", "births,frontier"}).out)[1], "1,9,3,6,8,16");
}

// Measures all of them on a small lattice and ties the experiment to single runs, as a measure
// that kept state from one run to the next would differ between the two.
TEST(MeasuresInTheCsv, PerRunRowsAreTheSingleRunsForAnyNumberOfJobs) {
  const std::vector<std::string> experiment = {"--seed",    "9",   "--runs",    "3",
                                               "--steps",   "25",  "--vary",    "statprob=20,80",
                                               "--measure", "all", "--lattice", "40x30"};
  std::vector<std::string> oneJob = experiment;
  // The job count is appended to copies, so both experiments differ in nothing else.
  oneJob.insert(oneJob.end(), {"--jobs", "1"});
  std::vector<std::string> threeJobs = experiment;
  threeJobs.insert(threeJobs.end(), {"--jobs", "3"});
  const Result one = RunCli(oneJob);
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(RunCli(threeJobs).out, one.out);
  const std::vector<std::string> rows = Lines(one.out);
  EXPECT_EQ(rows[0],
            "probab,statprob,death,random_cells,aging,run,seed,step,total,state2,state1,births,deaths,frontier,"
            "like_pairs,unlike_pairs,like_share,domains1,domains2,largest1,largest2,radius2,max_radius2");
  // Run 2 of the second setting: seed 11, statprob 80.
  const std::vector<std::string> single = Lines(
      RunCli({"--seed", "11", "--steps", "25", "--statprob", "80", "--measure", "all", "--lattice", "40x30"}).out);
  for (std::size_t step = 1; step <= 25; ++step) {
    // Skips the header, the 3 * 25 rows of statprob 20 and the 2 * 25 rows of runs 0 and 1. Step 1
    // is therefore row 75 + 50 + 1 = 126. The prefix is the five setting columns, then run 2 and
    // seed 9 + 2 = 11.
    EXPECT_EQ(rows[3 * 25 + 2 * 25 + step], "100,80,30,off,off,2,11," + single[step]) << "step " << step;
  }
}

TEST(MeasuresInTheCsv, TheMetadataNamesThemAndUnknownOnesAreRefused) {
  const auto path = std::filesystem::temp_directory_path() / "vellamir_measure_meta_test.json";
  // The measures are given in the opposite order to the one expected in the metadata.
  ASSERT_EQ(RunCli({"--seed", "1", "--steps", "2", "--measure", "radius2,births", "--meta", path.string()}).status, 0);
  {
    const nlohmann::json meta = nlohmann::json::parse(std::ifstream(path));
    // dump() without an indent writes no spaces, so the list can be found as one piece of text,
    // wherever in the metadata it stands.
    EXPECT_EQ(meta.dump().find("\"measures\":[\"births\",\"radius2\"]") != std::string::npos, true) << meta.dump();
  }
  std::filesystem::remove(path);

  struct Refused {
    std::vector<std::string> args;
    std::string message;
  };
  // Each case breaks one rule. "births," ends in an empty name; the first heat map has one --vary
  // instead of two, and the second has two but no --summary; frontier is a known measure that was
  // not asked for.
  const Refused refused[] = {
      {{"--measure", "area"}, "vellamir-batch: invalid value 'area' for option '--measure' (see --help)\n"},
      {{"--measure", "births,"}, "vellamir-batch: invalid value 'births,' for option '--measure' (see --help)\n"},
      {{"--runs", "2", "--summary", "--measure", "births", "--plot-measure", "births"},
       "vellamir-batch: --plot-measure needs --plot (see --help)\n"},
      {{"--runs", "2", "--summary", "--plot", "p.png", "--plot-measure", "births"},
       "vellamir-batch: --plot-measure births needs that measure among --measure's (see --help)\n"},
      {{"--runs", "2", "--summary", "--vary", "probab=1,2", "--heatmap", "h.png"},
       "vellamir-batch: --heatmap needs --summary and exactly two --vary (see --help)\n"},
      {{"--runs", "2", "--vary", "probab=1,2", "--vary", "death=1,2", "--heatmap", "h.png"},
       "vellamir-batch: --heatmap needs --summary and exactly two --vary (see --help)\n"},
      {{"--runs", "2", "--summary", "--heatmap-measure", "state2"},
       "vellamir-batch: --heatmap-measure needs --heatmap (see --help)\n"},
      {{"--runs", "2", "--summary", "--vary", "probab=1,2", "--vary", "death=1,2", "--heatmap", "h.png",
        "--heatmap-measure", "frontier"},
       "vellamir-batch: --heatmap-measure frontier is neither total, state2 nor state1, nor one of --measure's (see "
       "--help)\n"},
  };
  for (const Refused& r : refused) {
    const Result result = RunCli(r.args);
    // A refused command line gives status 2 and leaves standard output empty, so no partial CSV
    // can be taken for a result.
    EXPECT_EQ(result.status, 2) << r.message;
    EXPECT_EQ(result.err, r.message);
    EXPECT_EQ(result.out, "");
  }
}

// Shards of an experiment with measures merge into the whole experiment's
// bytes, summaries and per-run rows alike; shards that measured other
// things are another experiment.
TEST(MeasuresInTheCsv, ShardsMergeIntoTheWholeExperiment) {
  const auto folder = std::filesystem::temp_directory_path() / "vellamir_measure_shards_test";
  // The folder has a fixed name, so what an interrupted earlier run left in it is cleared first.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::vector<std::string> experiment = {"--seed",    "6",   "--runs",    "5",
                                               "--steps",   "20",  "--vary",    "probab=50,90",
                                               "--measure", "all", "--lattice", "30x20"};
  for (const bool summary : {false, true}) {
    std::vector<std::string> whole = experiment;
    if (summary) whole.push_back("--summary");
    const Result expected = RunCli(whole);
    ASSERT_EQ(expected.status, 0) << expected.err;
    // A single shard 0/1 is the smallest case: the merge then has to turn one file of partial rows
    // into the final form.
    for (const int shards : {1, 3}) {
      std::vector<std::string> merge = {"merge"};
      for (int i = 0; i < shards; ++i) {
        // The names are the same in each round, so later shards overwrite earlier ones. After the
        // loops s0, s1 and s2 hold the last round: three shards with --summary, which the check
        // below builds on.
        const std::string file = (folder / ("s" + std::to_string(i) + ".csv")).string();
        std::vector<std::string> shard = whole;
        shard.insert(shard.end(), {"--shard", std::to_string(i) + "/" + std::to_string(shards), "--output", file});
        ASSERT_EQ(RunCli(shard).status, 0);
        merge.push_back(file);
      }
      EXPECT_EQ(RunCli(merge).out, expected.out) << shards << " shards, summary " << summary;
    }
  }
  // Shard 1 of 3 measuring less than the other two.
  std::vector<std::string> other = experiment;
  // Index 9 is the value after --measure, "all" in the list above. It has to be moved along if an
  // option is put before it.
  other[9] = "births";
  // Replaces s1.csv and its record by a shard of the same seed, runs, steps and lattice, so that
  // only the measures tell it apart.
  other.insert(other.end(), {"--summary", "--shard", "1/3", "--output", (folder / "s1.csv").string()});
  ASSERT_EQ(RunCli(other).status, 0);
  const Result mixed =
      RunCli({"merge", (folder / "s0.csv").string(), (folder / "s1.csv").string(), (folder / "s2.csv").string()});
  // Status 1, not 2: the command line is in order and the files it names are what is refused.
  EXPECT_EQ(mixed.status, 1);
  EXPECT_NE(mixed.err.find("belongs to another experiment"), std::string::npos) << mixed.err;
  std::filesystem::remove_all(folder);
}

// --plot-measure draws the measure instead of the counts: another picture
// than the counts', the same for any number of jobs.
TEST(MeasuresInTheCsv, APlotOfAMeasureIsItsOwnPictureForAnyNumberOfJobs) {
  const auto folder = std::filesystem::temp_directory_path() / "vellamir_measure_plot_test";
  std::filesystem::create_directories(folder);
  const std::vector<std::string> experiment = {"--seed",    "2",         "--runs",           "4",
                                               "--steps",   "30",        "--vary",           "probab=40,80",
                                               "--summary", "--measure", "like_share,births"};
  // Draws one picture and returns its bytes. It checks with EXPECT because gtest's ASSERT macros
  // need a function that returns nothing, and this one returns the file. Each call uses its own
  // file name, so no picture can be mistaken for an older one.
  const auto plot = [&](const std::vector<std::string>& more, const std::string& name) {
    std::vector<std::string> args = experiment;
    args.insert(args.end(), more.begin(), more.end());
    args.insert(args.end(), {"--plot", (folder / name).string()});
    EXPECT_EQ(RunCli(args).status, 0);
    return testing::ReadFile(folder / name);
  };
  const std::string counts = plot({}, "counts.png");
  const std::string share = plot({"--plot-measure", "like_share", "--jobs", "1"}, "share1.png");
  // One job against three: the means are drawn from sums, and these must not depend on the order
  // in which the runs end.
  EXPECT_EQ(plot({"--plot-measure", "like_share", "--jobs", "3"}, "share3.png"), share);
  EXPECT_NE(share, counts);
  // Two different measures give different pictures, so the name given is really used and not just
  // any measure drawn.
  EXPECT_NE(plot({"--plot-measure", "births"}, "births.png"), share);
  std::filesystem::remove_all(folder);
}

// --heatmap draws the last step's means of a two-input sweep: the same for
// any number of jobs, other for another quantity, a count's by default.
TEST(MeasuresInTheCsv, AHeatMapIsTheSameForAnyNumberOfJobs) {
  const auto folder = std::filesystem::temp_directory_path() / "vellamir_measure_heatmap_test";
  std::filesystem::create_directories(folder);
  const std::vector<std::string> experiment = {"--seed",    "2",         "--runs",       "3",      "--steps",
                                               "25",        "--vary",    "probab=40,80", "--vary", "statprob=30,50,70",
                                               "--summary", "--measure", "domains2"};
  // Like the plot helper above, with its own file for each picture. The sweep has two probab and
  // three statprob values, so there are six settings to draw.
  const auto heatmap = [&](const std::vector<std::string>& more, const std::string& name) {
    std::vector<std::string> args = experiment;
    args.insert(args.end(), more.begin(), more.end());
    args.insert(args.end(), {"--heatmap", (folder / name).string()});
    const Result result = RunCli(args);
    EXPECT_EQ(result.status, 0) << result.err;
    return testing::ReadFile(folder / name);
  };
  // No --heatmap-measure here, although domains2 is measured: measuring something does not change
  // what is drawn.
  const std::string total = heatmap({}, "total.png");
  EXPECT_EQ(total.substr(1, 3), "PNG");
  const std::string domains = heatmap({"--heatmap-measure", "domains2", "--jobs", "1"}, "d1.png");
  EXPECT_EQ(heatmap({"--heatmap-measure", "domains2", "--jobs", "3"}, "d3.png"), domains);
  // Rules out a --heatmap-measure that is accepted and then ignored.
  EXPECT_NE(domains, total);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vellamir::batch
