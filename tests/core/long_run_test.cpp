// Long runs and the field values that push the arithmetic: no undefined
// behaviour (the sanitizer build runs these too), no growth of memory, and
// counts and states always within bounds.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "core/model/growth_model.h"

// Counts every allocation of this test program, so that a test can tell
// that a stretch of steps allocated nothing.
namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
// The replacement new takes its memory from malloc, so free is its match;
// the compiler cannot see that the two replacements belong together.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace vellamir {
namespace {

// Checks every report against the lattice's size instead of storing it.
struct BoundsReport final : StepReport {
  explicit BoundsReport(std::int32_t siteCount) : sites(siteCount) {}
  void StepCompleted(std::int32_t, const StepCounts& c) override {
    ++steps;
    if (c.total != c.state1 + c.state2 || c.total < 0 || c.total > sites || c.state1 < 0 || c.state2 < 0) {
      ++outOfBounds;
    }
  }
  void PlotStep(std::int32_t, const StepCounts&, const StepCounts&) override { ++plots; }
  std::int32_t sites;
  long steps = 0;
  long plots = 0;
  long outOfBounds = 0;
};

bool StatesValid(const GrowthModel& model) {
  for (std::int32_t y = 0; y < model.RowCount(); ++y) {
    for (std::int32_t x = 0; x < model.ColCount(); ++x) {
      const std::int32_t state = model.Cells(x, y).State();
      if (state < 0 || state > 2) return false;
    }
  }
  return true;
}

TEST(LongRun, TwentyThousandStepsPastTheStopKeepBoundsAndAllocateNothing) {
  for (const bool aging : {false, true}) {
    FixedInputs inputs;
    inputs.probab = "60";
    inputs.aging = aging;
    inputs.randomCells = true;
    BoundsReport report(101 * 101);
    SplitMixSeedSource seeds(aging ? 11 : 12);
    GrowthModel model({101, 101}, inputs, report, seeds);
    model.CreateCells();
    for (int step = 0; step < 1000; ++step) model.RunTimeStep();
    const long allocationsBefore = allocations;
    for (int step = 1000; step < 20000; ++step) model.RunTimeStep();
    EXPECT_EQ(allocations - allocationsBefore, 0) << "steps allocated memory, aging " << aging;
    EXPECT_EQ(report.steps, 20000);
    EXPECT_EQ(report.plots, 299);
    EXPECT_EQ(report.outOfBounds, 0);
    EXPECT_EQ(model.TimeStep(), 20000);
    EXPECT_TRUE(StatesValid(model));
  }
}

struct ExtremeCase {
  std::string probab;
  std::string statProb;
  std::string death;
};

class ExtremeFields : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(ExtremeFields, StayWithinBoundsWithAndWithoutAgeingAcrossTheCounterWrap) {
  for (const bool aging : {false, true}) {
    FixedInputs inputs;
    inputs.probab = GetParam().probab;
    inputs.statProb = GetParam().statProb;
    inputs.death = GetParam().death;
    inputs.aging = aging;
    inputs.randomCells = true;
    BoundsReport report(31 * 31);
    SplitMixSeedSource seeds(3);
    GrowthModel model({31, 31}, inputs, report, seeds);
    model.CreateCells();
    for (int step = 0; step < 1000; ++step) model.RunTimeStep();
    // Let the step counter, the ages and the grey levels run over the
    // 32-bit range.
    model.SetTimeStep(2147483647 - 500);
    for (int step = 0; step < 1000; ++step) model.RunTimeStep();
    EXPECT_EQ(model.TimeStep(), -2147483647 - 1 + 499);
    EXPECT_EQ(report.outOfBounds, 0);
    EXPECT_TRUE(StatesValid(model));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, ExtremeFields,
    ::testing::Values(ExtremeCase{"2147483647", "60", "30"}, ExtremeCase{"-2147483648", "60", "30"},
                      ExtremeCase{"$80000000", "$80000000", "$80000000"}, ExtremeCase{"60", "2147483647", "-1"},
                      ExtremeCase{"60", "-2147483648", "2147483647"}, ExtremeCase{"1", "$7FFFFFFF", "-2147483648"},
                      ExtremeCase{"-1", "0", "0"}, ExtremeCase{"0", "100", "1"}));

}  // namespace
}  // namespace vellamir
