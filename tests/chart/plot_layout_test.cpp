/*
 * Checks the plot of means over steps, from the choice of steps to the finished layout. Settings
 * makes series with simple known means and deviations, LayoutPlot turns them into lines, bands,
 * ticks and texts, and the cases look at their number, colour, place and wording. The limits are
 * covered too: more settings than the legend can hold, and no runs at all.
 */
#include "chart/plot_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vellamir::chart {
namespace {

// `most` is the upper limit on how many steps may be returned; fewer come back when there are
// fewer steps.
struct SampleCase {
  std::uint64_t steps;
  std::size_t most;
  std::vector<std::uint64_t> expected;
};

// Steps count from 1. With 11 steps and room for 3 the gap is (11 - 1) / 2 = 5, giving 1, 6, 11.
// With room for only one, the last step wins over the first.
TEST(PlotLayout, SampleStepsSpreadEvenlyAndKeepTheEnds) {
  const SampleCase cases[] = {
      {0, 10, {}},         {3, 10, {1, 2, 3}},     {10, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {11, 3, {1, 6, 11}}, {10, 4, {1, 4, 7, 10}}, {1'000'000, 2, {1, 1'000'000}},
      {7, 1, {7}},
  };
  for (const SampleCase& c : cases) {
    EXPECT_EQ(SampleSteps(c.steps, c.most), c.expected) << c.steps << " in " << c.most;
  }
  const std::vector<std::uint64_t> many = SampleSteps(999'999, 512);
  ASSERT_EQ(many.size(), 512U);
  EXPECT_TRUE(std::is_sorted(many.begin(), many.end()));
  // Sorted and without equal neighbours means strictly increasing, so no step is sampled twice.
  EXPECT_EQ(std::adjacent_find(many.begin(), many.end()), many.end());
}

// Every count of a setting gets the same four points, one for each step in `at`. Only the second
// mean depends on the setting: 0 for the first, 10 for the next, and so on.
PlotData Settings(std::size_t count) {
  PlotData data;
  data.steps = 4;
  data.at = {1, 2, 3, 4};
  for (std::size_t s = 0; s < count; ++s) {
    PlotSeries series;
    series.name = "setting " + std::to_string(s);
    for (std::size_t c = 0; c < kPlotCounts; ++c) {
      series.mean[c] = {0.0, 10.0 * static_cast<double>(s), 20.0, 30.0};
      series.deviation[c] = {0.0, 1.0, 2.0, 3.0};
    }
    data.series.push_back(series);
  }
  return data;
}

bool HasText(const PlotLayout& layout, const std::string& text) {
  return std::any_of(layout.texts.begin(), layout.texts.end(), [&](const PlacedText& t) { return t.text == text; });
}

TEST(PlotLayout, EveryShownCountOfEverySettingHasALineAndABandInside) {
  PlotData data = Settings(2);
  data.shown = {true, false, true};
  const PlotLayout layout = LayoutPlot(data);
  // Two settings times two shown counts. Lines are grouped by setting, so index 1 is the third
  // count of the first setting and index 2 opens the second setting.
  ASSERT_EQ(layout.lines.size(), 4U);
  ASSERT_EQ(layout.bands.size(), 4U);
  EXPECT_EQ(layout.lines[0].color, SettingColor(0));
  EXPECT_EQ(layout.lines[2].color, SettingColor(1));
  EXPECT_EQ(layout.lines[1].dashes, CountDashes(2));
  for (const PlotLine& line : layout.lines) {
    ASSERT_EQ(line.points.size(), 4U);
    for (const PixelPoint& p : line.points) {
      EXPECT_GE(p.x, layout.area.left);
      EXPECT_LE(p.x, layout.area.right);
      EXPECT_GE(p.y, layout.area.top);
      EXPECT_LE(p.y, layout.area.bottom);
    }
  }
  // The band is the mean plus the deviation forwards, minus it backwards.
  EXPECT_EQ(layout.bands[0].points.size(), 8U);
  EXPECT_TRUE(HasText(layout, "total"));
  EXPECT_FALSE(HasText(layout, "state 2"));
  EXPECT_TRUE(HasText(layout, "setting 1"));
  // The y scale reaches the highest mean plus its deviation (33), up to a label.
  EXPECT_TRUE(HasText(layout, "40"));
  // The scale must also stop there: one label further would waste height.
  EXPECT_FALSE(HasText(layout, "50"));
}

TEST(PlotLayout, AMeasureIsNamedOnTheAxisTheCaptionAndTheLegend) {
  PlotData data = Settings(3);
  data.shown = {true, false, false};
  // A named measure takes the place of both "cells" and "total"; without one, the caption falls
  // back to "cells".
  data.measure = "like_share";
  const PlotLayout layout = LayoutPlot(data);
  EXPECT_EQ(layout.lines.size(), 3U);
  EXPECT_TRUE(HasText(layout, "like_share"));
  EXPECT_TRUE(HasText(layout, "Mean like_share per step, band: one standard deviation"));
  EXPECT_FALSE(HasText(layout, "cells"));
  EXPECT_FALSE(HasText(layout, "total"));
  EXPECT_TRUE(HasText(LayoutPlot(Settings(1)), "Mean cells per step, band: one standard deviation"));
}

TEST(PlotLayout, ALegendTooLongForThePlotSaysHowManyMoreSettingsThereAre) {
  // Eight settings still fit, so the last of them is named in full.
  EXPECT_TRUE(HasText(LayoutPlot(Settings(8)), "setting 7"));
  const PlotLayout crowded = LayoutPlot(Settings(40));
  EXPECT_FALSE(HasText(crowded, "setting 39"));
  const auto more = std::find_if(crowded.texts.begin(), crowded.texts.end(),
                                 [](const PlacedText& t) { return t.text.find("more settings") != std::string::npos; });
  ASSERT_NE(more, crowded.texts.end());
  // The closing note needs room of its own and must stay above the bottom of the area.
  EXPECT_LT(more->anchor.y, crowded.area.bottom);
}

// With no series there is no highest value to scale to, yet the axes still need a range with some
// width: labels 0 and 10 must appear.
TEST(PlotLayout, NoRunsStillHaveScales) {
  PlotData empty;
  empty.steps = 0;
  const PlotLayout layout = LayoutPlot(empty);
  EXPECT_TRUE(layout.lines.empty());
  EXPECT_FALSE(layout.ticks.empty());
  EXPECT_TRUE(HasText(layout, "0"));
  EXPECT_TRUE(HasText(layout, "10"));
}

}  // namespace
}  // namespace vellamir::chart
