/*
 * Checks the batch runner from the outside: most tests hand RunCli a list of arguments and look at
 * the exit status, the output and the error text it returns. Runs with a fixed seed are compared
 * with literal rows, with a second run, or with recorded files. Two parameter tables feed the
 * recorded runs and the refused command lines. The signal tests run their steps in a child
 * process, since the way it ends is the result. The memory test calls its function directly.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/resource_limits.h"
#include "cli_runner.h"
#include "platform/signal_cleanup.h"
#include "platform/system.h"

// A decoder of its own, to read the snapshot back.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace vellamir::batch {
namespace {

using testing::Lines;
using testing::ReadFile;
using testing::Result;
using testing::RunCli;

TEST(Batch, WritesAHeaderAndOneRowPerStep) {
  const Result r = RunCli({"--seed", "7", "--steps", "4"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 5U);
  EXPECT_EQ(lines[0], "step,total,state2,state1");
  // The first site and its 8 neighbours make 9. Each step of certain growth adds one ring, so step
  // 4 has a square of 9 x 9 = 81 sites.
  EXPECT_EQ(lines[1].substr(0, 4), "1,9,");  // certain growth: the 8 neighbours
  EXPECT_EQ(lines[4].substr(0, 5), "4,81,");
  EXPECT_EQ(RunCli({"--seed", "7", "--steps", "0"}).out, "step,total,state2,state1\n");
}

TEST(Batch, StepsPastThreeHundredAreWrittenToo) {
  const auto lines = Lines(RunCli({"--seed", "1", "--steps", "302", "--lattice", "9x9"}).out);
  // One header and 302 rows. The 9 x 9 lattice holds 81 sites, so by the end it is full and the
  // total can grow no further.
  ASSERT_EQ(lines.size(), 303U);
  EXPECT_EQ(lines.back(), "302,81,0,81");
}

TEST(Batch, SeededRunsRepeatByteForByte) {
  const std::vector<std::string> args = {
      "--seed", "18446744073709551615", "--probab", "60", "--random-cells", "--aging", "--death", "12"};
  const Result first = RunCli(args);
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(RunCli(args).out, first.out);
  auto other = args;
  // Changes the value that follows "--seed" to the number just below. Both numbers become the same
  // double, so a seed that passed through floating point would give equal runs and fail here.
  other[1] = "18446744073709551614";
  EXPECT_NE(RunCli(other).out, first.out);
}

TEST(Batch, ARunWithoutSeedReportsTheSeedItTook) {
  const Result r = RunCli({"--steps", "20", "--probab", "55"});
  ASSERT_EQ(r.status, 0);
  ASSERT_TRUE(r.err.starts_with("seed: ")) << r.err;
  // "seed: " takes 6 characters and the line break 1, so the number is what remains: "seed: 42\n"
  // has 9 characters and gives 9 - 7 = 2 digits.
  const std::string seed = r.err.substr(6, r.err.size() - 7);
  EXPECT_EQ(RunCli({"--steps", "20", "--probab", "55", "--seed", seed}).out, r.out);
}

// The output of fixed runs, kept under version control: any change to the
// model's arithmetic, draw order or seeding shows up here.
struct GoldenCase {
  // A file name relative to VELLAMIR_GOLDEN_DIR. A deliberate change to the model's output needs
  // these files recorded again.
  std::string file;
  std::vector<std::string> args;
};

class BatchGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(BatchGolden, MatchesTheRecordedOutput) {
  const Result r = RunCli(GetParam().args);
  ASSERT_EQ(r.status, 0);
  const std::string expected = ReadFile(std::filesystem::path(VELLAMIR_GOLDEN_DIR) / GetParam().file);
  ASSERT_FALSE(expected.empty()) << "missing golden file " << GetParam().file;
  // Compared inside EXPECT_TRUE, so a failure names the file instead of printing both outputs in
  // full.
  EXPECT_TRUE(r.out == expected) << "output differs from " << GetParam().file;
}

// The last case moves away from the defaults at once: both switches, a hexadecimal-style text,
// more than 300 steps, and a lattice whose sides differ, so that width and height cannot be
// swapped unnoticed.
INSTANTIATE_TEST_SUITE_P(Runs, BatchGolden,
                         ::testing::Values(GoldenCase{"defaults_seed42.csv", {"--seed", "42"}},
                                           GoldenCase{"probab60_seed2026.csv", {"--seed", "2026", "--probab", "60"}},
                                           GoldenCase{
                                               "aging_random_seed9.csv",
                                               {"--seed", "9", "--probab", "35", "--statprob", "$32", "--death", "25",
                                                "--random-cells", "--aging", "--steps", "320", "--lattice", "61x45"}}));

struct ErrorCase {
  std::vector<std::string> args;
  // Only a part of the expected error text. The test searches for it and does not compare the
  // whole line.
  std::string message;
};

class BatchErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(BatchErrors, FailWithStatusTwoAndNothingOnStdout) {
  const Result r = RunCli(GetParam().args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  // The first line break must also be the last character, which proves that the error is a single
  // finished line.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
}

// The umlaut is written as its two UTF-8 bytes, and the escape ends at the "l" because that is no
// hexadecimal digit. Several rows sit just past a limit: 4097 where 4096 is allowed, 3/3 where
// shards count from 0, and a seed one above the largest 64-bit value.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchErrors,
    ::testing::Values(
        ErrorCase{{"--probab", "abc"}, "'abc' ist kein g\xC3\xBCltiger Integerwert.\n"},
        ErrorCase{{"--statprob", ""}, "'' ist kein g\xC3\xBCltiger Integerwert."},
        ErrorCase{{"--death", "30 ", "--seed", "1"}, "'30 '"},
        ErrorCase{{"--death", "x", "--probab", "y"}, "'y'"},  // probab is checked first
        ErrorCase{{"--frobnicate"}, "unknown option '--frobnicate'"}, ErrorCase{{"--steps"}, "needs a value"},
        ErrorCase{{"--steps", "-1"}, "invalid value"}, ErrorCase{{"--steps", "1e3"}, "invalid value"},
        ErrorCase{{"--seed", "18446744073709551616"}, "invalid"}, ErrorCase{{"--seed", "+5"}, "invalid"},
        ErrorCase{{"--lattice", "0x10"}, "invalid"}, ErrorCase{{"--lattice", "4097x1"}, "invalid"},
        ErrorCase{{"--lattice", "10"}, "invalid"}, ErrorCase{{"--lattice", "10x"}, "invalid"},
        ErrorCase{{"--aging=yes"}, "unknown option"}, ErrorCase{{"stray"}, "unknown option 'stray'"},
        // experiments
        ErrorCase{{"--vary", "probab=10,abc,20"}, "'abc' ist kein g\xC3\xBCltiger Integerwert."},
        ErrorCase{{"--vary", "death=5,"}, "'' ist kein"}, ErrorCase{{"--vary", "probab"}, "invalid value 'probab'"},
        ErrorCase{{"--vary", "speed=1,2"}, "invalid value"}, ErrorCase{{"--vary", "aging=yes"}, "invalid value"},
        ErrorCase{{"--vary", "aging=on", "--vary", "aging=off"}, "'aging' is varied twice"},
        ErrorCase{{"--runs", "0"}, "invalid value"}, ErrorCase{{"--runs", "x"}, "invalid"},
        ErrorCase{{"--runs", "2", "--shard", "3/3"}, "invalid"}, ErrorCase{{"--runs", "2", "--shard", "1"}, "invalid"},
        ErrorCase{{"--shard", "0/2"}, "--shard needs an experiment"},
        ErrorCase{{"--runs", "2", "--snapshot", "x.png"}, "single run only"}, ErrorCase{{"--jobs", "0"}, "invalid"}));

TEST(Batch, HelpGoesToStdout) {
  // Help wins even though a valid run option stands before it.
  const Result r = RunCli({"--steps", "3", "--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out.starts_with("Usage: vellamir-batch")) << r.out;
  EXPECT_EQ(r.err, "");
}

TEST(Batch, AcceptsValuesAfterAnEqualsSignAndTheLatticeLimits) {
  EXPECT_EQ(RunCli({"--seed=3", "--steps=2", "--lattice=4096x1"}).status, 0);
  // On a single site there are no neighbours to grow into, so the first step still counts one.
  EXPECT_EQ(Lines(RunCli({"--seed", "3", "--steps", "1", "--lattice", "1x1"}).out).back(), "1,1,0,1");
}

TEST(Batch, SnapshotIsThePictureOfTheLastStep) {
  const auto path = std::filesystem::temp_directory_path() / "vellamir_batch_snapshot_test.png";
  std::filesystem::remove(path);
  // With no steps taken, the picture shows only the starting site, which makes its pixels easy to
  // predict.
  ASSERT_EQ(RunCli({"--seed", "5", "--steps", "0", "--snapshot", path.string()}).status, 0);

  const std::string png = ReadFile(path);
  int width = 0;
  int height = 0;
  int channels = 0;
  unsigned char* rgb = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                                             static_cast<int>(png.size()), &width, &height, &channels, 3);
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(width, 404);
  EXPECT_EQ(height, 404);
  // Three bytes per pixel and 404 pixels per row; the byte read is the red one. The centre is at
  // 404 / 2 = 202.
  const auto at = [&](int x, int y) { return rgb[static_cast<std::size_t>(3 * (y * 404 + x))]; };
  EXPECT_EQ(at(202, 202), 255);  // the white centre seed
  EXPECT_EQ(at(10, 10), 0);
  // Freed only after the last use of `at`, which reads from this buffer.
  stbi_image_free(rgb);
  std::filesystem::remove(path);

  const Result failed = RunCli({"--seed", "5", "--steps", "1", "--snapshot", "/nonexistent-dir/x.png"});
  // A failed write ends with 1, while a refused command line ends with 2, so scripts can tell them
  // apart.
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.err.find("cannot write snapshot"), std::string::npos);
}

#if defined(_WIN32)
// A failed replace or move says why in the system's words, as strerror's
// text does on POSIX, not as a number.
TEST(Platform, WindowsErrorsInTheSystemsWords) {
  for (const unsigned long code : {2UL, 5UL, 66UL, 183UL}) {  // not found, denied, bad device type, exists
    const std::string text = platform::WindowsErrorText(code);
    EXPECT_FALSE(text.empty()) << code;
    EXPECT_EQ(text.find("Windows error"), std::string::npos) << code << ": " << text;
    // The system's messages end with a line break, which must be taken off before the text goes
    // into a sentence.
    EXPECT_NE(text.back(), '\n') << code;
  }
}
#endif

#if !defined(_WIN32)
// A stop that arrives between creating a temporary and naming it to the
// handler waits until it is named, and then takes the file with it.
TEST(BatchDeathTest, AStopWhileATemporaryIsBeingMadeWaitsAndRemovesIt) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "vellamir_held_stop_test.tmp";
  std::filesystem::remove(path);
  // The child installs the handler, then holds signals back while it creates the file, raises
  // SIGTERM and registers the name. When the guard ends, the handler removes the file and exits
  // with 128 + 15 = 143. Handled at once, the signal would have found no name to remove.
  EXPECT_EXIT(
      {
        platform::RemoveTemporariesOnSignals();
        {
          const platform::StopSignalsHeld held;
          std::ofstream(path) << "partial";
          std::raise(SIGTERM);  // held back
          platform::RegisterTemporary(path.string());
        }
        std::_Exit(0);  // not reached: the stop is handled as the guard ends
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "");
  // Checked in the parent: the child shares the file system, so a file it left would be seen here.
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A stop that arrives while a completed step held it back (the commit of
// every output) is taken back: the process ends as it would have.
TEST(BatchDeathTest, AStopHeldThroughACompletedStepEndsNothing) {
  // Code 3 would mean that DiscardArrived had seen no signal. Code 0 is reached only if the guard
  // ended without handing on either of the two that were raised.
  EXPECT_EXIT(
      {
        platform::RemoveTemporariesOnSignals();
        {
          platform::StopSignalsHeld held;
          std::raise(SIGHUP);
          std::raise(SIGTERM);
          if (!held.DiscardArrived()) std::_Exit(3);
        }
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
// The sentence for memory that is short, for one run and for several
// workers: the subject and its verb agree.
TEST(Batch, MemoryShortfallSaysWhatNeedsHowMuch) {
  experiment::BatchOptions options;
  options.lattice = {4096, 4096};
  // The sentence is returned only when memory falls short, so the test first makes sure there is
  // one before reading it. The last argument is kept far too small for 4096 x 4096 = 16,777,216
  // sites.
  const std::optional<std::string> one = MemoryShortfall(options, 1, 1000);
  ASSERT_TRUE(one.has_value());
  EXPECT_NE(one->find("not enough memory: a run on 4096 x 4096 sites needs about"), std::string::npos) << *one;
  // Several runs allow several workers, and with 8 of them the sentence must change its subject
  // and use "need".
  options.runs = 100;
  const std::optional<std::string> many = MemoryShortfall(options, 8, 1000);
  ASSERT_TRUE(many.has_value());
  EXPECT_NE(many->find("8 workers on 4096 x 4096 sites need about"), std::string::npos) << *many;
}

}  // namespace vellamir::batch
