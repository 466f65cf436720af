/*
 * Checks the arithmetic the model rests on against exact expected values: random draws, the seed
 * sequence, rounding, wrapping and extended precision. Within a generator test the draws build on
 * each other, since every call moves the seed on. Each test makes its own objects, so the tests
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/runtime/random_generator.h"
#include "core/runtime/seed_source.h"
#include "core/runtime/wrapping.h"
#include "extended_values.h"
#include "model_fixture.h"
#include "numeric/round_half_even.h"

namespace vellamir {
namespace {

using testing::Ext;
using testing::PercentOf;

TEST(RandomGenerator, AdvancesBeforeEveryDrawAndDerivesBothKindsOfDraw) {
  RandomGenerator random;
  random.SetSeed(0);
  EXPECT_EQ(random.NextReal(), Ext(0x1p-32));
  EXPECT_EQ(random.Seed(), 1U);
  // The seed steps as seed * 134775813 + 1 modulo 2^32, so 1 gives 134775814; a real draw is that
  // seed times 2^-32.
  EXPECT_EQ(random.NextReal(), Ext(134775814.0 * 0x1p-32));
  EXPECT_EQ(random.NextReal(), Ext(3698175007.0 * 0x1p-32));

  random.SetSeed(42);
  // An integer draw is the high half of seed * range: 1365616851 * 101 / 2^32 is 32.1, cut to 32.
  EXPECT_EQ(random.NextInt(101), 32U);  // seed 1365616851
  EXPECT_EQ(random.NextInt(101), 88U);  // seed 3768653856
  EXPECT_EQ(random.NextInt(101), 20U);  // seed 882243745
  EXPECT_EQ(random.Seed(), 882243745U);
}

TEST(RandomGenerator, RealDrawsStayBelowOneAndKeepAll32Bits) {
  RandomGenerator random;
  random.SetSeed(testing::SeedForFirstDraw(0xFFFFFFFFU));
  const Extended draw = random.NextReal();
  EXPECT_LT(draw, Ext(1.0));
  EXPECT_EQ(draw, Ext(4294967295.0 * 0x1p-32));  // not representable as a float; exact here
  // Seeded again because the real draw above has already moved the seed on.
  random.SetSeed(testing::SeedForFirstDraw(0xFFFFFFFFU));
  EXPECT_EQ(random.NextInt(101), 100U);
}

TEST(SplitMixSeedSource, GivesTheLow32BitsOfTheReferenceSequence) {
  SplitMixSeedSource seeds(0);
  EXPECT_EQ(seeds.NextSeed(), 0x7B1DCDAFU);  // output 0xE220A8397B1DCDAF
  EXPECT_EQ(seeds.Next(), 0x6E789E6AA1B965F4ULL);
  // This is the third output, as Next and NextSeed advance the same sequence.
  EXPECT_EQ(seeds.NextSeed(), 0x8009454FU);
  seeds.Restart();  // a new run starts the sequence again
  EXPECT_EQ(seeds.NextSeed(), 0x7B1DCDAFU);
}

TEST(Rounding, RoundsHalvesToEven) {
  EXPECT_EQ(RoundHalfEven(50.5), 50);
  EXPECT_EQ(RoundHalfEven(51.5), 52);
  EXPECT_EQ(RoundHalfEven(100.5), 100);
  EXPECT_EQ(RoundHalfEven(101.5), 102);
  EXPECT_EQ(RoundHalfEven(-0.5), 0);
  EXPECT_EQ(RoundHalfEven(-1.5), -2);
  EXPECT_EQ(RoundHalfEven(282.842712), 283);
  EXPECT_EQ(RoundHalfEven(2.4999999), 2);
}

TEST(Wrapping, WrapsInTwosComplement) {
  // The minimum is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int.
  EXPECT_EQ(WrapAdd(2147483647, 1), -2147483647 - 1);
  EXPECT_EQ(WrapSub(-2147483647 - 1, 1), 2147483647);
  EXPECT_EQ(WrapMul(2, 1073741824), -2147483647 - 1);
  EXPECT_EQ(WrapMul(127 - 2 * 64, 1), -1);
}

TEST(ExtendedType, HoldsPercentagesMoreFinelyThanADouble) {
  // Of the percentages 0 .. 100 exactly 0, 25, 50, 75 and 100 are held alike
  // by both precisions; the growth rule depends on that difference.
  std::vector<int> same;
  for (int p = 0; p <= 100; ++p) {
    const Extended extended = PercentOf(p);
    // Going through double loses the extra bits, so only fractions exact in binary, the multiples
    // of 1/4, compare equal.
    if (extended == Ext(extended.ToDouble())) same.push_back(p);
  }
  EXPECT_EQ(same, (std::vector<int>{0, 25, 50, 75, 100}));
}

}  // namespace
}  // namespace vellamir
