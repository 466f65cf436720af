#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/runtime/convert_error.h"
#include "model_fixture.h"

namespace vellamir {
namespace {

using testing::FixedSeeds;
using testing::ModelRig;
using testing::SeedForFirstDraw;

FixedInputs Inputs(std::string probab, std::string statProb = "60", std::string death = "30", bool aging = false) {
  FixedInputs inputs;
  inputs.probab = std::move(probab);
  inputs.statProb = std::move(statProb);
  inputs.death = std::move(death);
  inputs.aging = aging;
  return inputs;
}

TEST(TimeStep, FirstStepWithDefaultsGrowsExactlyTheEightNeighbours) {
  ModelRig rig;
  EXPECT_FALSE(rig.model.RunTimeStep());
  const GrowthModel& m = rig.model;
  for (int y = 48; y <= 52; ++y) {
    for (int x = 48; x <= 52; ++x) {
      const bool inBlock = x >= 49 && x <= 51 && y >= 49 && y <= 51;
      EXPECT_EQ(m.Cells(x, y).State() > 0, inBlock) << x << "," << y;
    }
  }
  EXPECT_EQ(rig.CountOccupied(), 9);
  EXPECT_EQ(m.TimeStep(), 1);
  ASSERT_EQ(rig.report.counts_.size(), 1U);
  const StepCounts counts = rig.report.counts_[0];
  EXPECT_EQ(counts.total, 9);
  EXPECT_EQ(counts.state1 + counts.state2, 9);
  ASSERT_EQ(rig.report.plots.size(), 1U);
  EXPECT_EQ(rig.report.plots[0].timeStep, 1);
  EXPECT_EQ(rig.report.plots[0].previous, StepCounts{});
  EXPECT_EQ(rig.report.plots[0].current, counts);
  EXPECT_EQ(m.Cells(49, 49).TimeStamp, 0);
}

TEST(TimeStep, CertainGrowthIsASquareThatFillsTheTorusByStepFifty) {
  ModelRig rig;
  for (int n = 1; n <= 55; ++n) rig.model.RunTimeStep();
  for (int n = 1; n <= 55; ++n) {
    const int side = std::min(2 * n + 1, 101);
    EXPECT_EQ(rig.report.counts_[static_cast<std::size_t>(n - 1)].total, side * side) << "step " << n;
  }
}

TEST(TimeStep, NewCellsChooseTheirStateByDistance) {
  // statprob 100: new cells are state 1 near the centre, state 2 from 100
  // pixels on; -1 swaps them.
  for (const auto& [statProb, near, far] :
       std::vector<std::tuple<std::string, int, int>>{{"100", 1, 2}, {"-1", 2, 1}}) {
    ModelRig rig(Inputs("100", statProb));
    for (int n = 0; n < 30; ++n) rig.model.RunTimeStep();
    EXPECT_EQ(rig.report.counts_.front().state2, statProb == "100" ? 0 : 8);  // the seed itself stays state 1
    // Segregation can flip a cell to its neighbours' majority, so look at
    // cells well inside each zone.
    EXPECT_EQ(rig.model.Cells(50, 40).State(), near);
    EXPECT_EQ(rig.model.Cells(50, 20).State(), far);  // 120 pixels out
  }
}

// A 2 x 1 torus: the empty site (0, 0) neighbours the centre seed (1, 0) and
// is tested once per step. The fixed seed makes every draw 0.9.
struct SingleSiteRig {
  explicit SingleSiteRig(FixedInputs inputs) : rig(std::move(inputs), {2, 1}, SeedForFirstDraw(0xE6666666U)) {}
  TCell site() const { return rig.model.Cells(0, 0); }
  ModelRig rig;
};

TEST(TimeStep, FailedAttemptsSquareTheProbability) {
  SingleSiteRig single(Inputs("60"));
  Extended expected = testing::PercentOf(60);
  for (int step = 1; step <= 4; ++step) {
    single.rig.model.RunTimeStep();
    expected = expected * expected;
    EXPECT_EQ(single.site().Probability, expected) << "after step " << step;
    EXPECT_EQ(single.site().State(), 0);
  }
  EXPECT_NEAR(single.site().Probability.ToDouble(),
              0.6 * 0.6 * 0.6 * 0.6 * 0.6 * 0.6 * 0.6 * 0.6 * 0.6 * 0.6 * 0.6 * 0.6 * 0.6 * 0.6 * 0.6 * 0.6, 1e-15);
}

TEST(TimeStep, FailureStampsOnlyWhenTheExtendedProbabilityEqualsTheDoubleOne) {
  // 0.6 as an extended value differs from the double 0.6; 0.5 is exact in both.
  for (const auto& [probab, stamped] : std::vector<std::pair<std::string, bool>>{{"60", false}, {"50", true}}) {
    SingleSiteRig single(Inputs(probab));
    single.rig.model.SetTimeStep(7);
    single.rig.model.RunTimeStep();
    EXPECT_EQ(single.site().State(), 0);
    EXPECT_EQ(single.site().TimeStamp, stamped ? 7 : 0) << probab;
    single.rig.model.RunTimeStep();  // the squared probability no longer equals it
    EXPECT_EQ(single.site().TimeStamp, stamped ? 7 : 0) << probab;
  }
}

TEST(TimeStep, AProbabilityRestoredByAgeingIsStampedOnFailure) {
  // Ageing resets the probability to the double value, which then equals pInit.
  SingleSiteRig single(Inputs("60", "60", "30", true));
  single.rig.model.SetTimeStep(40);
  single.rig.model.RunTimeStep();
  EXPECT_EQ(single.site().TimeStamp, 40);
  EXPECT_EQ(single.site().Probability, testing::Ext(0.6) * testing::Ext(0.6));
}

TEST(TimeStep, CertainAndImpossibleGrowth) {
  struct Case {
    const char* probab;
    bool grows;
    double probabilityAfter;  // when it does not grow
    std::int32_t timeStampAfter;
  };
  const Case cases[] = {
      {"100", true, 0.0, 3},
      {"0", false, 0.0, 3},     // 0.0 equals pInit: the failure stamps the site
      {"-50", false, 0.25, 3},  // -0.5 is exact, so equals pInit; squared: possible from the next attempt on
  };
  for (const Case& c : cases) {
    SingleSiteRig rig(Inputs(c.probab));
    rig.rig.model.SetTimeStep(3);
    rig.rig.model.RunTimeStep();
    EXPECT_EQ(rig.site().State() > 0, c.grows) << c.probab;
    EXPECT_EQ(rig.site().TimeStamp, c.timeStampAfter) << c.probab;
    if (c.grows) {
      EXPECT_EQ(rig.site().Age, 0) << c.probab;
    } else {
      EXPECT_EQ(rig.site().Probability, testing::Ext(c.probabilityAfter)) << c.probab;
    }
  }
}

TEST(TimeStep, AgeingKillsTheSeedInTheStepThatStartsAtDeathAgePlusOne) {
  ModelRig rig(Inputs("0", "60", "30", true));
  for (int n = 0; n < 32; ++n) rig.model.RunTimeStep();
  // Steps starting at TimeStep 0 .. 30 keep the seed; the one starting at 31 kills it.
  EXPECT_EQ(rig.report.counts_[30].total, 1);
  EXPECT_EQ(rig.report.counts_[31].total, 0);
  EXPECT_EQ(rig.model.Centre().Age, 0);
  EXPECT_EQ(rig.model.Cells(10, 10).Probability, testing::Ext(0.0));
}

TEST(TimeStep, NegativeDeathAgeEmptiesTheLatticeEveryStep) {
  ModelRig rig(Inputs("100", "60", "-1", true));
  rig.model.RunTimeStep();
  // The seed dies before growth, but its neighbours were marked while it lived.
  EXPECT_EQ(rig.model.Centre().State(), 0);
  EXPECT_EQ(rig.report.counts_[0].total, 8);
  rig.model.RunTimeStep();
  // Every site of the 5 x 5 block had an occupied neighbour: all regrow.
  EXPECT_EQ(rig.report.counts_[1].total, 25);
}

TEST(TimeStep, AgeingDarkensCellsAndItsAgeOutlivesASetup) {
  ModelRig rig(Inputs("0", "100", "1000", true));
  for (int n = 0; n < 10; ++n) rig.model.RunTimeStep();
  EXPECT_EQ(rig.model.Centre().Age, 9);
  EXPECT_EQ(rig.model.Centre().GrayLevel, 127 - 18);
  rig.inputs.aging = false;
  rig.model.SetupLattice();
  rig.model.RunTimeStep();
  EXPECT_EQ(rig.model.Centre().GrayLevel, 127 - 18);  // the old age stays while ageing is off
  EXPECT_EQ(rig.model.Raster().Pixel(202, 202), RasterCanvas::ToPixel(RGB(109, 109, 109)));
}

TEST(Segregation, FourAndFourKeepsTheStateAndFiveWins) {
  // Probab 0: nothing grows, so only segregation acts on the states placed.
  ModelRig rig(Inputs("0"), {9, 9});
  rig.ClearStates();
  const auto place = [&](int x, int y, int state) { rig.model.SetCellState(x, y, state); };
  place(2, 2, 1);  // 4 state-2 and 4 state-1 neighbours: keeps state 1
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {1, 2}}) place(x, y, 2);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{3, 2}, {1, 3}, {2, 3}, {3, 3}}) place(x, y, 1);
  rig.model.RunTimeStep();
  EXPECT_EQ(rig.model.Cells(2, 2).State(), 1);
}

TEST(Segregation, UpdatesInPlaceInScanOrder) {
  // A at (5, 5) has five state-2 neighbours and turns 2. B at (6, 5), visited
  // right after it, has four state-2 neighbours of its own and sees A's new
  // state, so it turns 2 as well; a pass over the old states would keep it 1.
  ModelRig rig(Inputs("0"), {12, 12});
  rig.ClearStates();
  const auto place = [&](int x, int y, int state) { rig.model.SetCellState(x, y, state); };
  place(5, 5, 1);
  place(6, 5, 1);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{4, 4}, {4, 5}, {4, 6}, {6, 4}, {6, 6}, {7, 4}, {7, 5}}) {
    place(x, y, 2);
  }
  rig.model.RunTimeStep();
  EXPECT_EQ(rig.model.Cells(5, 5).State(), 2);
  EXPECT_EQ(rig.model.Cells(6, 5).State(), 2);
  EXPECT_EQ(rig.model.Cells(6, 5).CountState2, 5);
  EXPECT_EQ(rig.model.Cells(6, 5).CountState1, 0);
  EXPECT_EQ(rig.report.counts_[0].state1, 2);  // counted before segregation
  EXPECT_EQ(rig.report.counts_[0].state2, 7);
}

TEST(Segregation, NeighbourhoodWrapsAroundTheTorus) {
  ModelRig rig(Inputs("0"), {6, 6});
  rig.ClearStates();
  rig.model.SetCellState(0, 0, 1);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{5, 5}, {0, 5}, {1, 5}, {5, 0}, {5, 1}}) {
    rig.model.SetCellState(x, y, 2);
  }
  rig.model.RunTimeStep();
  EXPECT_EQ(rig.model.Cells(0, 0).CountState2, 5);
  EXPECT_EQ(rig.model.Cells(0, 0).State(), 2);
}

TEST(TimeStep, PlotsOnlyBeforeStepThreeHundredAndReportsTheStop) {
  ModelRig rig(Inputs("60"), {21, 21});
  int stops = 0;
  for (int n = 1; n <= 305; ++n) stops += rig.model.RunTimeStep() ? (n == 300 ? 1 : 100) : 0;
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(rig.report.steps.size(), 305U);
  EXPECT_EQ(rig.report.steps.back(), 305);
  ASSERT_EQ(rig.report.plots.size(), 299U);
  EXPECT_EQ(rig.report.plots.back().timeStep, 299);
  EXPECT_EQ(rig.report.plots[5].previous, rig.report.counts_[4]);
  EXPECT_EQ(rig.model.PreviousCounts(), rig.report.counts_[298]);
}

TEST(TimeStep, StepCounterWrapsInsteadOfOverflowing) {
  ModelRig rig(Inputs("100", "60", "30", true), {5, 5});
  rig.model.SetTimeStep(2147483647);
  rig.model.RunTimeStep();
  EXPECT_EQ(rig.model.TimeStep(), -2147483647 - 1);
  rig.model.RunTimeStep();
  EXPECT_EQ(rig.model.TimeStep(), -2147483647);
}

struct BadField {
  FixedInputs inputs;
  std::string reported;
};

class StepWithBadField : public ::testing::TestWithParam<BadField> {};

TEST_P(StepWithBadField, ReportsTheFirstBadFieldAndChangesNothing) {
  ModelRig rig;
  for (int n = 0; n < 3; ++n) rig.model.RunTimeStep();
  const std::vector<std::uint32_t> picture(rig.model.Raster().Pixels(), rig.model.Raster().Pixels() + 404 * 404);
  const int occupied = rig.CountOccupied();
  const int reseeds = rig.seeds.reseeds;
  const Extended probability = rig.model.Cells(46, 46).Probability;

  rig.inputs = GetParam().inputs;
  try {
    rig.model.RunTimeStep();
    FAIL() << "no error raised";
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Text(), GetParam().reported);
  }
  EXPECT_EQ(rig.model.TimeStep(), 3);
  EXPECT_EQ(rig.CountOccupied(), occupied);
  EXPECT_EQ(rig.model.Cells(46, 46).Probability, probability);
  EXPECT_EQ(rig.seeds.reseeds, reseeds);
  EXPECT_EQ(rig.report.steps.size(), 3U);
  EXPECT_TRUE(std::equal(picture.begin(), picture.end(), rig.model.Raster().Pixels()));
}

INSTANTIATE_TEST_SUITE_P(Fields, StepWithBadField,
                         ::testing::Values(BadField{Inputs("abc", "x", ""), "abc"},
                                           BadField{Inputs("100", "", "?"), ""},
                                           BadField{Inputs("100", "60", "30 "), "30 "},
                                           BadField{Inputs("100", "60", "zz", false), "zz"}));

}  // namespace
}  // namespace vellamir
