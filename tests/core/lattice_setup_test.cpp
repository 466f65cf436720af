/*
 * Checks how a lattice is sized from its panel, how sites are measured from the centre, and what a
 * set-up resets, keeps or refuses. ModelRig hands most tests a model that has been set up once,
 * together with its inputs, report and seeds; a test then edits the inputs and calls SetupLattice
 * to watch a second set-up. Expected pixels and distances rest on sites four pixels wide, whose
 * centre lies two pixels in from their corner.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/runtime/convert_error.h"
#include "model_fixture.h"

namespace vellamir {
namespace {

// Where a cell stands: its pixel centre.
std::pair<std::int32_t, std::int32_t> Place(const TCell& c) { return {c.PositionX(), c.PositionY()}; }

using testing::FixedSeeds;
using testing::ModelRig;

constexpr std::uint32_t kBlack = 0xFF000000U;
constexpr std::uint32_t kWhite = 0xFFFFFFFFU;

// Four pixels make a site: 402 / 4 = 100.5 goes down to 100, 406 / 4 = 101.5 up to 102, and 410 /
// 4 = 102.5 down to 102.
TEST(Lattice, SizeFollowsThePanelRoundedHalfToEven) {
  EXPECT_EQ(LatticeSizeForPanel(404, 404).cols, 101);
  EXPECT_EQ(LatticeSizeForPanel(402, 404).cols, 100);
  EXPECT_EQ(LatticeSizeForPanel(406, 404).cols, 102);
  EXPECT_EQ(LatticeSizeForPanel(404, 410).rows, 102);
}

TEST(Lattice, DistancesAreMeasuredInPixelsToTheCentre) {
  ModelRig rig;
  const GrowthModel& m = rig.model;
  EXPECT_EQ(m.Centre().PositionX(), 202);
  EXPECT_EQ(m.Centre().PositionY(), 202);
  EXPECT_EQ(Place(m.Centre()), Place(m.Cells(50, 50)));
  EXPECT_EQ(m.Cells(50, 50).Distance, 0);
  // The corner site's centre is (2, 2), 200 pixels from 202 on both axes: the root of 80000 is
  // 282.84, rounded to 283.
  EXPECT_EQ(m.Cells(0, 0).Distance, 283);
  EXPECT_EQ(m.Cells(100, 100).Distance, 283);
  EXPECT_EQ(m.Cells(75, 50).Distance, 100);
  EXPECT_EQ(m.Cells(74, 50).Distance, 96);
  EXPECT_EQ(Distance(0, 0, 3, 4), 5);
  // -2147483648 - 2147483647 is -4294967295, which is 1 in 32 bits.
  EXPECT_EQ(Distance(-2147483647 - 1, 0, 2147483647, 0), 1);  // the difference wraps
}

TEST(Lattice, FastDistanceAgreesWithTheExtendedOne) {
  // Every offset within the largest lattice, 4096 sites a side, sampled on a
  // grid that includes its edges, and the borders of the fast range.
  for (std::int32_t dx = 0; dx <= 4 * 4096; dx += 7) {
    // Offsets with dy above dx are left out, as swapping the two gives the same sum of squares.
    for (std::int32_t dy = 0; dy <= dx; dy += 13) {
      ASSERT_EQ(Distance(dx, dy, 0, 0), ExtendedDistance(dx, dy, 0, 0)) << dx << "," << dy;
    }
  }
  for (const std::int32_t d : {(1 << 20) - 1, 1 << 20, 3000000, 2147483647}) {
    EXPECT_EQ(Distance(d, d - 1, 0, 0), ExtendedDistance(d, d - 1, 0, 0)) << d;
  }
}

TEST(Lattice, CentreOfSmallAndEvenLattices) {
  for (const auto& [size, x, y] : std::vector<std::tuple<LatticeSize, int, int>>{
           {{1, 1}, 0, 0}, {{2, 3}, 1, 2}, {{4, 5}, 2, 2}, {{100, 7}, 50, 4}}) {
    ModelRig rig({}, size);
    EXPECT_EQ(Place(rig.model.Centre()), Place(rig.model.Cells(x, y)));
    EXPECT_EQ(rig.model.Centre().State(), 1);
  }
}

TEST(Setup, PlantsOneWhiteCentreSeedOnBlack) {
  FixedInputs inputs;
  inputs.probab = "60";
  ModelRig rig(inputs);
  const GrowthModel& m = rig.model;
  EXPECT_EQ(rig.CountOccupied(), 1);
  EXPECT_EQ(m.Centre().State(), 1);
  EXPECT_EQ(m.Centre().GrayLevel, 255);
  EXPECT_EQ(m.Raster().Width(), 404);
  EXPECT_EQ(m.Raster().Pixel(202, 202), kWhite);
  // The centre site covers pixels 200 to 203 on both axes, so (199, 199) already belongs to its
  // diagonal neighbour.
  EXPECT_EQ(m.Raster().Pixel(200, 200), kWhite);
  EXPECT_EQ(m.Raster().Pixel(199, 199), kBlack);
  EXPECT_EQ(m.Raster().Pixel(403, 403), kBlack);
  EXPECT_EQ(m.Cells(3, 7).Probability, testing::PercentOf(60));
  // The quotient keeps its extended precision; rounding it to double on the way would make these
  // two equal.
  EXPECT_NE(m.Cells(3, 7).Probability, testing::Ext(0.6));
  EXPECT_EQ(rig.report.restarts, 1);
  EXPECT_EQ(rig.seeds.reseeds, 1);
  EXPECT_EQ(m.PreviousCounts(), StepCounts{});
}

TEST(Setup, RandomSeedsAreStateOneAndPaintedBlack) {
  FixedInputs inputs;
  inputs.randomCells = true;
  for (std::uint32_t seed : {1U, 2U, 777U, 4000000000U}) {
    ModelRig rig(inputs, {101, 101}, seed);
    const GrowthModel& m = rig.model;
    const int occupied = rig.CountOccupied();
    // The centre is one of these, which leaves 1 to 21 other sites.
    EXPECT_GE(occupied, 2);
    EXPECT_LE(occupied, 22);
    for (int y = 0; y < 101; ++y) {
      for (int x = 0; x < 101; ++x) {
        const TCell& c = m.Cells(x, y);
        // The centre is skipped because its block is painted white, unlike those of the random
        // seeds.
        if (c.State() == 0 || Place(c) == Place(m.Centre())) continue;
        EXPECT_EQ(c.State(), 1);
        EXPECT_EQ(m.Raster().Pixel(4 * x + 1, 4 * y + 1), kBlack);
      }
    }
  }
}

TEST(Setup, RandomSeedsFollowTheGenerator) {
  // Seed 42 makes the first picks column 32, row 88.
  FixedInputs inputs;
  inputs.randomCells = true;
  ModelRig rig(inputs, {101, 101}, 42);
  EXPECT_EQ(rig.model.Cells(32, 88).State(), 1);
}

TEST(Setup, ASecondSetupStartsAfresh) {
  FixedInputs inputs;
  ModelRig rig(inputs);
  for (int i = 0; i < 20; ++i) rig.model.RunTimeStep();
  // Makes sure something has grown, so that the single occupied site below is the work of the
  // second set-up.
  EXPECT_GT(rig.CountOccupied(), 1);
  rig.inputs.probab = "50";
  rig.model.SetupLattice();
  EXPECT_EQ(rig.CountOccupied(), 1);
  EXPECT_EQ(rig.model.Cells(10, 10).Probability, testing::Ext(0.5));
  EXPECT_EQ(rig.model.Cells(49, 50).TimeStamp, 0);
  EXPECT_EQ(rig.model.PreviousCounts(), StepCounts{});
  EXPECT_EQ(rig.model.TimeStep(), 20);  // set-up leaves the step counter alone
  EXPECT_EQ(rig.report.restarts, 2);
}

TEST(Setup, EverySetupRestartsASeededSequence) {
  // With a SplitMix64 seed every run is the same run, however many came before.
  FixedInputs inputs;
  inputs.probab = "60";
  inputs.randomCells = true;
  testing::RecordingReport report;
  SplitMixSeedSource seeds(42);
  GrowthModel model({31, 31}, inputs, report, seeds);
  model.CreateCells();
  for (int i = 0; i < 25; ++i) model.RunTimeStep();
  const std::vector<StepCounts> first = report.counts_;
  // Emptied so that it holds only the second run's 25 entries. The step counter is not reset and
  // runs on from 25, so equal counts also show that they do not depend on it here.
  report.counts_.clear();
  model.SetupLattice();
  for (int i = 0; i < 25; ++i) model.RunTimeStep();
  EXPECT_EQ(report.counts_, first);
}

// The text has to be refused before anything else happens: cells, picture, previous counts,
// reseeding and the restart report must all be as they were.
TEST(Setup, ABadProbabilityChangesNothing) {
  ModelRig rig;
  for (int i = 0; i < 50; ++i) rig.model.RunTimeStep();  // the lattice is full
  // A copy, since Pixels() points into the raster that a set-up would repaint.
  const std::vector<std::uint32_t> picture(rig.model.Raster().Pixels(), rig.model.Raster().Pixels() + 404 * 404);
  const StepCounts previous = rig.model.PreviousCounts();
  const int occupied = rig.CountOccupied();
  const int reseeds = rig.seeds.reseeds;

  rig.inputs.probab = "abc";
  try {
    rig.model.SetupLattice();
    FAIL() << "no error raised";
  } catch (const EConvertError& error) {
    EXPECT_EQ(ReportText(error), "'abc' ist kein g\xC3\xBCltiger Integerwert.");
  }
  EXPECT_EQ(rig.CountOccupied(), occupied);
  // In the full lattice even the corner is occupied, whereas a lattice already cleared would have
  // 0 here.
  EXPECT_GT(rig.model.Cells(0, 0).State(), 0);
  EXPECT_EQ(rig.model.PreviousCounts(), previous);
  EXPECT_EQ(rig.seeds.reseeds, reseeds);
  EXPECT_EQ(rig.report.restarts, 1);
  EXPECT_TRUE(std::equal(picture.begin(), picture.end(), rig.model.Raster().Pixels()));
}

TEST(Setup, NonPositiveLatticeIsRefused) {
  FixedInputs inputs;
  testing::RecordingReport report;
  FixedSeeds seeds;
  // The constructor itself throws, before CreateCells is ever called.
  EXPECT_THROW(GrowthModel({0, 5}, inputs, report, seeds), std::invalid_argument);
}

}  // namespace
}  // namespace vellamir
