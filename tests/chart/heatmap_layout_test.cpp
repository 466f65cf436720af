/*
 * Builds small grids of known values and checks the layout made from them: one band per cell, its
 * colour taken from where the value lies between the lowest and the highest, and the texts around
 * and inside the cells. Grid supplies the data, and HasText looks for a text wherever it was
 * placed.
 */
#include "chart/heatmap_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace vellamir::chart {
namespace {

// Two rows of `columns` cells, with the values 1, 2, 3 and so on stored row by row. There must be
// one value per pair of row and column.
HeatmapData Grid(std::size_t columns) {
  HeatmapData data;
  data.quantity = "total";
  data.step = 9;
  data.rowInput = "probab";
  data.rowValues = {"20", "40"};
  data.columnInput = "statprob";
  for (std::size_t c = 0; c < columns; ++c) data.columnValues.push_back(std::to_string(c));
  for (std::size_t i = 0; i < 2 * columns; ++i) data.values.push_back(1.0 + static_cast<double>(i));
  return data;
}

bool HasText(const PlotLayout& layout, const std::string& text) {
  return std::any_of(layout.texts.begin(), layout.texts.end(), [&](const PlacedText& t) { return t.text == text; });
}

TEST(HeatmapLayout, ACellPerPairColouredByItsValueWrittenWhereItFits) {
  const PlotLayout layout = LayoutHeatmap(Grid(3));
  ASSERT_EQ(layout.bands.size(), 6U);
  // Row by row, the first input down the side: values 1 .. 6 over 0 .. 1.
  EXPECT_EQ(layout.bands[0].color, HeatColor(0.0));
  // The third value of 1 .. 6 is 3, and (3 - 1) / (6 - 1) = 0.4.
  EXPECT_EQ(layout.bands[2].color, HeatColor(0.4));
  EXPECT_EQ(layout.bands[5].color, HeatColor(1.0));
  EXPECT_LT(layout.bands[0].points[0].y, layout.bands[3].points[0].y);
  EXPECT_LT(layout.bands[0].points[0].x, layout.bands[1].points[0].x);
  for (const PlotBand& band : layout.bands) {
    for (const PixelPoint& p : band.points) {
      // Left and top are exclusive, right and bottom inclusive, so a cell never covers the area's
      // left or top edge.
      EXPECT_GT(p.x, layout.area.left);
      EXPECT_LE(p.x, layout.area.right);
      EXPECT_GT(p.y, layout.area.top);
      EXPECT_LE(p.y, layout.area.bottom);
    }
  }
  for (const char* text : {"Mean total at step 9", "probab", "statprob", "20", "40", "1.00", "6.00"}) {
    EXPECT_TRUE(HasText(layout, text)) << text;
  }
  // The dark end's value in white, the light end's in black.
  const auto colourOf = [&](const std::string& text) {
    return std::find_if(layout.texts.begin(), layout.texts.end(), [&](const PlacedText& t) { return t.text == text; })
        ->color;
  };
  EXPECT_EQ(colourOf("1.00"), clWhite);
  EXPECT_EQ(colourOf("6.00"), clBlack);
  // Forty columns are too narrow for the values; the grid is still whole.
  const PlotLayout narrow = LayoutHeatmap(Grid(40));
  EXPECT_EQ(narrow.bands.size(), 80U);
  EXPECT_FALSE(HasText(narrow, "1.00"));
}

TEST(HeatmapLayout, TheColourScaleGetsLighterAllTheWayAndEqualValuesTakeItsMiddle) {
  // The usual luma weights in thousandths, with red in the lowest byte; integers keep the
  // comparison exact.
  const auto lightness = [](Color c) { return 299 * (c & 0xFF) + 587 * ((c >> 8) & 0xFF) + 114 * ((c >> 16) & 0xFF); };
  for (int i = 0; i < 64; ++i) {
    EXPECT_LT(lightness(HeatColor(i / 64.0)), lightness(HeatColor((i + 1) / 64.0))) << i;
  }
  HeatmapData same = Grid(2);
  // Lowest and highest are both 7, so the position between them would be 0 / 0; the middle colour
  // is expected instead.
  same.values.assign(4, 7.0);
  const PlotLayout layout = LayoutHeatmap(same);
  for (const PlotBand& band : layout.bands) EXPECT_EQ(band.color, HeatColor(0.5));
  EXPECT_TRUE(HasText(layout, "7.00"));
}

}  // namespace
}  // namespace vellamir::chart
