// The window's session as both front ends use it: pushed texts and boxes,
// the timer's wish, the status texts, and the outputs table with what each
// output makes.
#include "session/front_end.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "session/count_history.h"
#include "session/outputs.h"

namespace vellamir::session {
namespace {

struct NoChart final : chart::LineChart {
  void Clear() override {}
  void MoveTo(double, double) override {}
  void Line(double, double, double, double) override {}
  void SelectLayer(int) override {}
  void SetDataColor(TColor) override {}
  void SetRanges(double, double, double, double) override {}
};

struct FrontEndTest : ::testing::Test {
  NoChart chart;
  RunLink link{42, std::nullopt, {}};
  FrontEnd session{chart, nullptr, link, true};
  void SetUp() override { session.Create(404, 404); }
  std::string Output(const char* name) const { return session.Output(*FindOutput(name)).value_or("(none)"); }
};

TEST_F(FrontEndTest, ThePushedTextsAreWhatTheModelReads) {
  session.SetText("E_death", "abc");
  session.SetBox("Cb_aging", true);
  session.SetText("Cb_aging", "ignored");  // a box has no text
  EXPECT_EQ(session.TextOf("E_death"), "abc");
  EXPECT_TRUE(session.BoxOf("Cb_aging"));
  EXPECT_EQ(session.TextOf("Cb_aging"), "");
  EXPECT_EQ(session.Timer1Timer(), "'abc' ist kein g\xC3\xBCltiger Integerwert.");
  EXPECT_FALSE(session.TimerRuns());            // the step paused the run
  EXPECT_EQ(session.StepLabel(), "lbl_Steps");  // the label's own text until a step
  session.SetText("E_death", "20");
  EXPECT_EQ(session.B_setupClick(), "");
  EXPECT_TRUE(session.TimerRuns());
  session.B_stopClick();
  EXPECT_FALSE(session.TimerRuns());
  EXPECT_EQ(session.Timer1Timer(), "");
  EXPECT_EQ(session.StepLabel(), "1");
  EXPECT_EQ(session.CountsStatus().substr(0, 7), "step 1:");
  EXPECT_TRUE(session.RepeatableRun()->settings.aging);
}

TEST_F(FrontEndTest, SeedsAndStatusTexts) {
  EXPECT_EQ(session.SeedStatus(), "seed: 42");
  EXPECT_EQ(session.CountsStatus(), "no step yet");
  EXPECT_EQ(session.ChooseTypedSeed("x"),
            "'x' is not a seed: type a whole number from 0 to 18446744073709551615, digits only.");
  EXPECT_EQ(session.ChosenSeed(), 42U);  // a refused text changes nothing
  EXPECT_EQ(session.ChooseTypedSeed(""), "");
  EXPECT_EQ(session.SeedStatus(), "seed: 42 (next set-up: clock)");
  session.SetSpeed(*FindSpeed("10"));
  EXPECT_EQ(session.SpeedStatus(), "speed: 10 steps/s");
}

TEST_F(FrontEndTest, EveryOutputOfTheTable) {
  session.Timer1Timer();
  EXPECT_EQ(Output("exportCounts"), CountsCsv(session.Run().History()));
  EXPECT_EQ(Output("saveLattice").substr(1, 3), "PNG");
  const std::uint8_t red[] = {255, 0, 0, 255};
  EXPECT_EQ(session.Output(*FindOutput("saveChart"), {1, 1, red})->substr(1, 3), "PNG");
  EXPECT_EQ(Output("copyCommand").substr(0, 32), "vellamir-batch --seed 42 --steps");
  EXPECT_EQ(Output("copyLink"), "(none)");  // no page address on the desktop
  session.SetPageAddress("http://localhost:8000/");
  EXPECT_EQ(Output("copyLink").substr(0, 36), "http://localhost:8000/?seed=42&speed");
  // A run from the clock cannot be repeated: neither copy is made.
  session.ChooseSeed(std::nullopt);
  session.B_setupClick();
  EXPECT_FALSE(session.Repeatable());
  EXPECT_EQ(Output("copyCommand"), "(none)");
  EXPECT_EQ(Output("copyLink"), "(none)");
  EXPECT_EQ(Output("exportCounts"), CountsCsv(CountHistory{}));
}

TEST(Outputs, EveryRowIsComplete) {
  std::set<std::string> names;
  for (const OutputRow& row : Outputs()) {
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    EXPECT_EQ(FindOutput(row.name), &row);
    EXPECT_NE(row.make, nullptr) << row.name;
    EXPECT_NE(std::string(row.mediaType), "") << row.name;
    // A file is offered under a name and remembered in a folder; a copy
    // is a text.
    const bool file = row.fileName != nullptr;
    EXPECT_EQ(file, row.fileKind != nullptr) << row.name;
    EXPECT_EQ(file, row.folder != nullptr) << row.name;
    EXPECT_EQ(file, row.group == OutputGroup::kFiles) << row.name;
  }
  EXPECT_EQ(FindOutput("nothing"), nullptr);
  EXPECT_EQ(CannotRepeatReason("Seed..."),
            "This run took its seeds from the clock and cannot be repeated: choose a fixed seed (Seed...) and start "
            "a new run.");
}

}  // namespace
}  // namespace vellamir::session
