// The measures of form: on small lattices drawn by hand, where the answer
// is plain to see, and on random lattices against the plain loops; the
// table's names, choices and values.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/measures/lattice_form.h"
#include "core/measures/measure_table.h"
#include "core/model/site_codes.h"
#include "core/model/site_store.h"
#include "plain_form.h"

namespace vellamir {
namespace {

constexpr unsigned kAllParts = kNeighbourPairs | kDomains | kRadii;

// A lattice drawn as rows of '.', '1' and '2'.
struct Drawn {
  LatticeSize size;
  std::vector<int> states;
};

Drawn Draw(const std::vector<std::string>& rows) {
  Drawn drawn{{static_cast<std::int32_t>(rows.front().size()), static_cast<std::int32_t>(rows.size())}, {}};
  for (const std::string& row : rows) {
    for (const char c : row) drawn.states.push_back(c == '.' ? 0 : c - '0');
  }
  return drawn;
}

SiteStore StoreOf(const Drawn& drawn) {
  SiteStore store;
  store.Create(drawn.size, false);
  for (std::int32_t y = 0; y < drawn.size.rows; ++y) {
    for (std::int32_t x = 0; x < drawn.size.cols; ++x) {
      const int state = drawn.states[static_cast<std::size_t>(y * drawn.size.cols + x)];
      if (state != 0) store.PlaceCode(x, y, CodeOf(state));
    }
  }
  return store;
}

FormCounts CountDrawn(const Drawn& drawn) {
  return CountForm(StoreOf(drawn), CentreOf(drawn.size.cols), CentreOf(drawn.size.rows), kAllParts);
}

TEST(Measures, OnLatticesDrawnByHand) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::uint64_t frontier, like, unlike, domains1, domains2, largest1, largest2;
  };
  const Case cases[] = {
      {"empty", {".....", ".....", "....."}, 0, 0, 0, 0, 0, 0, 0},
      // Each site's right and lower neighbours differ, its diagonals match;
      // each state is one group through the corners.
      {"checkerboard", {"1212", "2121", "1212", "2121"}, 0, 32, 32, 1, 1, 8, 8},
      // A row round the torus: one group, five pairs along it (one round
      // the ends), and the rows above and below all frontier.
      {"row round the torus", {".....", "11111", ".....", "....."}, 10, 5, 0, 1, 0, 5, 0},
      {"column round the torus", {"2...", "2...", "2...", "2...", "2...", "2..."}, 12, 6, 0, 0, 1, 0, 6},
      // Like sites meeting only at a corner are one group; unlike ones two.
      {"like corner", {".....", ".1...", "..1..", ".....", "....."}, 12, 1, 0, 1, 0, 2, 0},
      {"unlike corner", {".....", ".1...", "..2..", ".....", "....."}, 12, 0, 1, 1, 1, 1, 1},
      // Groups that meet round the edges: the corners of the lattice are
      // neighbours of each other.
      {"corners round the torus", {"1...1", ".....", ".....", "1...1"}, 12, 6, 0, 1, 0, 4, 0},
      // One column: the right neighbour is the site itself and counts as a
      // like pair; rows 0 and 2 meet round the torus.
      {"one column", {"1", ".", "2"}, 1, 2, 3, 1, 1, 1, 1},
      // Two columns, every site state 1: each site's four offsets land on
      // occupied like sites (some on the same one twice).
      {"two by two", {"11", "11"}, 0, 16, 0, 1, 0, 4, 0},
      // One row: the lower neighbours are the row's own sites, the site
      // itself among them.
      {"one row", {"1.2.11"}, 2, 10, 0, 1, 1, 3, 1},
  };
  for (const Case& c : cases) {
    const Drawn drawn = Draw(c.rows);
    const FormCounts counts = CountDrawn(drawn);
    EXPECT_EQ(counts.frontier, c.frontier) << c.what;
    EXPECT_EQ(counts.likePairs, c.like) << c.what;
    EXPECT_EQ(counts.unlikePairs, c.unlike) << c.what;
    EXPECT_EQ(counts.domains[0], c.domains1) << c.what;
    EXPECT_EQ(counts.domains[1], c.domains2) << c.what;
    EXPECT_EQ(counts.largest[0], c.largest1) << c.what;
    EXPECT_EQ(counts.largest[1], c.largest2) << c.what;
    EXPECT_EQ(counts,
              testing::PlainForm(drawn.size, drawn.states, CentreOf(drawn.size.cols), CentreOf(drawn.size.rows)))
        << c.what;
  }
}

TEST(Measures, RadiiTakeTheShorterWayRoundFromTheCentreCell) {
  // 5 x 5: the centre cell is (2, 2); (0, 0) and (4, 4) are both 2 + 2
  // away, the latter the short way round.
  const Drawn drawn = Draw({"1....", ".....", "..1..", ".....", "....1"});
  const FormCounts counts = CountDrawn(drawn);
  EXPECT_EQ(counts.occupied, 3U);
  EXPECT_EQ(counts.radiusSum, 16U);
  EXPECT_EQ(counts.maxRadius2, 8U);
  MeasureSet radius;
  AddMeasures("radius2,max_radius2", radius);
  const std::vector<MeasureValue> values = MeasureValues(radius, counts);
  EXPECT_EQ(values[0].AsDouble(), 16.0 / 3.0);
  EXPECT_EQ(values[1], MeasureValue::Integer(8));
}

TEST(Measures, OnRandomLatticesAsThePlainLoops) {
  std::mt19937 random(31);
  const LatticeSize sizes[] = {{1, 1}, {1, 7}, {7, 1}, {2, 5}, {3, 3}, {17, 9}, {64, 3}, {65, 12}};
  for (const LatticeSize size : sizes) {
    for (const unsigned emptyOneIn : {1U, 2U, 4U}) {
      Drawn drawn{size, {}};
      for (std::int32_t i = 0; i < size.cols * size.rows; ++i) {
        drawn.states.push_back(random() % (emptyOneIn + 1) == 0 ? 0 : static_cast<int>(random() % 2 + 1));
      }
      const std::int32_t cx = static_cast<std::int32_t>(random() % static_cast<unsigned>(size.cols));
      const std::int32_t cy = static_cast<std::int32_t>(random() % static_cast<unsigned>(size.rows));
      EXPECT_EQ(CountForm(StoreOf(drawn), cx, cy, kAllParts), testing::PlainForm(size, drawn.states, cx, cy))
          << size.cols << "x" << size.rows << " 1/" << emptyOneIn;
    }
  }
}

TEST(MeasureTable, ChoosesByNameOrAllAndKeepsTheTableOrder) {
  MeasureSet set;
  EXPECT_EQ(AddMeasures("like_share,births", set), std::nullopt);
  EXPECT_EQ(AddMeasures("births", set), std::nullopt);  // twice is once
  EXPECT_EQ(set.Names(), "births,like_share");
  EXPECT_EQ(set.Parts(), unsigned{kNeighbourPairs});
  EXPECT_EQ(AddMeasures("frontier,area", set), "area");
  MeasureSet all;
  EXPECT_EQ(AddMeasures("all", all), std::nullopt);
  EXPECT_EQ(all.Size(), Measures().size());
  EXPECT_EQ(all.Parts(), kAllParts);

  // A ratio is the quotient rounded once; 0 when there is nothing to divide.
  FormCounts counts;
  counts.likePairs = 1;
  counts.unlikePairs = 2;
  MeasureSet share;
  AddMeasures("like_share,radius2", share);
  const std::vector<MeasureValue> values = MeasureValues(share, counts);
  EXPECT_EQ(values[0].AsDouble(), 1.0 / 3.0);
  EXPECT_EQ(values[1].AsDouble(), 0.0);
}

}  // namespace
}  // namespace vellamir
