// Each pass's kernel against the rule written as a plain loop, on random
// rows: ageing, marking, growth and segregation's decision and change
// search. (The passes together are held to the plain reference model by the
// differential test.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <tuple>
#include <vector>

#include "core/model/passes/ageing.h"
#include "core/model/passes/growth.h"
#include "core/model/passes/marking.h"
#include "core/model/passes/segregation.h"

namespace vellamir {
namespace {

constexpr std::size_t kSites = 150;  // more than two words of 64, and a remainder

std::vector<std::uint8_t> RandomCodes(std::mt19937& random, std::size_t count, int emptyOneIn) {
  std::vector<std::uint8_t> codes(count + kRowSlack, 0);
  for (std::size_t x = 0; x < count; ++x) {
    const auto pick = static_cast<int>(random() % static_cast<unsigned>(emptyOneIn + 1));
    codes[x] = pick == 0 ? CodeOf(1) : pick == 1 ? CodeOf(2) : 0;
  }
  return codes;
}

TEST(AgeingPass, KillsWhatIsOlderThanTheDeathAgeAndRestoresItsProbability) {
  std::mt19937 random(7);
  for (const std::int32_t death : {-1, 0, 3, 30}) {
    std::vector<std::int32_t> stamps(kSites);
    std::vector<std::int32_t> ages(kSites, 99);
    std::vector<std::uint8_t> probabilities(kSites);
    std::vector<std::uint8_t> codes = RandomCodes(random, kSites, 1);
    for (std::size_t x = 0; x < kSites; ++x) {
      stamps[x] = static_cast<std::int32_t>(random() % 40);
      probabilities[x] = static_cast<std::uint8_t>(random() % 9 + 1);
    }
    const auto before = std::make_tuple(stamps, codes, probabilities);
    const std::int32_t now = 35;
    const std::uint32_t survivors =
        AgeSites(stamps.data(), ages.data(), codes.data(), probabilities.data(), kSites, now, death, 0xAB);
    bool anyLives = false;
    for (std::size_t x = 0; x < kSites; ++x) {
      const std::int32_t age = now - std::get<0>(before)[x];
      const bool dies = age > death;
      anyLives = anyLives || !dies;
      EXPECT_EQ(ages[x], dies ? 0 : age) << x;
      EXPECT_EQ(codes[x], dies ? 0 : std::get<1>(before)[x]) << x;
      EXPECT_EQ(probabilities[x], dies ? 0xAB : std::get<2>(before)[x]) << x;
    }
    EXPECT_EQ(survivors != 0, anyLives) << death;
  }
}

TEST(MarkingPass, MarksTheEmptySitesWithAnOccupiedNeighbour) {
  std::mt19937 random(11);
  for (const int emptyOneIn : {2, 8, 60}) {
    // Each row with a site of slack in front, so that x - 1 stays inside.
    const std::vector<std::uint8_t> above = RandomCodes(random, kSites + 1, emptyOneIn);
    const std::vector<std::uint8_t> line = RandomCodes(random, kSites + 1, emptyOneIn);
    const std::vector<std::uint8_t> below = RandomCodes(random, kSites + 1, emptyOneIn);
    const std::vector<std::uint8_t> now = RandomCodes(random, kSites + 1, emptyOneIn);
    std::vector<std::uint8_t> marks(kSites + 1 + kRowSlack, 0xEE);
    MarkSites(above.data(), line.data(), below.data(), now.data(), marks.data(), 1, kSites - 1);
    for (std::size_t x = 1; x < kSites - 1; ++x) {
      bool occupiedNeighbour = false;
      for (const auto* row : {&above, &line, &below}) {
        for (std::size_t dx = x - 1; dx <= x + 1; ++dx) {
          if (row == &line && dx == x) continue;
          occupiedNeighbour = occupiedNeighbour || (*row)[dx] != 0;
        }
      }
      EXPECT_EQ(marks[x], occupiedNeighbour && now[x] == 0 ? 1 : 0) << x;
    }
  }
}

TEST(SegregationPass, DecidesEverySiteByTheMajorityAndFindsTheFirstChange) {
  std::mt19937 random(13);
  for (const int emptyOneIn : {1, 3, 20}) {
    const std::vector<std::uint8_t> above = RandomCodes(random, kSites + 1, emptyOneIn);
    const std::vector<std::uint8_t> line = RandomCodes(random, kSites + 1, emptyOneIn);
    const std::vector<std::uint8_t> below = RandomCodes(random, kSites + 1, emptyOneIn);
    std::vector<std::uint8_t> sums(kSites + 1 + kRowSlack, 0);
    std::vector<std::uint8_t> next(kSites + 1 + kRowSlack, 0);
    DecideSites(above.data(), line.data(), below.data(), sums.data(), next.data(), 1, kSites - 1);
    for (std::size_t x = 1; x < kSites - 1; ++x) {
      int ones = 0;
      int twos = 0;
      for (const auto* row : {&above, &line, &below}) {
        for (std::size_t dx = x - 1; dx <= x + 1; ++dx) {
          if (row == &line && dx == x) continue;
          ones += (*row)[dx] == CodeOf(1) ? 1 : 0;
          twos += (*row)[dx] == CodeOf(2) ? 1 : 0;
        }
      }
      EXPECT_EQ(sums[x], ones + 16 * twos) << x;
      const std::uint8_t expected = line[x] == 0 ? 0 : twos > 4 ? CodeOf(2) : ones > 4 ? CodeOf(1) : line[x];
      EXPECT_EQ(next[x], expected) << x;
    }
    // The change search: the first x in [from, end) where the rows differ.
    for (std::size_t from = 0; from < kSites; from += 7) {
      std::size_t first = kSites - 1;
      for (std::size_t x = from; x < kSites - 1; ++x) {
        if (next[x] != line[x]) {
          first = x;
          break;
        }
      }
      EXPECT_EQ(ChangedFrom(next.data(), line.data(), from, kSites - 1), first) << from;
    }
  }
}

TEST(GrowthPass, TriesEveryCandidateInScanOrderAsThePlainRuleDoes) {
  ProbabilityTable table;
  const Extended pInit = Extended::FromInteger(60) / Extended::FromInteger(100);
  table.SetInitial(pInit);
  std::vector<ProbabilityTable::Index> indices;
  for (const int percent : {0, 30, 60, 100}) {
    indices.push_back(*table.Add(Extended::FromInteger(percent) / Extended::FromInteger(100)));
  }
  const Extended pState = Extended::FromInteger(45) / Extended::FromInteger(100);
  std::uint64_t firstAbove = 0;
  while (!(Extended::FromFraction32(static_cast<std::uint32_t>(firstAbove)) > pState)) firstAbove += 1U << 20;
  while (firstAbove > 0 && Extended::FromFraction32(static_cast<std::uint32_t>(firstAbove - 1)) > pState) --firstAbove;

  std::mt19937 random(17);
  for (int trial = 0; trial < 20; ++trial) {
    std::vector<std::uint8_t> codes(64, 0);
    std::vector<std::uint8_t> probabilities(64);
    std::vector<std::int32_t> stamps(64);
    std::vector<std::int32_t> ages(64);
    for (std::size_t x = 0; x < 64; ++x) {
      probabilities[x] = indices[random() % indices.size()];
      stamps[x] = static_cast<std::int32_t>(random() % 100);
      ages[x] = static_cast<std::int32_t>(random() % 5);
    }
    const std::uint64_t candidates = (std::uint64_t{random()} << 32U) | random();
    const std::uint64_t near = (std::uint64_t{random()} << 32U) | random();
    const std::uint32_t seedBefore = random();
    const auto plainProbabilities = probabilities;
    const auto plainStamps = stamps;
    const auto plainAges = ages;

    std::uint32_t seed = seedBefore;
    const RowFields row{
        &table.AllFields(), codes.data(), probabilities.data(), stamps.data(), ages.data(), firstAbove, 77};
    const std::int32_t born = TryCandidates(candidates, near, row, seed);

    // The rule as a loop: a draw below the site's probability grows the
    // site, whose state comes from a second draw; a failure squares the
    // probability and stamps the site when it held pInit.
    std::uint32_t plainSeed = seedBefore;
    std::int32_t plainBorn = 0;
    for (std::size_t x = 0; x < 64; ++x) {
      if (((candidates >> x) & 1U) == 0) {
        EXPECT_EQ(codes[x], 0) << x;
        EXPECT_EQ(probabilities[x], plainProbabilities[x]) << x;
        continue;
      }
      const std::uint32_t draw = RandomGenerator::After(plainSeed);
      const ProbabilityTable::Index index = plainProbabilities[x];
      if (Extended::FromFraction32(draw) < table.Value(index)) {
        const std::uint32_t second = RandomGenerator::After(draw);
        const bool atMostPState = !(Extended::FromFraction32(second) > pState);
        const bool isNear = ((near >> x) & 1U) != 0;
        EXPECT_EQ(codes[x], CodeOf(isNear == atMostPState ? 1 : 2)) << x;
        EXPECT_EQ(probabilities[x], index) << x;
        EXPECT_EQ(stamps[x], 77) << x;
        EXPECT_EQ(ages[x], 0) << x;
        plainSeed = second;
        ++plainBorn;
      } else {
        EXPECT_EQ(codes[x], 0) << x;
        EXPECT_EQ(probabilities[x], table.At(index).square) << x;
        EXPECT_EQ(stamps[x], table.Value(index) == pInit ? 77 : plainStamps[x]) << x;
        EXPECT_EQ(ages[x], plainAges[x]) << x;
        plainSeed = draw;
      }
    }
    EXPECT_EQ(born, plainBorn);
    EXPECT_EQ(seed, plainSeed);
  }
}

}  // namespace
}  // namespace vellamir
