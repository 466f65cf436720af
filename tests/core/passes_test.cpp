// Each pass against the rule written as a plain loop: the kernels on random
// rows (ageing, marking, growth and segregation's decision and change
// search), and the row-level passes over a site store, with the rows they
// skip and the edges they wrap. (The passes together are held to the plain
// reference model by the differential test.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "core/model/passes/ageing.h"
#include "core/model/passes/growth.h"
#include "core/model/passes/marking.h"
#include "core/model/passes/segregation.h"
#include "core/model/site_store.h"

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

// A store of random codes, each site occupied one time in `occupiedOneIn`,
// within columns [first, last] of every row (the whole row when last is
// past it).
SiteStore RandomStore(std::mt19937& random, LatticeSize size, int occupiedOneIn, std::int32_t first, std::int32_t last,
                      bool keepCounts) {
  SiteStore store;
  store.Create(size, keepCounts);
  for (std::int32_t y = 0; y < size.rows; ++y) {
    for (std::int32_t x = std::max(first, 0); x <= std::min(last, size.cols - 1); ++x) {
      if (random() % static_cast<unsigned>(occupiedOneIn) != 0) continue;
      store.PlaceCode(x, y, random() % 2 == 0 ? CodeOf(1) : CodeOf(2));
    }
  }
  return store;
}

// The eight neighbours' code sum of (x, y) on the torus, each offset
// counted even where it lands on the same site twice.
int PlainNeighbourSum(const std::vector<std::uint8_t>& codes, LatticeSize size, std::int32_t x, std::int32_t y) {
  int sum = 0;
  for (std::int32_t dy = -1; dy <= 1; ++dy) {
    for (std::int32_t dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      const std::int32_t nx = (x + dx + size.cols) % size.cols;
      const std::int32_t ny = (y + dy + size.rows) % size.rows;
      sum += codes[static_cast<std::size_t>(ny * size.cols + nx)];
    }
  }
  return sum;
}

TEST(SegregationPass, OverTheStoreIsTheInPlaceScanOrderRule) {
  // Narrow lattices (the site-by-site path), rows with the colony away
  // from the ends (the columns path) and rows reaching round them.
  struct Case {
    LatticeSize size;
    std::int32_t first;
    std::int32_t last;
  };
  const Case cases[] = {{{1, 1}, 0, 9},     {{2, 5}, 0, 9},     {{5, 2}, 0, 9},   {{3, 3}, 0, 9},  {{7, 4}, 0, 99},
                        {{101, 6}, 30, 70}, {{150, 9}, 1, 148}, {{70, 9}, 0, 99}, {{64, 5}, 0, 63}};
  std::mt19937 random(19);
  for (const Case& c : cases) {
    for (const bool keepCounts : {false, true}) {
      for (const int occupiedOneIn : {1, 2, 5}) {
        SiteStore store = RandomStore(random, c.size, occupiedOneIn, c.first, c.last, keepCounts);
        std::vector<std::uint8_t> plain(store.codes.begin(), store.codes.end());
        std::vector<std::uint8_t> plainCounts(plain.size(), 0);
        for (std::int32_t y = 0; y < c.size.rows; ++y) {
          for (std::int32_t x = 0; x < c.size.cols; ++x) {
            const auto i = static_cast<std::size_t>(y * c.size.cols + x);
            const auto sum = static_cast<std::uint8_t>(PlainNeighbourSum(plain, c.size, x, y));
            plainCounts[i] = sum;
            plain[i] = Majority(plain[i], sum);
          }
        }
        SegregationRow row;
        row.Allocate(store.Cols());
        Segregate(store, row, keepCounts);
        const std::string where = std::to_string(c.size.cols) + "x" + std::to_string(c.size.rows) +
                                  (keepCounts ? " keeping counts" : "") + " 1/" + std::to_string(occupiedOneIn);
        EXPECT_EQ(std::vector<std::uint8_t>(store.codes.begin(), store.codes.end()), plain) << where;
        if (keepCounts) {
          EXPECT_EQ(store.neighbourCounts, plainCounts) << where;
        }
      }
    }
  }
}

TEST(MarkingPass, MarkRowWrapsRoundTheEndsOfAWholeRow) {
  std::mt19937 random(23);
  for (const std::size_t cols : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{17}, kSites}) {
    const std::vector<std::uint8_t> above = RandomCodes(random, cols, 6);
    const std::vector<std::uint8_t> line = RandomCodes(random, cols, 6);
    const std::vector<std::uint8_t> below = RandomCodes(random, cols, 6);
    const std::vector<std::uint8_t> now = RandomCodes(random, cols, 6);
    CandidateRow row;
    row.Allocate(cols);
    MarkRow(above.data(), line.data(), below.data(), now.data(), cols, Columns{0, static_cast<std::int32_t>(cols) - 1},
            row);
    for (std::size_t x = 0; x < cols; ++x) {
      bool occupiedNeighbour = false;
      for (const std::size_t dx : {cols - 1, std::size_t{0}, std::size_t{1}}) {
        const std::size_t nx = (x + dx) % cols;
        occupiedNeighbour = occupiedNeighbour || above[nx] != 0 || below[nx] != 0 || (dx != 0 && line[nx] != 0);
      }
      EXPECT_EQ(row.marks[x], occupiedNeighbour && now[x] == 0 ? 1 : 0) << cols << " sites, x " << x;
    }
  }
}

TEST(AgeingPass, OverTheStoreSkipsOnlyRowsThePlainRuleWouldLeaveAsTheyAre) {
  // Rows untouched since the set-up (common values), rows of cells with
  // random stamps, and rows ageing keeps emptying, over many steps with a
  // death age that drops and rises again: every site's age, code and
  // probability as the plain rule gives them, step by step.
  const LatticeSize size{40, 12};
  std::mt19937 random(29);
  SiteStore store = RandomStore(random, size, 3, 0, 99, false);
  for (std::size_t y = 0; y < store.Rows(); ++y) {
    if (y % 3 == 0) continue;  // left untouched: every site empty, stamped 0
    store.rowTouched[y] = 1;
    for (std::size_t x = 0; x < store.Cols(); ++x) {
      store.timeStamps[y * store.Cols() + x] = static_cast<std::int32_t>(random() % (y % 2 == 0 ? 3U : 20U));
      store.probabilities[y * store.Cols() + x] = static_cast<std::uint8_t>(random() % 4 + 1);
    }
  }
  for (std::size_t y = 0; y < store.Rows(); y += 3) {
    for (std::size_t x = 0; x < store.Cols(); ++x)
      store.PlaceCode(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), 0);
  }
  std::vector<std::uint8_t> codes(store.codes.begin(), store.codes.end());
  std::vector<std::uint8_t> probabilities(store.probabilities.begin(), store.probabilities.end());
  std::vector<std::int32_t> ages(codes.size(), 0);
  const std::uint8_t reset = 7;
  // (From step 8 the death age equals the step for a while: rows emptied
  // at step 4 are then just old enough to live again.)
  const std::int32_t deaths[] = {25, 25, 12, 12, 2, 2, 2, 2, 8, 9, 10, 11, 5, 5, 5, 5};
  std::int64_t stepsRun = 0;
  for (std::int32_t now = 0; now < 16; ++now) {
    const std::int32_t death = deaths[now];
    const AgeingStep step{now, death, reset, ++stepsRun};
    for (std::size_t y = 0; y < store.Rows(); ++y) AgeRow(store, y, step);
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const std::int32_t age = now - store.timeStamps[i];
      const bool dies = age > death;
      ages[i] = dies ? 0 : age;
      codes[i] = dies ? 0 : codes[i];
      probabilities[i] = dies ? reset : probabilities[i];
      ASSERT_EQ(store.AgeOf(i), ages[i]) << "step " << now << ", site " << i;
      ASSERT_EQ(store.codes[i], codes[i]) << "step " << now << ", site " << i;
      ASSERT_EQ(store.ProbabilityIndexOf(i), probabilities[i]) << "step " << now << ", site " << i;
    }
  }
}

}  // namespace
}  // namespace vellamir
