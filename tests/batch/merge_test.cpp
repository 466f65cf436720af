// Shards and their merge: for any number of shards and any --jobs, merging
// every shard gives exactly the unsharded output, and a merge refuses what
// would give wrong results, writing nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "batch/file_digest.h"
#include "batch/shard_record.h"
#include "cli_runner.h"
#include "experiment/count_sums.h"

namespace vellamir::batch {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::Result;
using testing::RunCli;

// The temporary stream closes at the end of the statement, so the bytes are in the file before
// anything reads it. An older file of that name is replaced.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

using Json = nlohmann::ordered_json;

// A shard's record lies beside it under the shard's name with ".shard.json" added. The ordered
// JSON type keeps the members in place, so a record that is read, changed and written back differs
// in nothing but the change.
Json ReadRecord(const std::string& shard) { return Json::parse(ReadFile(shard + ".shard.json")); }
void WriteRecord(const std::string& shard, const Json& record) { WriteFile(shard + ".shard.json", record.dump(2)); }

// Gives a shard new content and makes its record agree with it, as someone
// who knows the format would: only the rows themselves can then tell.
void Forge(const std::string& shard, const std::string& content) {
  WriteFile(shard, content);
  const auto parsed = ParseShardRecord(ReadFile(shard + ".shard.json"));
  // The digest begins with the shard's identity, taken from its record, and then covers the
  // content. So the checksum ties the rows to the experiment and shard they claim to be. The
  // record must still be readable at this point, or std::get throws.
  DigestAccumulator digest(ShardIdentity(std::get<ShardRecord>(parsed)));
  digest.Add(content);
  const FileDigest d = digest.Digest();
  // Read again as plain JSON, so that just the size, the line count and the checksum are replaced.
  Json record = ReadRecord(shard);
  record["bytes"] = d.bytes;
  record["lines"] = d.lines;
  record["fnv1a64"] = d.checksum;
  WriteRecord(shard, record);
}

// Replaces the first occurrence only. Text that is not found leaves the string unchanged; a forged
// shard would then still be a good one, the merge would succeed, and the test would fail on its
// status.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Replaces text in a shard's record as it stands in the file.
void EditRecordText(const std::string& shard, const std::string& from, const std::string& to) {
  WriteFile(shard + ".shard.json", Replace(ReadFile(shard + ".shard.json"), from, to));
}

// The base is a copy, so kExperiment and other shared lists can be extended again and again.
std::vector<std::string> Concat(std::vector<std::string> base, const std::vector<std::string>& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

// Gives each test a new folder and the means to fill it with shards. gtest builds one fixture per
// test, so files never pass from one test to another.
class MergeTest : public ::testing::Test {
 protected:
  MergeTest() {
    // A folder of our own in the system's temporary folder.
    std::random_device entropy;
    // create_directory returns false if the name is already there, and then another number is
    // drawn. So the folder is new and the destructor can remove it whole without touching anyone
    // else's files.
    do {
      dir_ = fs::temp_directory_path() / ("vellamir-merge-" + std::to_string(entropy()));
    } while (!fs::create_directory(dir_));
  }
  ~MergeTest() override { fs::remove_all(dir_); }

 public:
  // Public because the functions in the refusal table reach the fixture through a MergeTest
  // reference, which gives them no access to protected members.
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

 protected:
  // Writes the N shards of the experiment; returns their file names.
  std::vector<std::string> WriteShards(const std::vector<std::string>& args, int count, const std::string& jobs,
                                       const std::string& prefix = "part") {
    std::vector<std::string> files;
    // Shards count from 0, so three of them are 0/3, 1/3 and 2/3. The same prefix overwrites the
    // files of an earlier call; shards that must exist side by side need different prefixes.
    for (int i = 0; i < count; ++i) {
      files.push_back(Path(prefix + std::to_string(i) + ".csv"));
      const Result r = RunCli(Concat(args, {"--shard", std::to_string(i) + "/" + std::to_string(count), "--output",
                                            files.back(), "--jobs", jobs}));
      // EXPECT and not ASSERT, since the function returns a value.
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.out, "");  // the rows went to the file
    }
    return files;
  }

  fs::path dir_;
};

// Three deaths by two agings make 6 settings, with 5 runs each: 30 runs and 1200 rows. The refusal
// table quotes rows and record members of exactly this experiment, such as "1,12,1,6,3,3" for run
// 1 with seed 12, so a change here means new texts there.
const std::vector<std::string> kExperiment = {"--seed",  "11",           "--runs",   "5",
                                              "--steps", "40",           "--probab", "60",
                                              "--vary",  "death=2,8,20", "--vary",   "aging=off,on"};

TEST_F(MergeTest, MergingEveryShardGivesTheUnshardedOutput) {
  for (const bool summary : {false, true}) {
    const std::vector<std::string> args = summary ? Concat(kExperiment, {"--summary"}) : kExperiment;
    const std::string whole = RunCli(args).out;
    // Seven shards do not divide the 30 runs evenly, so shards of different sizes and settings
    // split between shards are covered.
    for (const int count : {1, 2, 3, 7}) {
      for (const std::string jobs : {"1", "2"}) {
        // Writes the same file names in each round, replacing the shards and records of the round
        // before.
        const std::vector<std::string> files = WriteShards(args, count, jobs);
        const Result merged = RunCli(Concat({"merge"}, files));
        EXPECT_EQ(merged.status, 0) << merged.err;
        EXPECT_EQ(merged.out, whole) << "summary " << summary << ", " << count << " shards, jobs " << jobs;
        // The order of the files given does not matter.
        std::vector<std::string> reversed(files.rbegin(), files.rend());
        const Result viaFile = RunCli(Concat({"merge", "--output", Path("merged.csv")}, reversed));
        EXPECT_EQ(viaFile.status, 0) << viaFile.err;
        EXPECT_EQ(viaFile.out, "");
        EXPECT_EQ(ReadFile(Path("merged.csv")), whole);
      }
    }
  }
}

// Two settings of two runs are 4 runs for 7 shards, so at least three shards hold no run at all
// and must still merge without upsetting the means.
TEST_F(MergeTest, SummaryOfMoreShardsThanRunsOfASetting) {
  // Shards without a run of some setting still list it, with no runs.
  const std::vector<std::string> args = {"--seed", "2",      "--runs",       "2",        "--steps",
                                         "10",     "--vary", "probab=30,90", "--summary"};
  const std::vector<std::string> files = WriteShards(args, 7, "1");
  EXPECT_EQ(RunCli(Concat({"merge"}, files)).out, RunCli(args).out);
}

TEST_F(MergeTest, RefusesWhatWouldGiveWrongResultsAndWritesNothing) {
  for (const bool summary : {false, true}) {
    const std::vector<std::string> args = summary ? Concat(kExperiment, {"--summary"}) : kExperiment;
    const std::vector<std::string> files = WriteShards(args, 3, "2");
    // Prefixes of their own keep these shards from overwriting the good ones in files.
    const std::vector<std::string> foreignSeed =
        WriteShards(Concat(args, {"--seed", "12"}), 3, "1", "seed");  // the later --seed wins
    const std::vector<std::string> foreignSteps = WriteShards(Concat(args, {"--steps", "41"}), 3, "1", "steps");
    const std::string truncated = Path("cut.csv");
    WriteFile(truncated, ReadFile(files[1]));
    WriteFile(truncated + ".shard.json", ReadFile(files[1] + ".shard.json"));
    const std::string content = ReadFile(truncated);
    // The last 10 bytes go, while the copied record still gives the full size and checksum.
    WriteFile(truncated, content.substr(0, content.size() - 10));
    const std::string bare = Path("bare.csv");
    WriteFile(bare, ReadFile(files[2]));  // no record beside it

    // Each foreign shard takes the place of the one with the same index, so the set looks complete
    // and only the experiment can give it away. In the first case files[1] is left out, which the
    // message calls 1/3.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{files[0], files[2]}, "shard 1/3 is missing"},
        {{files[0], files[1], files[2], files[1]}, "appears twice"},
        {{files[0], truncated, files[2]}, "truncated or changed"},
        {{files[0], files[1], foreignSeed[2]}, "belongs to another experiment"},
        {{files[0], foreignSteps[1], files[2]}, "belongs to another experiment"},
        {{files[0], files[1], bare}, "is missing (shards for merging need --output)"},
    };
    for (const auto& [given, reason] : cases) {
      const Result r = RunCli(Concat({"merge", "--output", Path("out.csv")}, given));
      EXPECT_EQ(r.status, 1) << reason;
      EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
      // out.csv is not written by any case, so its absence shows that the merge checks all its
      // shards before it opens the output.
      EXPECT_FALSE(fs::exists(Path("out.csv"))) << reason;
    }
  }
  // No files at all is an error of the command line, status 2, where bad files give status 1.
  const Result none = RunCli({"merge", "--output", Path("out.csv")});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("no shard files given"), std::string::npos);
  EXPECT_FALSE(fs::exists(Path("out.csv")));
}

// Every reason a merge refuses, each with a shard set that shows it. The
// refused merge writes nothing, to a file or to standard output.
TEST_F(MergeTest, EveryRefusalWritesNothing) {
  // make receives three good shards, spoils something and returns the files to merge. reason is a
  // piece of the message to look for, so a merge that refuses for another cause fails the test.
  // summary picks partial sums or per-run rows as the shards' content.
  struct Refusal {
    std::string name;
    bool summary;
    std::function<std::vector<std::string>(MergeTest&, const std::vector<std::string>&)> make;
    std::string reason;
  };
  // For edits made in place: the files are changed and the same three names are handed on.
  const auto edited = [](const std::string& name, std::function<void(const std::vector<std::string>&)> edit) {
    return [name, edit](MergeTest&, const std::vector<std::string>& files) {
      edit(files);
      return files;
    };
  };
  // One member of one shard's record set to another value.
  const auto recordMember = [&](std::size_t shard, const std::string& member, const Json& value) {
    // Captures by value, since the edit runs long after recordMember has returned and its
    // parameters are gone.
    return edited("", [=](const std::vector<std::string>& f) {
      Json r = ReadRecord(f[shard]);
      r[member] = value;
      WriteRecord(f[shard], r);
    });
  };
  // Text in the first shard's record replaced as it stands in the file.
  const auto recordText = [&](const std::string& from, const std::string& to) {
    // Works on the text because the numbers must stand in the record digit for digit. A value such
    // as 2^64 has no place in a 64-bit integer and could not be set through one.
    return edited("", [=](const std::vector<std::string>& f) { EditRecordText(f[0], from, to); });
  };
  // Most cases go through Forge, so size and checksum agree with the spoiled rows and the check of
  // the rows is what has to catch them. The cases that leave the record behind on purpose use
  // WriteFile.
  const std::vector<Refusal> refusals = {
      {"version", false, recordMember(1, "version", "0.0.1"), "written by vellamir-batch 0.0.1"},
      {"ends early", false,
       edited("",
              [](const auto& f) {
                const std::string rows = ReadFile(f[0]);
                // Drops the last row. The search starts before the final newline, finds the one
                // that ends the row above, and keeps it, so what is left is a well-formed but
                // shorter file.
                Forge(f[0], rows.substr(0, rows.rfind('\n', rows.size() - 2) + 1));
              }),
       "ends early"},
      {"header", false, edited("", [](const auto& f) { Forge(f[2], Replace(ReadFile(f[2]), "probab", "p")); }),
       "has not the expected header"},
      {"rows left over", false, edited("", [](const auto& f) { Forge(f[2], ReadFile(f[2]) + "1,2,3\n"); }),
       "has rows left over"},
      {"not partial sums", true,
       edited(
           "",
           [](const auto& f) { Forge(f[1], Replace(ReadFile(f[1]), "60,60,2,off,off,1,2,", "60,60,2,off,off,1,x,")); }),
       "a row is not partial sums"},
      {"rows do not match", false,  // run 1's rows with another seed
       edited("", [](const auto& f) { Forge(f[1], Replace(ReadFile(f[1]), "off,off,1,12,1,", "off,off,1,13,1,")); }),
       "its rows do not match its experiment"},
      {"summary rows do not match", true,  // step 1's sums under step 2
       edited("",
              [](const auto& f) { Forge(f[1], Replace(ReadFile(f[1]), "60,60,2,off,off,1,", "60,60,2,off,off,2,")); }),
       "its rows do not match its experiment"},
      {"sums of too few runs", true,  // shard 1 holds two of setting 0's five runs
       edited(
           "",
           [](const auto& f) { Forge(f[1], Replace(ReadFile(f[1]), "60,60,2,off,off,1,2,", "60,60,2,off,off,1,1,")); }),
       "a row sums 1 runs, where the shard holds 2 of that setting"},
      {"run counts that wrap", true,  // 2^64 - 1 runs and 3 more would wrap to 2
       edited("",
              [](const auto& f) {
                // Both shards are forged, so a check made only on the added counts could be fooled
                // by the overflow. The expected message names this row's own count, which is
                // compared with the 2 runs the shard holds.
                Forge(f[1], Replace(ReadFile(f[1]), "60,60,2,off,off,1,2,", "60,60,2,off,off,1,18446744073709551615,"));
                Forge(f[2], Replace(ReadFile(f[2]), "60,60,2,off,off,1,1,", "60,60,2,off,off,1,3,"));
              }),
       "a row sums 18446744073709551615 runs"},
      {"sums beyond runs x sites", true,
       edited("",
              [](const auto& f) {
                // After the run count come a sum and a sum of squares for total, state2 and
                // state1. The real row is 10 and 52: two runs with totals 4 and 6, as 16 + 36 =
                // 52. In the forged one 15000 + 15000 still makes 30000, so adding up the states
                // does not expose it.
                Forge(f[1], Replace(ReadFile(f[1]), "60,60,2,off,off,1,2,10,52,5,13,5,13",
                                    "60,60,2,off,off,1,2,30000,52,15000,13,15000,13"));
              }),
       "a row's sums are not what its runs can give"},
      {"sums of squares below what the sums allow", true,
       edited("",
              [](const auto& f) {
                // Two runs that sum to 10 have squares of at least 10 * 10 / 2 = 50, reached when
                // both are 5. 49 is just below.
                Forge(f[1], Replace(ReadFile(f[1]), "60,60,2,off,off,1,2,10,52,", "60,60,2,off,off,1,2,10,49,"));
              }),
       "a row's sums are not what its runs can give"},
      {"sums with a leading zero", true,
       edited("",
              [](const auto& f) {
                // The number is still 10. It is the spelling that is refused, so a sum has one
                // written form only.
                Forge(f[1], Replace(ReadFile(f[1]), "60,60,2,off,off,1,2,10,52,", "60,60,2,off,off,1,2,010,52,"));
              }),
       "a row is not partial sums"},
      {"sums of squares above the sum squared", true,
       edited("",
              [](const auto& f) {
                // With counts that are not negative the squares are at most 10 * 10 = 100, reached
                // when one run has everything. 101 is just above.
                Forge(f[1], Replace(ReadFile(f[1]), "60,60,2,off,off,1,2,10,52,", "60,60,2,off,off,1,2,10,101,"));
              }),
       "a row's sums are not what its runs can give"},
      {"a version with a terminal's escape", false, recordMember(1, "version", std::string("0.0\x1b[2J\0", 8)),
       "written by vellamir-batch 0.0\\x1b[2J\\x00,"},
      {"bytes changed, the size kept", false,
       edited("", [](const auto& f) { WriteFile(f[1], Replace(ReadFile(f[1]), "1,12,1,6,3,3\n", "1,12,1,6,3,4\n")); }),
       "(its bytes are not those its record describes)"},
      {"counts that are not numbers", false,
       edited("", [](const auto& f) { Forge(f[1], Replace(ReadFile(f[1]), "1,12,1,6,3,3\n", "1,12,1,6,x,3\n")); }),
       "a row's counts are not what a run can give"},
      {"an extra column", false,
       edited("", [](const auto& f) { Forge(f[1], Replace(ReadFile(f[1]), "1,12,1,6,3,3\n", "1,12,1,6,3,3,0\n")); }),
       "a row's counts are not what a run can give"},
      {"a carriage return", false,
       edited("", [](const auto& f) { Forge(f[1], Replace(ReadFile(f[1]), "1,12,1,6,3,3\n", "1,12,1,6,3,3\r\n")); }),
       "a row's counts are not what a run can give"},
      {"counts above the sites", false,
       edited(
           "",
           [](const auto& f) { Forge(f[1], Replace(ReadFile(f[1]), "1,12,1,6,3,3\n", "1,12,1,20000,10000,10000\n")); }),
       "a row's counts are not what a run can give"},
      {"a total that is not the states' sum", false,
       edited("", [](const auto& f) { Forge(f[1], Replace(ReadFile(f[1]), "1,12,1,6,3,3\n", "1,12,1,7,3,3\n")); }),
       "a row's counts are not what a run can give"},
      {"a record edited alone to claim a smaller experiment", true,
       [](MergeTest&, const std::vector<std::string>& f) {
         Json r = ReadRecord(f[0]);
         // The shard is left as it is and its record claims to be the single shard of an
         // experiment with 2 runs. Given alone it would look complete, but the checksum was made
         // with the old identity and no longer fits.
         r["experiment"]["runs"] = 2;
         r["runs_per_setting"] = 2;
         r["shard"] = {{"index", 0}, {"count", 1}};
         WriteRecord(f[0], r);
         return std::vector<std::string>{f[0]};
       },
       "or its record edited"},
      {"a record of an earlier format", false, recordMember(0, "format", "vellamir-batch shard record 1"),
       "was written by an earlier version, vellamir-batch"},
      {"bytes after the record", false,
       edited("",
              [](const auto& f) {
                // The length is given because the text starts with a zero byte, at which a plain
                // literal would end. It counts that byte and the seven letters.
                WriteFile(f[0] + ".shard.json", ReadFile(f[0] + ".shard.json") + std::string("\0garbage", 8));
              }),
       "is not a shard record"},
      {"a shard that is a folder", false,
       [](MergeTest& test, const std::vector<std::string>& f) {
         const std::string folder = test.Path("folder.csv");
         fs::create_directories(folder);
         // A good record of shard 1 lies beside the folder, so a missing record is not what stops
         // the merge.
         WriteFile(folder + ".shard.json", ReadFile(f[1] + ".shard.json"));
         return std::vector<std::string>{f[0], folder, f[2]};
       },
       "folder.csv: is not a regular file"},
      {"a fractional seed", false, recordText(R"("seed": 11,)", R"("seed": 11.9,)"), "not an integer in its range"},
      {"a negative seed", false, recordText(R"("seed": 11,)", R"("seed": -1,)"), "not an integer in its range"},
      {"a seed of 2^64", false, recordText(R"("seed": 11,)", R"("seed": 18446744073709551616,)"),
       "not an integer in its range"},
      {"a column count of 2^32 + 101", false, recordText(R"("cols": 101,)", R"("cols": 4294967397,)"),
       "not an integer in its range"},
      {"a negative shard index", false, recordText(R"("index": 0,)", R"("index": -1,)"), "not an integer in its range"},
      {"record contradicts itself", false,
       edited("",
              [](const auto& f) {
                for (const std::string& shard : f) {  // alike in every record: still caught
                  Json r = ReadRecord(shard);
                  // 20 steps of 10 runs are as many rows as 40 steps of 5, so the row count still
                  // fits. The experiment member keeps its own steps and runs, and this is where
                  // the record disagrees with itself.
                  r["steps"] = 20;
                  r["runs_per_setting"] = 10;
                  WriteRecord(shard, r);
                }
              }),
       "contradicts itself"},
      {"format not a string", false, recordMember(0, "format", 7), "is not a shard record"},
      {"deep nesting", false,
       edited("",
              [](const auto& f) {
                // 100000 arrays inside each other. Reading them by recursion could use up the
                // stack, so the test asks for an ordinary refusal instead of a crash.
                const std::string deep = std::string(100000, '[') + std::string(100000, ']');
                WriteFile(f[2] + ".shard.json", Replace(ReadFile(f[2] + ".shard.json"), "\"experiment\": {",
                                                        "\"experiment\": {\"deep\": " + deep + ","));
              }),
       "is not a shard record"},
      {"experiment of the wrong type", false,
       edited("",
              [](const auto& f) {
                Json r = ReadRecord(f[0]);
                // The member is there under its right name, but as a string. The message has to
                // name it.
                r["experiment"]["steps"] = "forty";
                WriteRecord(f[0], r);
              }),
       "a member 'steps' that is not an integer in its range"},
  };
  for (const Refusal& refusal : refusals) {
    const std::vector<std::string> args = refusal.summary ? Concat(kExperiment, {"--summary"}) : kExperiment;
    // The shards are written anew for each refusal, records included, so the damage done by the
    // case before is gone.
    const std::vector<std::string> files = refusal.make(*this, WriteShards(args, 3, "1"));
    for (const bool toFile : {false, true}) {
      // Removed first, so a file found afterwards can only come from this merge.
      fs::remove(Path("out.csv"));
      const std::vector<std::string> output =
          toFile ? std::vector<std::string>{"merge", "--output", Path("out.csv")} : std::vector<std::string>{"merge"};
      const Result r = RunCli(Concat(output, files));
      EXPECT_EQ(r.status, 1) << refusal.name;
      EXPECT_NE(r.err.find(refusal.reason), std::string::npos) << refusal.name << ": " << r.err;
      // Also holds when the merge goes to standard output: no header or first rows may appear
      // before the refusal.
      EXPECT_EQ(r.out, "") << refusal.name;
      EXPECT_FALSE(fs::exists(Path("out.csv"))) << refusal.name;
    }
  }
}

TEST_F(MergeTest, TakesTheWordsAfterADoubleDashAsShards) {
  const std::vector<std::string> files = WriteShards(kExperiment, 2, "1");
  const Result plain = RunCli(Concat({"merge"}, files));
  ASSERT_EQ(plain.status, 0) << plain.err;
  // After the double dash the same files give the same result, so the dash itself is not taken for
  // a shard.
  EXPECT_EQ(RunCli(Concat({"merge", "--"}, files)).out, plain.out);
  EXPECT_EQ(RunCli({"merge", "--", "--output"}).status, 1);  // a shard named --output, which is not there
}

TEST_F(MergeTest, RefusesAnOutputThatIsOneOfItsInputs) {
  const std::vector<std::string> files = WriteShards(kExperiment, 2, "1");
  const std::string before = ReadFile(files[1]);
  // Covers a shard and also a record, as overwriting either would destroy an input. The record
  // belongs to the first shard, the data file is the second.
  std::vector<std::string> outputs = {files[1], files[0] + ".shard.json"};
  std::error_code noLinks;  // a system without symbolic links skips that case
  // The form with an error code does not throw where links cannot be made. The link has another
  // path than the shard but leads to the same file, so comparing names would not be enough.
  fs::create_symlink(files[1], Path("alias.csv"), noLinks);
  if (!noLinks) outputs.push_back(Path("alias.csv"));
  for (const std::string& output : outputs) {
    const Result r = RunCli(Concat({"merge", "--output", output}, files));
    EXPECT_EQ(r.status, 1) << output;
    EXPECT_NE(r.err.find("one of the inputs"), std::string::npos) << r.err;
  }
  EXPECT_EQ(ReadFile(files[1]), before);
  // A full merge afterwards shows that the other shard and both records have come through unharmed
  // as well.
  EXPECT_EQ(RunCli(Concat({"merge"}, files)).out, RunCli(kExperiment).out);
}

TEST_F(MergeTest, ASingleRunOrExperimentGoesToItsOutputFileWhole) {
  const std::string single = Path("single.csv");
  const Result r = RunCli({"--seed", "4", "--steps", "20", "--output", single});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadFile(single), RunCli({"--seed", "4", "--steps", "20"}).out);
  EXPECT_FALSE(fs::exists(single + ".shard.json"));  // only shards keep a record
  // The folders on the way to the output are not created. The failure is reported with status 1,
  // as the command line itself is valid.
  const Result bad = RunCli({"--seed", "4", "--output", Path("no/such/folder/x.csv")});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("cannot write output"), std::string::npos) << bad.err;
}

TEST(CountSums, WideSumsConvertExactly) {
  // Includes both sides of 2^64, where the value first needs its upper half, and a number of 38
  // digits.
  for (const char* text : {"0", "1", "18446744073709551615", "18446744073709551616",
                           "340282366920938463463374607431768211", "12345678901234567890123456789012345678"}) {
    const auto value = FromDecimal(text);
    ASSERT_TRUE(value.has_value()) << text;
    EXPECT_EQ(ToDecimal(*value), text);
  }
  EXPECT_FALSE(FromDecimal("").has_value());
  EXPECT_FALSE(FromDecimal("12a").has_value());
  // About 1.2e38, which is less than 2^128 at about 3.4e38, and refused all the same.
  EXPECT_FALSE(FromDecimal("123456789012345678901234567890123456789").has_value());  // 39 digits
  // 2^64 + 1 rounds to 2^64; 2^117 + 2^64 + 1 keeps its sticky bit and rounds up.
  EXPECT_EQ(ToDouble({1, 1}), 18446744073709551616.0);
  // The first number is the upper half. A double has 53 bits, so its steps at 2^117 are 2^65, and
  // 2^117 + 2^64 lies exactly between two of them. The extra 1 in the lower half takes it past the
  // middle, up to 2^117 + 2^65.
  EXPECT_EQ(ToDouble({(1ULL << 53) | 1ULL, 1}), 0x1.0000000000001p117);
  EXPECT_EQ(ToDouble({(1ULL << 53) | 1ULL, 0}), 0x1p117);  // a tie: to even
}

TEST(CountSums, MeanAndDeviationFromExactSums) {
  experiment::CountSums sums;
  // Total, state2 and state1 of each run: totals 8, 8 and 9 with mean 25/3, state2 7, 7 and 8 with
  // mean 22/3, and state1 always 1, hence its deviation 0.
  for (const int x : {7, 7, 8}) sums.Add(StepCounts{x + 1, x, 1});
  EXPECT_EQ(sums.SummaryColumns(), "3,8.333333333333334,0.5773502691896257,7.333333333333333,0.5773502691896257,1,0");
  // The partial columns hold the sums themselves, not rounded means, so reading them back gives an
  // equal object.
  const auto back = experiment::CountSums::FromPartialColumns(sums.PartialColumns());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, sums);
  experiment::CountSums one;
  one.Add(StepCounts{5, 2, 3});
  // With one run each deviation is left empty, so the row ends in a comma.
  EXPECT_EQ(one.SummaryColumns(), "1,5,,2,,3,");
}

// Sums read back are held to what runs of counts never negative can give:
// one run's square is its count's, no sum of squares exceeds its sum
// squared, and the text is this program's plain decimals.
TEST(CountSums, SumsReadBackAreOnlyWhatRunsCanGive) {
  // read tells whether the text is accepted at all, possible whether the sums then make sense.
  // possible is not looked at where read is false.
  struct Case {
    const char* text;
    bool read;
    bool possible;
  };
  // The order is runs, then sum and squares of total, state2 and state1. In the good two-run row
  // the totals 2 and 3 give 4 + 9 = 13. With 12 the row fails, as 25 / 2 = 12.5 is the least two
  // runs can have.
  const Case cases[] = {
      {"1,5,25,2,4,3,9", true, true},    {"1,5,26,2,4,3,9", true, false},  // one run's square off by one
      {"2,5,13,2,4,3,9", true, true},    {"2,5,26,2,4,3,9", true, false},  // above 5^2
      {"2,5,12,2,4,3,9", true, false},                                     // below 5^2 / 2
      {"1,05,25,2,4,3,9", false, false}, {"1,5,025,2,4,3,9", false, false}, {"01,5,25,2,4,3,9", false, false},
  };
  for (const Case& c : cases) {
    const auto sums = experiment::CountSums::FromPartialColumns(c.text);
    EXPECT_EQ(sums.has_value(), c.read) << c.text;
    if (sums) {
      EXPECT_EQ(sums->Possible(100), c.possible) << c.text;
    }
  }
}

}  // namespace
}  // namespace vellamir::batch
