// The front ends' shared session texts: the batch command's quoting, the
// link to a run (read and written), and the status line's texts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/model/growth_model.h"
#include "session/batch_command.h"
#include "session/form_run.h"
#include "session/run_link.h"
#include "session/start_values.h"
#include "session/status_texts.h"

namespace vellamir::session {
namespace {

// Plain option characters pass unquoted, while spaces, `$`, `;` and the non-ASCII bytes bring
// single quotes around the whole word. An empty word must become `''`, or the shell would drop the
// argument altogether. A single quote cannot stand inside single quotes, so `it's` closes them,
// adds an escaped quote and opens them again: `'it'\''s'`.
TEST(ShellQuote, QuotesWhatTheShellWouldChange) {
  const std::pair<const char*, const char*> cases[] = {
      {"--probab=60", "--probab=60"},
      {"--death=", "--death="},
      {"", "''"},
      {"--probab= 5", "'--probab= 5'"},
      {"it's", "'it'\\''s'"},
      {"$FF", "'$FF'"},
      {"1;rm -rf x", "'1;rm -rf x'"},
      {"\xC3\xA9t\xC3\xA9", "'\xC3\xA9t\xC3\xA9'"},
  };
  for (const auto& [word, quoted] : cases) EXPECT_EQ(ShellQuote(word), quoted) << word;
}

// Only probab and aging are set here; the 60 for statprob and the 30 for death are the defaults of
// ModelSettings, so changing a default changes this expected text. The random-cells box is off and
// leaves no word behind.
TEST(BatchCommand, NamesEverySettingAndOnlyTheBoxesThatAreOn) {
  ModelSettings settings;
  settings.probab = "60";
  settings.aging = true;
  EXPECT_EQ(BatchCommand({42, 300, settings}),
            "vellamir-batch --seed 42 --steps 300 --probab=60 --statprob=60 --death=30 --aging");
}

// What a browser's URLSearchParams gives for the query, for a round trip.
QueryParameters Decode(const std::string& query) {
  QueryParameters parameters;
  std::size_t start = 0;
  // The bound is `<=` because start is one past the last separator: after the final pair end
  // equals the size, start becomes size + 1 and the loop ends.
  while (start <= query.size()) {
    const std::size_t end = std::min(query.find('&', start), query.size());
    const std::string pair = query.substr(start, end - start);
    const std::size_t equals = pair.find('=');
    std::string value;
    for (std::size_t i = equals + 1; i < pair.size(); ++i) {
      if (pair[i] == '%') {
        // Two hex digits make one byte, so `%26` gives `&` and `%C3%A9` gives the two UTF-8 bytes
        // of one letter. The extra step of 2 passes the digits, and the loop's own increment
        // passes the percent sign.
        value += static_cast<char>(std::stoi(pair.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        value += pair[i];
      }
    }
    parameters.emplace_back(pair.substr(0, equals), value);
    start = end + 1;
  }
  return parameters;
}

// The values are picked to break a careless query: `&` would end the pair, `%` would start an
// escape, and the seed is the largest 64-bit number, which a signed or floating type would not
// hold.
TEST(RunLink, CarriesTheRunThroughItsQuery) {
  ModelSettings settings;
  settings.probab = "6&0 +x%";
  settings.statProb = "\xC3\xA9";
  settings.death = "-5";
  settings.randomCells = true;
  const Speed speed = *FindSpeed("30");
  const std::string query = RunLinkQuery(18446744073709551615ULL, speed, settings);
  // Unlike the batch command, the link writes both boxes, on or off, so a box that is off is
  // stated and not left to a default.
  EXPECT_EQ(query,
            "seed=18446744073709551615&speed=30&probab=6%260%20%2Bx%25&statprob=%C3%A9&death=-5&random-cells=on&"
            "aging=off");
  const RunLinkReading reading = ReadRunLink(Decode(query));
  // Stops the test here on a failed reading, since the lines below dereference the speed.
  ASSERT_EQ(reading.problem, "");
  EXPECT_EQ(reading.link.seed, 18446744073709551615ULL);
  EXPECT_STREQ(reading.link.speed->name, "30");
  EXPECT_EQ(reading.link.settings.probab, settings.probab);
  EXPECT_EQ(reading.link.settings.statProb, settings.statProb);
  EXPECT_EQ(reading.link.settings.death, "-5");
  EXPECT_TRUE(reading.link.settings.randomCells);
  EXPECT_FALSE(reading.link.settings.aging);
}

// Seed and speed stay unset when absent, so a caller can tell "not given" from a given value; the
// fields fall back to the model's defaults.
TEST(RunLink, AnEmptyQueryIsTheDefaultRun) {
  const RunLinkReading reading = ReadRunLink({});
  EXPECT_EQ(reading.problem, "");
  EXPECT_FALSE(reading.link.seed);
  EXPECT_FALSE(reading.link.speed);
  EXPECT_EQ(reading.link.settings.probab, ModelSettings{}.probab);
}

TEST(RunLink, SaysWhichValueItCannotUse) {
  // 18446744073709551616 is one past the largest seed and must be refused, not wrapped to 0. The
  // explicit length 2 keeps the NUL in the string, which a plain literal would cut off.
  const std::pair<QueryParameters, const char*> cases[] = {
      {{{"seed", "-1"}}, "seed needs a whole number from 0 to 18446744073709551615, not '-1'"},
      {{{"seed", "18446744073709551616"}},
       "seed needs a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
      {{{"seed", ""}}, "seed needs a whole number from 0 to 18446744073709551615, not ''"},
      {{{"speed", "fast"}}, "speed takes one of fastest, 100, 30, 10, 2, not 'fast'"},
      {{{"aging", "yes"}}, "aging takes on or off, not 'yes'"},
      {{{"seed", "1"}, {"seed", "2"}}, "seed is given twice"},
      {{{"statprob", std::string("6\0", 2)}}, "statprob holds a control character, which no field can take"},
      {{{"probab", "6\n0"}}, "probab holds a control character, which no field can take"},
      {{{"death", "3\xC2\x85"}}, "death holds a control character, which no field can take"},  // U+0085
  };
  for (const auto& [parameters, problem] : cases) EXPECT_EQ(ReadRunLink(parameters).problem, problem);
  EXPECT_EQ(ReadRunLink({{"death", "\xC3\xA9"}}).problem, "");  // é is a text like any other
}

TEST(RunLink, IgnoresAndNamesParametersItDoesNotKnow) {
  const RunLinkReading reading =
      ReadRunLink({{"utm_source", "mail"}, {"seed", "42"}, {"fbclid", "x"}, {"utm_source", "again"}});
  EXPECT_EQ(reading.problem, "");
  EXPECT_EQ(reading.link.seed, 42U);
  // Unknown names come once each, in order of first appearance; repeating one is no problem,
  // whereas a known name given twice is refused even with equal values.
  EXPECT_EQ(reading.ignored, (std::vector<std::string>{"utm_source", "fbclid"}));
  EXPECT_EQ(IgnoredParametersNote(reading.ignored),
            "This link's parameters utm_source and fbclid are not this page's and were ignored.");
  EXPECT_EQ(IgnoredParametersNote({"a"}), "This link's parameter a is not this page's and was ignored.");
  EXPECT_EQ(IgnoredParametersNote({}), "");
  // A known parameter's problem still stops the run.
  EXPECT_EQ(ReadRunLink({{"x", "1"}, {"seed", "1"}, {"seed", "1"}}).problem, "seed is given twice");
}

TEST(StatusTexts, ShowSeedSpeedCountsAndTheSeedProblem) {
  // The first argument is the run's own seed and the second the next set-up's; the bracket appears
  // only when they differ, and an unset seed reads as the clock.
  EXPECT_EQ(SeedStatus(42, 42), "seed: 42");
  EXPECT_EQ(SeedStatus(std::nullopt, 7), "seed: clock (next set-up: 7)");
  EXPECT_EQ(SpeedStatus("Fastest"), "speed: Fastest");
  EXPECT_EQ(CountsStatus(300, {5163, 2551, 2612}), "step 300: total 5163, state 2 (white) 2551, state 1 (grey) 2612");
  EXPECT_EQ(ReadTypedSeed("18446744073709551615").value, 18446744073709551615ULL);
  EXPECT_EQ(ReadTypedSeed("18446744073709551615").problem, "");
  // The text is not trimmed: one leading space is enough to leave the value unset and fill the
  // problem.
  EXPECT_FALSE(ReadTypedSeed(" 1").value);
  EXPECT_EQ(ReadTypedSeed(" 1").problem,
            "' 1' is not a seed: type a whole number from 0 to 18446744073709551615, digits only.");
}

// The form's run with fixed inputs and a chart and view that record.
struct RecordingChart final : chart::LineChart {
  void Clear() override { ++clears; }
  void MoveTo(double, double) override {}
  void Line(double, double, double, double) override { ++lines; }
  void SelectLayer(int) override {}
  void SetDataColor(TColor) override {}
  void SetRanges(double, double xHigh, double, double yHigh) override { ranges = {xHigh, yHigh}; }
  int clears = 0;
  int lines = 0;
  std::pair<double, double> ranges;
};

struct RecordingView final : FormView {
  void ShowStep(const std::string& label) override { step = label; }
  void ShowNewRun() override { ++runs; }
  std::string step;
  int runs = 0;
};

// The run works on these very objects, so later changes to inputs reach it. They must be declared
// before it, to be built first and destroyed last. Create already makes the first run, with seed
// 42.
struct FormRunTest : ::testing::Test {
  FixedInputs inputs;
  RecordingChart chart;
  RecordingView view;
  FormRun run{inputs, chart, view, nullptr, 42};
  void SetUp() override { run.Create(404, 404); }
};

TEST_F(FormRunTest, RunsTheBatchRunnersRunAndStopsTheTimerAtItsEnd) {
  EXPECT_EQ(chart.ranges, (std::pair<double, double>{300.0, 10301.0}));
  EXPECT_EQ(view.runs, 1);
  for (int step = 1; step < kRunLength; ++step) {
    const HandlerOutcome outcome = run.Timer1Timer();
    // An outcome without a value leaves the timer as it is, and this checks for that; the last
    // step is compared with false, which is an order to stop.
    ASSERT_FALSE(outcome.timerRuns) << step;
    ASSERT_EQ(outcome.report, "");
  }
  const HandlerOutcome last = run.Timer1Timer();
  EXPECT_EQ(last.timerRuns, false);
  EXPECT_EQ(view.step, "300");
  EXPECT_EQ(run.History().All().size(), 300U);
  EXPECT_EQ(chart.lines, 3 * 299);  // the last step is not plotted
  EXPECT_EQ(run.RepeatableRun(inputs)->seed, 42U);
}

TEST_F(FormRunTest, AFieldThatIsNotANumberStopsTheStepAndASetupChangesNothing) {
  run.Timer1Timer();
  inputs.death = "abc";
  const HandlerOutcome step = run.Timer1Timer();
  EXPECT_EQ(step.timerRuns, false);
  EXPECT_EQ(step.report, "'abc' ist kein g\xC3\xBCltiger Integerwert.");
  // The field is refused before the model moves: the count stays at the 1 from the good step.
  EXPECT_EQ(run.Model().TimeStep(), 1);
  inputs.probab = "x";
  const HandlerOutcome setup = run.B_setupClick();
  EXPECT_FALSE(setup.timerRuns);
  EXPECT_EQ(setup.report, "'x' ist kein g\xC3\xBCltiger Integerwert.");
  EXPECT_EQ(run.History().All().size(), 1U);
  EXPECT_EQ(view.runs, 1);
  inputs.probab = "100";
  // Succeeds although death still holds "abc": the set-up does not refuse for that field, only a
  // step does.
  EXPECT_EQ(run.B_setupClick().timerRuns, true);
  EXPECT_EQ(run.Model().TimeStep(), 0);
  EXPECT_EQ(view.runs, 2);
  // One clear for each of the two runs shown; the refused set-up in between added none.
  EXPECT_EQ(chart.clears, 2);
}

TEST_F(FormRunTest, RepeatsTheRandomCellsBoxAsTheSetupReadIt) {
  inputs.randomCells = true;  // ticked after the set-up: not this run's
  EXPECT_FALSE(run.RepeatableRun(inputs)->settings.randomCells);
  // Choosing a seed only affects the next set-up, so the click is needed before the run counts as
  // one from the clock, which has no repeatable form.
  run.Seeds().Choose(std::nullopt);
  run.B_setupClick();
  EXPECT_FALSE(run.RepeatableRun(inputs));
}

}  // namespace
}  // namespace vellamir::session
