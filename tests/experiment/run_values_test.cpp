// What merge takes as a per-run row's counts and measures: the texts this
// program writes, within what a run can give, and nothing else.
#include <gtest/gtest.h>

#include <string>

#include "experiment/experiment_csv.h"

namespace vellamir::experiment {
namespace {

TEST(RunValues, TakeWhatARunCanGiveAndRefuseTheRest) {
  MeasureSet measures;
  AddMeasures("births,like_share", measures);
  struct Case {
    const char* text;
    bool measured;
    bool taken;
  };
  const Case cases[] = {
      {"9,3,6", false, true},
      {"9,3,6,8,0.7", true, true},
      {"9,3,6,8,1", true, true},       // a quotient that is a whole number
      {"9,3,6,8,5e-05", true, true},   // in scientific notation
      {"9,3,6,8", true, false},        // a measure missing
      {"9,3,6,8,0.7,1", true, false},  // one too many
      {"9,3,6,8,0.7", false, false},   // measures where none were asked for
      {"9,3,5,8,0.7", true, false},    // counts that do not add up
      {"9,3,6,08,0.7", true, false},   // not a plain decimal
      {"9,3,6,-8,0.7", true, false},   // negative
      {"9,3,6,8,-0.5", true, false},
      {"9,3,6,8,.5", true, false},
      {"9,3,6,8,0.5e", true, false},
      {"9,3,6,8,abc", true, false},
      {"9,3,6,99999999,0.5", true, false},  // beyond any measure on 100 sites
      {"9,3,6,8,1e+30", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AreRunValues(c.text, 100, c.measured ? measures : MeasureSet{}), c.taken) << c.text;
  }
}

}  // namespace
}  // namespace vellamir::experiment
