// Extended against the native 80-bit type, bit for bit: every growth
// probability the fields can give, the whole chain of squarings from each,
// the generator's draws, and random operands over the whole format.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core/runtime/random_generator.h"
#include "extended_oracle.h"
#include "extended_values.h"

namespace vellamir {
namespace {

using testing::FirstDifference;
using testing::FromNative;
using testing::HasNativeOracle;
using testing::SameBits;
using testing::ToNative;

#define SKIP_WITHOUT_ORACLE() \
  if (!HasNativeOracle()) GTEST_SKIP() << "this platform's long double is not the 80-bit type"

// Everything the model does with one percentage: the quotient, its double,
// the comparison with the double, and the squarings after failed attempts
// down to zero or up to infinity, each compared with a few draws.
void ExpectSameChain(std::int32_t percent) {
  const Extended ours = Extended::FromInteger(percent) / Extended::FromInteger(100);
  const long double native = static_cast<long double>(percent) / 100.0L;
  ASSERT_TRUE(SameBits(ours, FromNative(native))) << percent;
  ASSERT_TRUE(SameBits(ours.ToDouble(), static_cast<double>(native))) << percent;
  const double asDouble = ours.ToDouble();
  ASSERT_EQ(ours == Extended::FromDouble(asDouble), native == static_cast<long double>(asDouble)) << percent;

  Extended p = ours;
  long double np = native;
  RandomGenerator draws;
  draws.SetSeed(static_cast<std::uint32_t>(percent));
  for (int attempt = 0; attempt < 40; ++attempt) {
    for (int d = 0; d < 4; ++d) {
      const Extended r = draws.NextReal();
      ASSERT_EQ(r < p, ToNative(r) < np) << percent << " attempt " << attempt;
      ASSERT_EQ(r > p, ToNative(r) > np) << percent << " attempt " << attempt;
    }
    ASSERT_EQ(p == Extended::FromDouble(asDouble), np == static_cast<long double>(asDouble));
    ASSERT_TRUE(SameBits(p.ToDouble(), static_cast<double>(np))) << percent << " attempt " << attempt;
    if (p.IsZero() || p.IsInfinity()) break;
    p = p * p;
    np = np * np;
    ASSERT_TRUE(SameBits(p, FromNative(np))) << percent << " squaring " << attempt;
  }
}

TEST(ExtendedOracle, EveryPercentageInAWideRangeAndItsSquarings) {
  SKIP_WITHOUT_ORACLE();
  for (std::int32_t percent = -100000; percent <= 100000; ++percent) ExpectSameChain(percent);
}

TEST(ExtendedOracle, ASampleOfAll32BitPercentages) {
  SKIP_WITHOUT_ORACLE();
  std::mt19937_64 random(20261215);
  for (int i = 0; i < 200000; ++i) ExpectSameChain(static_cast<std::int32_t>(random()));
  for (const std::int32_t edge : {-2147483647 - 1, -2147483647, 2147483647, 2147483646}) ExpectSameChain(edge);
}

TEST(ExtendedOracle, TheGeneratorsDrawsAreExact) {
  SKIP_WITHOUT_ORACLE();
  std::mt19937_64 random(7);
  for (int i = 0; i < 100000; ++i) {
    const auto seed = static_cast<std::uint32_t>(random());
    const long double native = static_cast<long double>(seed) * (1.0L / 4294967296.0L);
    ASSERT_TRUE(SameBits(Extended::FromFraction32(seed), FromNative(native))) << seed;
  }
}

// A random canonical encoding, biased towards the edges of the format:
// subnormals, the smallest normals, the largest finite values, values near 1,
// short significands (so that rounding meets exact ties), zeros,
// infinities and NaNs.
Extended RandomOperand(std::mt19937_64& random) {
  const auto pick = random() % 16;
  const std::uint16_t sign = (random() & 1) != 0 ? 0x8000 : 0;
  std::uint64_t significand = random() | Extended::kIntegerBit;
  if ((random() & 3) == 0) significand &= ~((std::uint64_t{1} << (random() % 64)) - 1);  // trailing zeros
  if ((random() & 7) == 0) significand |= (std::uint64_t{1} << (random() % 64)) - 1;     // trailing ones
  std::uint16_t exponent = 0;
  switch (pick) {
    case 0:
      return Extended::FromBits(sign, 0);
    case 1:
      return Extended::FromBits(sign, significand & ~Extended::kIntegerBit);  // subnormal (or zero)
    case 2:
      exponent = static_cast<std::uint16_t>(1 + random() % 40);
      break;
    case 3:
      exponent = static_cast<std::uint16_t>(0x7FFE - random() % 40);
      break;
    case 4:
      return Extended::Infinity(sign != 0);
    case 8:  // a NaN, quiet or signalling (never the infinity pattern)
      return Extended::FromBits(static_cast<std::uint16_t>(sign | 0x7FFF), significand | (random() & 1));
    case 5:  // near the middle of the format, where sums of exponents overflow or underflow
      exponent = static_cast<std::uint16_t>(Extended::kBias / 2 + random() % 80 - 40);
      break;
    case 6:
      exponent = static_cast<std::uint16_t>(Extended::kBias + Extended::kBias / 2 + random() % 80 - 40);
      break;
    case 7:  // around double's range limits
      exponent = static_cast<std::uint16_t>(Extended::kBias + (random() & 1 ? 1023 : -1022) + random() % 120 - 60);
      break;
    default:
      exponent = static_cast<std::uint16_t>(1 + random() % 0x7FFE);
      break;
  }
  if (pick >= 9 && (random() & 3) == 0) exponent = static_cast<std::uint16_t>(Extended::kBias + random() % 128 - 64);
  return Extended::FromBits(static_cast<std::uint16_t>(sign | exponent), significand);
}

TEST(ExtendedOracle, RandomOperandsOverTheWholeFormat) {
  SKIP_WITHOUT_ORACLE();
  std::mt19937_64 random(80);
  for (int i = 0; i < 2000000; ++i) {
    const Extended a = RandomOperand(random);
    const Extended b = (random() & 15) == 0 ? a : RandomOperand(random);
    const std::string difference = FirstDifference(a, b);
    ASSERT_TRUE(difference.empty()) << difference << " of " << ::testing::PrintToString(a) << " and "
                                    << ::testing::PrintToString(b);
  }
}

TEST(ExtendedOracle, SquareRootsOfLargeIntegersAsDistanceTakesThem) {
  SKIP_WITHOUT_ORACLE();
  std::mt19937_64 random(283);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t value = random() >> (random() % 64);
    ASSERT_TRUE(SameBits(Sqrt(Extended::FromUnsigned(value)), FromNative(std::sqrt(static_cast<long double>(value)))))
        << value;
  }
}

TEST(Extended, KnownValuesOnEveryPlatform) {
  // Bits that the 80-bit type gives on x86-64, checked here on any platform.
  using testing::Ext;
  using testing::PercentOf;
  EXPECT_EQ(PercentOf(60).SignExponent(), 0x3FFE);
  EXPECT_EQ(PercentOf(60).Significand(), 0x999999999999999AULL);
  EXPECT_EQ(PercentOf(60).ToDouble(), 0.6);
  EXPECT_NE(PercentOf(60), Ext(0.6));
  EXPECT_EQ(PercentOf(50), Ext(0.5));
  EXPECT_EQ(PercentOf(-7).ToDouble(), -0.07);
  // The smallest subnormal squared underflows to zero; the largest finite
  // value squared overflows to infinity.
  const Extended tiny = Extended::FromBits(0, 1);
  EXPECT_TRUE((tiny * tiny).IsZero());
  const Extended huge = Extended::FromBits(0x7FFE, ~std::uint64_t{0});
  EXPECT_TRUE((huge * huge).IsInfinity());
  // A tie at the last place rounds to even: (1 + 2^-32)^2 = 1 + 2^-31 + 2^-64.
  const Extended justAboveOne = Extended::FromBits(0x3FFF, Extended::kIntegerBit | (std::uint64_t{1} << 31));
  EXPECT_EQ((justAboveOne * justAboveOne).Significand(), Extended::kIntegerBit | (std::uint64_t{1} << 32));
  EXPECT_EQ(Sqrt(Extended::FromUnsigned(80000)).ToDouble(), 282.84271247461902);
  EXPECT_TRUE(Extended::FromDouble(-0.0) == Extended{});
}

TEST(WideMultiply, PortableProductEqualsTheCompilersOwn) {
  std::mt19937_64 random(128);
  const std::vector<std::uint64_t> edges{0, 1, 0xFFFFFFFFULL, 0x100000000ULL, ~std::uint64_t{0}, 1ULL << 63};
  for (const std::uint64_t a : edges) {
    for (const std::uint64_t b : edges) EXPECT_EQ(MultiplyWidePortable(a, b), MultiplyWide(a, b)) << a << " " << b;
  }
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t a = random() >> (random() % 64);
    const std::uint64_t b = random() >> (random() % 64);
    ASSERT_EQ(MultiplyWidePortable(a, b), MultiplyWide(a, b)) << a << " " << b;
  }
}

}  // namespace
}  // namespace vellamir
