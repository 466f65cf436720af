// The table of growth probabilities: the draw thresholds at the edges, the
// chains of squares for every percentage a field can give, and making room.
#include "core/model/probability_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "extended_values.h"

namespace vellamir {
namespace {

using testing::Ext;
using testing::PercentOf;

struct ThresholdCase {
  const char* what;
  Extended value;
  std::uint64_t threshold;
};

TEST(ProbabilityTable, ThresholdsAreTheDrawsBelowTheValue) {
  const std::vector<ThresholdCase> cases = {
      {"one half", Ext(0.5), 1ULL << 31},
      {"one", Ext(1.0), 1ULL << 32},
      {"above one", Ext(1.5), 1ULL << 32},
      {"zero", Ext(0.0), 0},
      {"negative", Ext(-0.5), 0},
      {"below the smallest draw but positive", Ext(0x1p-40), 1},
      {"exactly the smallest draw", Ext(0x1p-32), 1},
      {"just above the smallest draw", Extended::FromBits(16383 - 32, 0x8000000000000001ULL), 2},
      {"the extended 0.6", PercentOf(60), 2576980378ULL},
      {"the double 0.6", Ext(0.6), 2576980378ULL},
  };
  for (const ThresholdCase& c : cases) {
    ProbabilityTable table;
    const auto index = table.Add(c.value);
    ASSERT_TRUE(index.has_value()) << c.what;
    EXPECT_EQ(table.At(*index).threshold, c.threshold) << c.what;
    // The rule it replaces: the draw k * 2^-32 compared at extended precision.
    const std::uint64_t t = c.threshold;
    if (t > 0) {
      EXPECT_TRUE(Extended::FromFraction32(static_cast<std::uint32_t>(t - 1)) < c.value) << c.what;
    }
    if (t < (1ULL << 32)) {
      EXPECT_FALSE(Extended::FromFraction32(static_cast<std::uint32_t>(t)) < c.value) << c.what;
    }
  }
}

TEST(ProbabilityTable, EveryPercentageHasAShortChainEndingInAFixedPoint) {
  std::vector<std::int64_t> percents = {-2147483648LL, -2147483647LL, 2147483647LL, -1000000, 1000000};
  for (std::int64_t p = -20000; p <= 20000; ++p) percents.push_back(p);
  std::size_t longest = 0;
  for (const std::int64_t percent : percents) {
    const Extended extended = Extended::FromInteger(percent) / Extended::FromInteger(100);
    for (const Extended start : {extended, Extended::FromDouble(extended.ToDouble())}) {
      ProbabilityTable table;
      const auto index = table.Add(start);
      ASSERT_TRUE(index.has_value()) << percent;
      longest = std::max(longest, table.Size());
      // Following the links squares the value, and the last one is its own square.
      ProbabilityTable::Index at = *index;
      for (std::size_t n = 0; n + 1 < table.Size(); ++n) {
        const Extended square = table.Value(at) * table.Value(at);
        at = table.At(at).square;
        ASSERT_EQ(table.Value(at).Significand(), square.Significand()) << percent;
        ASSERT_EQ(table.Value(at).SignExponent(), square.SignExponent()) << percent;
      }
      EXPECT_EQ(table.At(at).square, at) << percent;
    }
  }
  // Room for the set-up's chain and several restored ones in one table.
  EXPECT_LE(longest, 32U);
}

TEST(ProbabilityTable, ChainsShareTheirCommonEndAndCompactingKeepsWhatIsUsed) {
  ProbabilityTable table;
  table.SetInitial(Ext(0.6));
  const auto setup = table.Add(PercentOf(60));
  const auto restored = table.Add(Ext(0.6));
  ASSERT_TRUE(setup && restored);
  EXPECT_NE(*setup, *restored);  // the two values of 0.6 are different chains
  EXPECT_TRUE(table.At(*restored).equalsInitial);
  EXPECT_FALSE(table.At(*setup).equalsInitial);
  const std::size_t both = table.Size();
  // Keep only the second square of the restored chain: it and its squares stay.
  const ProbabilityTable::Index kept = table.At(table.At(*restored).square).square;
  const Extended value = table.Value(kept);
  std::array<bool, ProbabilityTable::kCapacity> used{};
  used[kept] = true;
  const auto moved = table.Compact(used);
  EXPECT_LT(table.Size(), both);
  EXPECT_EQ(table.Value(moved[kept]).Significand(), value.Significand());
  EXPECT_EQ(table.Value(table.At(moved[kept]).square).Significand(), (value * value).Significand());
  // Until the table is full: then Add says so and changes nothing.
  std::size_t added = 0;
  for (int percent = 1; percent < 100 && table.Add(PercentOf(percent)); ++percent) ++added;
  EXPECT_GT(added, 5U);
  const std::size_t full = table.Size();
  EXPECT_FALSE(table.Add(PercentOf(99) * PercentOf(98)).has_value());
  EXPECT_EQ(table.Size(), full);
}

}  // namespace
}  // namespace vellamir
