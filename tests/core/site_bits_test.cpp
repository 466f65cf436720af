// Rows of site flags as bits: the packing must keep scan order on either
// byte order, and the column ranges must hold at the words' edges.
#include "core/model/site_bits.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace vellamir {
namespace {

TEST(SiteBits, PackingKeepsScanOrder) {
  std::array<std::uint8_t, kSitesPerWord> flags{};
  EXPECT_EQ(PackFlags(flags.data()), 0U);
  // Every single site, and a pattern over all eight bytes of each word read.
  for (std::size_t site = 0; site < kSitesPerWord; ++site) {
    flags.fill(0);
    flags[site] = 1;
    EXPECT_EQ(PackFlags(flags.data()), std::uint64_t{1} << site) << "site " << site;
  }
  std::uint64_t expected = 0;
  for (std::size_t site = 0; site < kSitesPerWord; ++site) {
    flags[site] = (site * 7 + site / 5) % 3 == 0 ? 1 : 0;
    expected |= std::uint64_t{flags[site]} << site;
  }
  EXPECT_EQ(PackFlags(flags.data()), expected);
  flags.fill(1);
  EXPECT_EQ(PackFlags(flags.data()), ~std::uint64_t{0});
}

struct RangeCase {
  std::size_t wordStart;
  std::size_t from;
  std::size_t to;
  std::uint64_t bits;
};

TEST(SiteBits, BitsBetweenColumns) {
  const std::vector<RangeCase> cases = {
      {0, 0, 64, ~std::uint64_t{0}},
      {0, 0, 0, 0},
      {0, 5, 5, 0},
      {0, 1, 3, 0b110},
      {0, 63, 64, std::uint64_t{1} << 63},
      {0, 60, 200, 0xFULL << 60},
      {64, 0, 64, 0},  // ends where the word starts
      {64, 0, 65, 1},  // reaches one site in
      {64, 100, 300, ~std::uint64_t{0} << 36},
      {64, 128, 300, 0},  // starts where the word ends
      {128, 130, 131, 0b100},
  };
  for (const RangeCase& c : cases) {
    EXPECT_EQ(BitsBetween(c.wordStart, c.from, c.to), c.bits) << c.wordStart << ": " << c.from << ".." << c.to;
  }
  EXPECT_EQ(WordsFor(0), 0U);
  EXPECT_EQ(WordsFor(64), 1U);
  EXPECT_EQ(WordsFor(65), 2U);
}

}  // namespace
}  // namespace vellamir
