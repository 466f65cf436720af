// The wide integers behind the measures' exact sums: carries and borrows
// across words, products, decimal text both ways, and the nearest double
// with ties to even and the sticky bits of the lower words.
#include "numeric/wide_unsigned.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vellamir {
namespace {

using Wide = WideUnsigned<6>;

Wide PowerOfTwo(unsigned exponent) { return Wide::Of(1).ShiftedLeft(exponent); }

TEST(WideUnsigned, CarriesBorrowsAndProductsAcrossWords) {
  const Wide allOnes = Wide::Of(~std::uint64_t{0});
  EXPECT_EQ(allOnes + Wide::Of(1), PowerOfTwo(64));
  EXPECT_EQ(PowerOfTwo(64) - Wide::Of(1), allOnes);
  EXPECT_EQ(PowerOfTwo(192) - Wide::Of(1) + Wide::Of(1), PowerOfTwo(192));
  // (2^64 + 1)^2 = 2^128 + 2^65 + 1.
  const Wide a = PowerOfTwo(64) + Wide::Of(1);
  EXPECT_EQ(a * a, PowerOfTwo(128) + PowerOfTwo(65) + Wide::Of(1));
  EXPECT_EQ(PowerOfTwo(100) * PowerOfTwo(200), PowerOfTwo(300));
  EXPECT_LT(PowerOfTwo(300), PowerOfTwo(301));
  EXPECT_GT(PowerOfTwo(64), allOnes);
  EXPECT_EQ(PowerOfTwo(3).ShiftedLeft(70), PowerOfTwo(73));
}

TEST(WideUnsigned, DecimalTextBothWays) {
  struct Case {
    Wide value;
    const char* text;
  };
  const Case cases[] = {
      {Wide::Of(0), "0"},
      {Wide::Of(18446744073709551615ULL), "18446744073709551615"},
      {PowerOfTwo(64), "18446744073709551616"},
      {PowerOfTwo(200), "1606938044258990275541962092341162602522202993782792835301376"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToDecimal(c.value), c.text);
    EXPECT_EQ(WideFromDecimal<6>(c.text), c.value) << c.text;
  }
  for (const char* refused : {"", "12a", "-1", " 1"}) EXPECT_FALSE(WideFromDecimal<6>(refused)) << refused;
  EXPECT_FALSE(WideFromDecimal<6>(std::string(115, '9')));  // beyond what six words hold
}

TEST(WideUnsigned, TheNearestDoubleTiesToEvenAndSeesEveryLowerBit) {
  EXPECT_EQ(ToDouble(Wide::Of(0)), 0.0);
  EXPECT_EQ(ToDouble(PowerOfTwo(300)), std::ldexp(1.0, 300));
  // 2^53 + 1 at 2^200: exactly between two doubles, down to the even one;
  // any bit lower still, in a word of its own, rounds it up.
  const Wide tie = (PowerOfTwo(53) + Wide::Of(1)).ShiftedLeft(200);
  EXPECT_EQ(ToDouble(tie), std::ldexp(1.0, 253));
  EXPECT_EQ(ToDouble(tie + Wide::Of(1)), std::ldexp(1.0, 253) + std::ldexp(1.0, 201));
  // 2^53 + 3 at 2^150: a tie up to the even neighbour.
  EXPECT_EQ(ToDouble((PowerOfTwo(53) + Wide::Of(3)).ShiftedLeft(150)), std::ldexp(1.0, 203) + std::ldexp(4.0, 150));
}

}  // namespace
}  // namespace vellamir
