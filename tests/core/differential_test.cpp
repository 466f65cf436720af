// The model against the plain reference on random lattices and random
// scripts of steps, field changes, set-ups, hand-placed states and jumps of
// the step counter: every site's state, probability bits, time stamp, age
// and neighbour counts, every step's counts, and the lattice's measures of
// form, after every action.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/runtime/convert_error.h"
#include "model_fixture.h"
#include "reference_model.h"

namespace vellamir {
namespace {

using testing::ReferenceModel;

// The first difference between the two, or empty.
std::string FirstDifference(const GrowthModel& model, const ReferenceModel& reference, bool countsKept) {
  std::ostringstream out;
  if (model.TimeStep() != reference.TimeStep())
    out << "time step " << model.TimeStep() << " vs " << reference.TimeStep();
  if (!(model.PreviousCounts() == reference.PreviousCounts())) out << "previous counts differ";
  // Both loops also stop once something has been written, so at most one site is described.
  for (std::int32_t y = 0; y < model.RowCount() && out.str().empty(); ++y) {
    for (std::int32_t x = 0; x < model.ColCount() && out.str().empty(); ++x) {
      const TCell cell = model.Cells(x, y);
      const ReferenceModel::Site& site = reference.At(x, y);
      // Compared by bits because == holds between zeros of opposite sign.
      const bool sameProbability = SameBits(cell.Probability, site.probability);
      // Neighbour counts are compared only if the model was told to keep them. When every printed
      // value agrees, the difference lies in a neighbour count or in probability bits lost in
      // printing.
      if (cell.State() != site.state || !sameProbability || cell.TimeStamp != site.timeStamp || cell.Age != site.age ||
          (countsKept && (cell.CountState1 != site.countState1 || cell.CountState2 != site.countState2))) {
        out << "site (" << x << ", " << y << "): state " << cell.State() << " vs " << site.state << ", stamp "
            << cell.TimeStamp << " vs " << site.timeStamp << ", age " << cell.Age << " vs " << site.age
            << ", probability " << cell.Probability.ToDouble() << " vs " << site.probability.ToDouble();
      }
    }
  }
  return out.str();
}

// The seed drives both the choice of actions and the seed sources of the two sides, so a failing
// script can be replayed from it. The standard does not fix the output of the distributions, so
// another standard library may turn the same seed into other actions.
struct Script {
  std::uint32_t seed;
  LatticeSize size;
  int actions;
};

class Differential : public ::testing::TestWithParam<Script> {};

// Field texts that push the rules: certain, impossible, negative and above
// one, the values whose double and extended forms differ, and a bad text.
const std::vector<std::string> kProbabs = {"100", "60", "50", "0", "-50", "150", "1", "99", "30", "abc"};
// The last entry of each list is left out by oneOf and comes up only through back(), in one field
// change out of ten.
const std::vector<std::string> kStatProbs = {"60", "0", "100", "-20", "140", "33"};
const std::vector<std::string> kDeaths = {"30", "0", "-1", "3", "12", "x"};

TEST_P(Differential, TheModelIsTheReferenceAfterEveryAction) {
  const Script script = GetParam();
  std::mt19937 pick(script.seed);
  const auto oneOf = [&](const std::vector<std::string>& values) {
    // The upper bound is inclusive, so size() - 2 is the last entry but one: ten texts give
    // indices 0 to 8. A list needs at least two entries, or the unsigned subtraction wraps.
    return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 2)(pick)];  // never the bad one
  };
  const auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(pick) < percent; };

  // Both sides are built on this one object, so the field actions below edit it in place.
  FixedInputs inputs;
  // Each draw advances pick, so adding, removing or reordering one changes everything the script
  // does afterwards.
  inputs.probab = oneOf(kProbabs);
  inputs.statProb = oneOf(kStatProbs);
  inputs.death = oneOf(kDeaths);
  inputs.aging = chance(60);
  inputs.randomCells = chance(50);
  testing::RecordingReport report;
  // Each side has its own source started from the same seed, so that neither side's requests can
  // disturb the other's sequence.
  SplitMixSeedSource seeds(script.seed);
  SplitMixSeedSource referenceSeeds(script.seed);
  GrowthModel model(script.size, inputs, report, seeds);
  // Keeping counts and painting vary between scripts, while states, probabilities, stamps and ages
  // must match the reference either way.
  const bool countsKept = chance(50);
  model.SetKeepingNeighbourCounts(countsKept);
  model.SetPainting(chance(20));
  ReferenceModel reference(script.size, inputs, referenceSeeds);
  // CreateCells includes the first set-up, so its counterpart in the reference is Setup().
  model.CreateCells();
  reference.Setup();
  ASSERT_EQ(FirstDifference(model, reference, countsKept), "");

  for (int action = 0; action < script.actions; ++action) {
    // Out of 100 draws about 6 change the growth probability, 3 statProb, 3 the death age, 2
    // ageing, 2 set up again, 2 move the step counter, 2 place a state and 80 run a step.
    const int what = std::uniform_int_distribution<int>(0, 99)(pick);
    std::string done;
    if (what < 6) {
      // A bad text stays in the field until a later draw replaces it, so the set-ups and steps in
      // between meet it too.
      inputs.probab = chance(10) ? kProbabs.back() : oneOf(kProbabs);
      done = "probab " + inputs.probab;
    } else if (what < 9) {
      inputs.statProb = chance(10) ? kStatProbs.back() : oneOf(kStatProbs);
      done = "statprob " + inputs.statProb;
    } else if (what < 12) {
      inputs.death = chance(10) ? kDeaths.back() : oneOf(kDeaths);
      done = "death " + inputs.death;
    } else if (what < 14) {
      inputs.aging = !inputs.aging;
      done = "aging";
    } else if (what < 16) {
      // Flipped before each set-up, so successive set-ups alternate between random seeds and none.
      inputs.randomCells = !inputs.randomCells;
      done = "set-up";
      // Both sides run to their end or their refusal before the two outcomes are compared, so a
      // refusal on one side alone fails the test instead of escaping as an exception.
      bool refused = false;
      try {
        model.SetupLattice();
      } catch (const EConvertError&) {
        refused = true;
      }
      bool referenceRefused = false;
      try {
        reference.Setup();
      } catch (const EConvertError&) {
        referenceRefused = true;
      }
      ASSERT_EQ(refused, referenceRefused);
      if (!refused) {
        // Set-up leaves the step counter alone, so both counters are put back by hand, and only
        // when the set-up went through.
        model.SetTimeStep(0);
        reference.SetTimeStep(0);
      }
    } else if (what < 18) {
      // Half the jumps land three below the largest 32-bit value, so the third step reaches it and
      // the fourth has to go past it. The others include negative counters.
      const std::int32_t step =
          chance(50) ? 2147483647 - 3 : std::uniform_int_distribution<std::int32_t>(-40, 400)(pick);
      model.SetTimeStep(step);
      reference.SetTimeStep(step);
      done = "time step " + std::to_string(step);
    } else if (what < 20) {
      const auto x = std::uniform_int_distribution<std::int32_t>(0, script.size.cols - 1)(pick);
      const auto y = std::uniform_int_distribution<std::int32_t>(0, script.size.rows - 1)(pick);
      const auto state = std::uniform_int_distribution<std::int32_t>(0, 2)(pick);
      model.SetCellState(x, y, state);
      reference.SetState(x, y, state);
      done = "state placed";
    } else {
      done = "step";
      bool refused = false;
      try {
        model.RunTimeStep();
      } catch (const EConvertError&) {
        refused = true;
      }
      bool referenceRefused = false;
      StepCounts counts;
      try {
        counts = reference.Step();
      } catch (const EConvertError&) {
        referenceRefused = true;
      }
      ASSERT_EQ(refused, referenceRefused) << "action " << action;
      // After a refusal the reference has thrown before counts was assigned, so there is nothing
      // to compare.
      if (!refused) {
        ASSERT_EQ(report.counts_.back(), counts) << "action " << action;
      }
    }
    // Checked after refused actions as well, so a refusal that had already changed part of the
    // lattice would show here.
    ASSERT_EQ(FirstDifference(model, reference, countsKept), "") << "after action " << action << " (" << done << ")";
    // Asked for after every action, not only after steps, so the measures must also be right for a
    // lattice just set up or altered by hand.
    ASSERT_EQ(model.Form(kNeighbourPairs | kDomains | kRadii), reference.Form())
        << "measures after action " << action << " (" << done << ")";
  }
}

// A growth probability changed at every step, through a hundred values, with
// ageing restoring each: far more chains of squares than the model's table
// of probabilities holds at once, so that it makes room again and again.
TEST(DifferentialFieldChanges, EveryStepANewGrowthProbability) {
  FixedInputs inputs;
  inputs.aging = true;
  inputs.death = "2";
  inputs.randomCells = true;
  testing::RecordingReport report;
  SplitMixSeedSource seeds(77);
  SplitMixSeedSource referenceSeeds(77);
  GrowthModel model({31, 29}, inputs, report, seeds);
  model.SetPainting(false);
  ReferenceModel reference({31, 29}, inputs, referenceSeeds);
  model.CreateCells();
  reference.Setup();
  for (int step = 0; step < 400; ++step) {
    // 37 and 140 share no factor, so this visits every value from 1 to 140 before repeating: 1,
    // 38, 75, 112, 9 and so on. The 400 steps go round almost three times.
    inputs.probab = std::to_string(1 + (step * 37) % 140);
    model.RunTimeStep();
    ASSERT_EQ(report.counts_.back(), reference.Step()) << "step " << step;
    ASSERT_EQ(FirstDifference(model, reference, true), "") << "step " << step;
  }
}

// The death age lowered and raised from step to step, so that rows ageing
// emptied come back to life and die again, untouched rows among them.
TEST(DifferentialFieldChanges, TheDeathAgeGoingUpAndDown) {
  // Used in turn, one per step, starting again every ten steps.
  const std::vector<std::string> deaths = {"-49", "1", "1", "0", "4", "-1", "2", "2", "7", "3"};
  FixedInputs inputs;
  inputs.aging = true;
  inputs.probab = "294";
  testing::RecordingReport report;
  SplitMixSeedSource seeds(5);
  SplitMixSeedSource referenceSeeds(5);
  GrowthModel model({6, 10}, inputs, report, seeds);
  ReferenceModel reference({6, 10}, inputs, referenceSeeds);
  model.CreateCells();
  reference.Setup();
  for (int step = 0; step < 60; ++step) {
    inputs.death = deaths[static_cast<std::size_t>(step) % deaths.size()];
    // Ten steps at 294 percent alternate with ten at 40. As the death ages repeat every ten steps,
    // each of them meets both probabilities.
    inputs.probab = step % 20 < 10 ? "294" : "40";
    model.RunTimeStep();
    ASSERT_EQ(report.counts_.back(), reference.Step()) << "step " << step;
    ASSERT_EQ(FirstDifference(model, reference, true), "") << "step " << step;
  }
}

// Sizes run from a single site and a single row up to 203 columns. Seeds 9 and 10 share one size
// and differ only in their scripts.
INSTANTIATE_TEST_SUITE_P(Lattices, Differential,
                         ::testing::Values(Script{1, {1, 1}, 300}, Script{2, {2, 3}, 300}, Script{3, {3, 3}, 300},
                                           Script{4, {9, 1}, 300}, Script{5, {7, 5}, 400}, Script{6, {17, 16}, 400},
                                           Script{7, {31, 29}, 600}, Script{8, {64, 8}, 600},
                                           Script{9, {101, 101}, 700}, Script{10, {101, 101}, 700},
                                           Script{11, {203, 67}, 500}, Script{12, {13, 70}, 600},
                                           Script{13, {65, 24}, 500}, Script{14, {128, 12}, 500}));

}  // namespace
}  // namespace vellamir
