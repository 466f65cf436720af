#include "experiment/csv_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace vellamir::experiment {
namespace {

// The standard library's shortest form, where it has one: what the batch
// runner wrote before it formatted doubles itself.
std::string Standard(double value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return {text, result.ptr};
}

TEST(CsvNumber, KnownValuesInTheirShortestForm) {
  const std::pair<double, const char*> cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1.0, "1"},
      {0.5, "0.5"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {100.0, "100"},
      {1e22, "1e+22"},
      {1e21, "1e+21"},
      {123456.0, "123456"},
      {1.5e-7, "1.5e-07"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {2.2250738585072014e-308, "2.2250738585072014e-308"},
      {9007199254740993.0, "9007199254740992"},
      {0.000123, "0.000123"},
      {std::numeric_limits<double>::infinity(), "inf"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(RoundTrip(value), text) << text;
}

TEST(CsvNumber, MatchesTheStandardLibraryOnEveryKindOfDouble) {
  std::mt19937_64 random(20261216);
  for (int i = 0; i < 100000; ++i) {
    // Any bit pattern but NaN; then the values a summary has: means of
    // counts and deviations.
    const double any = std::bit_cast<double>(random());
    if (!std::isnan(any)) {
      ASSERT_EQ(RoundTrip(any), Standard(any)) << std::bit_cast<std::uint64_t>(any);
    }
    const auto runs = static_cast<double>(1 + random() % 1000);
    const auto sum = static_cast<double>(random() % (std::uint64_t{1} << 34));
    const double mean = sum / runs;
    ASSERT_EQ(RoundTrip(mean), Standard(mean)) << sum << " / " << runs;
    const double deviation = std::sqrt(mean);
    ASSERT_EQ(RoundTrip(deviation), Standard(deviation)) << deviation;
  }
  // Powers of two, where the interval below is half as wide, and their
  // neighbours.
  for (int e = -1074; e <= 1023; ++e) {
    const double power = std::ldexp(1.0, e);
    for (const double value : {power, std::nextafter(power, 0.0), std::nextafter(power, INFINITY)}) {
      if (std::isfinite(value)) {
        ASSERT_EQ(RoundTrip(value), Standard(value)) << e;
      }
    }
  }
}

}  // namespace
}  // namespace vellamir::experiment
