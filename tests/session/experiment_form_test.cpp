// The experiment view's texts read as the batch runner's arguments: the
// plan equals the batch runner's parse of the copied command, and every
// refusal is the batch runner's own message.
#include "session/experiment_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "experiment/experiment_json.h"
#include "experiment/experiment_plan.h"
#include "session/experiment_link.h"
#include "session/experiment_report.h"
#include "session/experiment_view_texts.h"

namespace vellamir::session {
namespace {

// Fills in what a test does not care about. Callers give only the first lists, and resize adds
// empty ones up to one per setting field. The tests show the order: probab is at 0, statprob at 1,
// the random cells at 3 and aging at 4. The seed is 2^64 - 1, the largest that 64 bits hold, so a
// reading through a narrower or signed type would fail.
ExperimentTexts Texts(std::vector<std::string> lists, std::string runs = "3", std::string steps = "40") {
  ExperimentTexts texts;
  texts.firstSeed = "18446744073709551615";
  texts.runs = std::move(runs);
  texts.steps = std::move(steps);
  lists.resize(SettingFields().size());
  texts.lists = std::move(lists);
  return texts;
}

// The values that count wherever a list is empty. They are chosen to differ from the lists in the
// tests, so it shows which of the two was used.
ModelSettings Form() {
  ModelSettings form;
  form.probab = "55";
  form.death = "-3";  // a field text that begins with "-" is never an option
  form.aging = true;
  return form;
}

// The words of a command whose words need no quotes.
std::vector<std::string> Words(const std::string& command) {
  // Splits at white space only, so a quoted word with a space in it would come apart.
  std::vector<std::string> words;
  std::istringstream in(command);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST(ExperimentForm, ThePlanIsTheBatchRunnersParseOfTheCopiedCommand) {
  const auto read = ReadExperiment(Texts({"20,40,60,80", "", "", "", "off,on"}), Form());
  // The message is read only when the assertion fails. Otherwise std::get would throw, as read
  // then holds a request and no string.
  ASSERT_TRUE(std::holds_alternative<ExperimentRequest>(read)) << std::get<std::string>(read);
  const auto& request = std::get<ExperimentRequest>(read);
  const std::string command = ExperimentCommand(request);
  EXPECT_EQ(command,
            "vellamir-batch --seed 18446744073709551615 --runs 3 --steps 40 --vary probab=20,40,60,80 "
            "--statprob=60 --death=-3 --vary aging=off,on --summary --plot vellamir-plot.png");
  std::vector<std::string> words = Words(command);
  // The first word is the program's name, which the parser does not expect among its arguments.
  words.erase(words.begin());
  const auto parsed = experiment::ParseBatchOptions(words);
  ASSERT_TRUE(std::holds_alternative<experiment::BatchOptions>(parsed));
  const auto& options = std::get<experiment::BatchOptions>(parsed);
  // Comparing the JSON texts compares the two plans as a whole. The seed on the right is the first
  // seed from Texts, written in hexadecimal.
  EXPECT_EQ(experiment::ExperimentJson(options, *options.seed),
            experiment::ExperimentJson(request.options, 0xFFFFFFFFFFFFFFFF));
  // Four values of probab times two of aging make 8 settings, with 3 runs each 24 runs, and with
  // 40 steps each 960 steps.
  EXPECT_EQ(request.settings, 8U);
  EXPECT_EQ(request.runs, 24U);
  EXPECT_EQ(PlanText(request), "8 settings x 3 runs = 24 runs of 40 steps (960 steps)");
}

TEST(ExperimentForm, EmptyListsTakeTheFormsValuesAndOneValueIsNoVariation) {
  // The single values must end up as plain settings: "70" for statprob, and "off" for aging
  // although the form has it on. The empty first list leaves probab at the form's 55.
  const auto read = ReadExperiment(Texts({"", "70", "", "on", "off"}, "1", "5"), Form());
  ASSERT_TRUE(std::holds_alternative<ExperimentRequest>(read));
  const auto& request = std::get<ExperimentRequest>(read);
  EXPECT_TRUE(request.options.vary.empty());
  EXPECT_EQ(request.options.settings.probab, "55");
  EXPECT_EQ(request.options.settings.statProb, "70");
  EXPECT_TRUE(request.options.settings.randomCells);
  EXPECT_FALSE(request.options.settings.aging);
  EXPECT_EQ(PlanText(request), "1 setting x 1 run = 1 run of 5 steps (5 steps)");
}

TEST(ExperimentForm, BadTextsGiveTheBatchRunnersMessagesBeforeAnythingRuns) {
  struct Case {
    ExperimentTexts texts;
    std::string message;
  };
  ExperimentTexts noSeed = Texts({});
  noSeed.firstSeed = "";
  // Four settings of 100 runs with 3000 steps would give 1200000 per-run rows. The summary would
  // need only 12000, so it is the per-run limit that refuses this plan.
  ExperimentTexts perRun = Texts({"10,20,30,40"}, "100", "3000");
  perRun.perRunRows = true;
  ExperimentTexts noWorkers = Texts({});
  noWorkers.jobs = "0";
  // Some texts break two limits, and then the order of the checks matters: 1000001 steps would
  // also give too many summary rows, but the message about steps must come first. The eleven
  // settings of 100000 steps keep within the step limit and fail on their 1100000 summary rows.
  const Case cases[] = {
      {Texts({}, "0"), "invalid value '0' for option '--runs'"},
      {Texts({}, "3", "x"), "invalid value 'x' for option '--steps'"},
      {noWorkers, "invalid value '0' for option '--jobs'"},
      {noSeed, "invalid value '' for option '--seed'"},
      {Texts({"20,abc"}), "'abc' ist kein gültiger Integerwert."},
      {Texts({"", "", "", "", "yes"}), "invalid value 'aging=yes' for option '--vary'"},
      {Texts({"", "", "", "", "on,maybe"}), "invalid value 'aging=on,maybe' for option '--vary'"},
      {Texts({}, "3", "1000001"),
       "an experiment's runs have at most 1000000 steps (a single run, without --runs, --vary or --summary, has no "
       "such bound)"},
      {Texts({"1,2,3,4,5,6,7,8,9,10,11"}, "1", "100000"),
       "the summary would have more than 1000000 rows, more than the window keeps; vellamir-batch writes any number"},
      {perRun,
       "the per-run rows would be more than 1000000, more than the window keeps; vellamir-batch writes any number"},
  };
  for (const Case& c : cases) {
    const auto read = ReadExperiment(c.texts, Form());
    ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.message;
    EXPECT_EQ(std::get<std::string>(read), c.message);
  }
}

// The workers change how the plan runs, never what it makes: they stay out
// of the arguments, the command and the experiment, and go into the link.
TEST(ExperimentForm, WorkersAreTheTextsNumberOrOnePerProcessorAndNeverMoreThanRuns) {
  struct Case {
    std::string jobs;
    std::string runs;
    unsigned processors;
    unsigned workers;
  };
  // An empty text takes the number of processors, and 0 processors, an unknown number, still gives
  // one worker. The number of runs caps both ways: 64 processors or 7 asked for become 3 when
  // there are 3 runs. A number asked for is not cut to the processors, so 1024 stays on a machine
  // with 2.
  const Case cases[] = {
      {"", "3", 64, 3},   {"", "10", 2, 2},  {"", "10", 0, 1},
      {"1", "10", 64, 1}, {"7", "3", 64, 3}, {"1024", "2000", 2, 1024},
  };
  const auto plain = std::get<ExperimentRequest>(ReadExperiment(Texts({}), Form()));
  for (const Case& c : cases) {
    ExperimentTexts texts = Texts({}, c.runs);
    texts.jobs = c.jobs;
    const auto read = ReadExperiment(texts, Form());
    ASSERT_TRUE(std::holds_alternative<ExperimentRequest>(read)) << c.jobs;
    const auto& request = std::get<ExperimentRequest>(read);
    EXPECT_EQ(WorkersFor(request, c.processors), c.workers) << c.jobs << ' ' << c.runs << ' ' << c.processors;
    // The plain request has 3 runs as well, so only these cases can have equal arguments. In the
    // others --runs differs.
    if (c.runs == "3") {
      EXPECT_EQ(request.args, plain.args);
      EXPECT_EQ(ExperimentCommand(request), ExperimentCommand(plain));
    }
  }
  ExperimentTexts texts = Texts({"20,40"});
  texts.jobs = "5";
  const std::string query = ExperimentLinkQuery(texts);
  EXPECT_NE(query.find("&jobs=5"), std::string::npos) << query;
  QueryParameters parameters;
  // Splits the query at each "&" and each pair at its first "=". For the last pair find returns
  // npos, which min turns into the query's length, and the next start then lies past the end and
  // stops the loop. Escapes are not decoded, which the plain number in jobs does not need.
  for (std::size_t at = 0; at < query.size();) {
    const std::size_t end = std::min(query.find('&', at), query.size());
    const std::string pair = query.substr(at, end - at);
    parameters.emplace_back(pair.substr(0, pair.find('=')), pair.substr(pair.find('=') + 1));
    at = end + 1;
  }
  const std::optional<ExperimentTexts> read = ReadExperimentLink(parameters);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->jobs, "5");
}

// Both windows say these and time with this clock: its seconds leave out
// the pauses, and the progress line is due once per interval.
TEST(ExperimentViewTexts, TheWindowsWordsAndTheClockWithoutPauses) {
  EXPECT_EQ(PausedText(37, 200), "Paused: 37 of 200 runs");
  // The word "run" follows the total and not the number done, and seconds are rounded to one
  // decimal.
  EXPECT_EQ(DoneText(1, 0.04), "Done: 1 of 1 run in 0.0 s");
  EXPECT_EQ(DoneText(120, 1.06), "Done: 120 of 120 runs in 1.1 s");
  EXPECT_EQ(CancelledText(3, 120), "Cancelled after 3 of 120 runs; nothing was kept.");
  EXPECT_EQ(StoppedText("out of memory"), "The experiment stopped: out of memory");
  EXPECT_EQ(AsTheForm("60"), "as the form: 60");
  EXPECT_EQ(WorkersPlaceholder(8), "one per processor (8)");
  EXPECT_EQ(BoxChoiceLabel("off,on"), "both");
  EXPECT_EQ(BoxChoiceLabel("on"), "on");

  ExperimentClock clock;
  // Times go in as milliseconds and come out as seconds: 1500 - 1000 gives 0.5.
  clock.Start(1000.0);
  EXPECT_DOUBLE_EQ(clock.Seconds(1500.0), 0.5);
  clock.Pause(2000.0);
  clock.Pause(2500.0);  // a second pause changes nothing
  EXPECT_DOUBLE_EQ(clock.Seconds(9000.0), 1.0);
  // The second counted before the pause is kept, and 250 ms after resuming make it 1.25.
  clock.Resume(10000.0);
  EXPECT_DOUBLE_EQ(clock.Seconds(10250.0), 1.25);
  EXPECT_FALSE(clock.ProgressDue(1000.0 + kAnnounceIntervalMs - 1.0));
  EXPECT_TRUE(clock.ProgressDue(1000.0 + kAnnounceIntervalMs));
  // The call that answered true also began a new interval, so one millisecond later nothing is
  // due. The order of these three calls matters.
  EXPECT_FALSE(clock.ProgressDue(1000.0 + kAnnounceIntervalMs + 1.0));
  // Starting again drops the time counted so far.
  clock.Start(0.0);
  EXPECT_DOUBLE_EQ(clock.Seconds(0.0), 0.0);
}

TEST(ExperimentReport, ProgressAndTheFinalStepTable) {
  EXPECT_EQ(ProgressText(0, 200, 0.0), "0 of 200 runs");
  EXPECT_EQ(ProgressText(50, 200, 4.0), "50 of 200 runs, 12.5 runs a second, about 12 s left");
  EXPECT_EQ(ProgressText(1, 1000, 1.0), "1 of 1000 runs, 1.0 runs a second, about 17 min left");
  EXPECT_EQ(ProgressText(1, 1, 1.0), "1 of 1 run");

  chart::PlotData data;
  data.at = {1, 2};
  chart::PlotSeries series;
  series.name = "probab=20";
  // One list per count, with one value per step in data.at. The table takes the last value of each
  // list.
  series.mean = {std::vector<double>{1.0, 2.25}, std::vector<double>{0.0, 1.0}, std::vector<double>{1.0, 1.25}};
  series.deviation = {std::vector<double>{0.0, 0.5}, std::vector<double>{0.0, 0.04}, std::vector<double>{0.0, 0.96}};
  data.series.push_back(series);
  const std::vector<FinalStepRow> table = FinalStepTable(data);
  ASSERT_EQ(table.size(), 1U);
  EXPECT_EQ(table[0].setting, "probab=20");
  // An exact half rounds up here: 2.25 gives 2.3, where rounding to even would give 2.2.
  EXPECT_EQ(table[0].counts[0], "2.3 \u00b1 0.5");
  EXPECT_EQ(table[0].counts[1], "1.0 \u00b1 0.0");
  EXPECT_EQ(table[0].counts[2], "1.3 \u00b1 1.0");
  EXPECT_EQ(FinalStepHeadings(), (std::vector<std::string>{"setting", "total", "state 2", "state 1"}));
}

}  // namespace
}  // namespace vellamir::session
