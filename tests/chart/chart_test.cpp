/*
 * Checks the chart's geometry as plain numbers: which ticks a range gets, which pixel a value
 * falls on, what the element list records, and where the parts of a frame land. The cases share
 * their figures. The ranges 0 .. 300 and 0 .. 10301 are first split into ticks, then mapped to
 * pixels 50 .. 349 across and 280 .. 20 up, and the layout cases expect that same area for a chart
 * of 369 x 320. A change to the rounding or the margins can therefore fail several cases together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chart/chart_elements.h"
#include "chart/chart_layout.h"
#include "chart/chart_scale.h"

namespace vellamir::chart {
namespace {

// A tick with an empty label is a short one, so this keeps the text of the long ticks, in their
// order.
std::vector<std::string> Labels(const std::vector<Tick>& ticks) {
  std::vector<std::string> labels;
  for (const Tick& tick : ticks) {
    if (!tick.label.empty()) labels.push_back(tick.label);
  }
  return labels;
}

// The complement of Labels: the two together account for every tick of a range.
std::vector<double> ShortTicks(const std::vector<Tick>& ticks) {
  std::vector<double> values;
  for (const Tick& tick : ticks) {
    if (tick.label.empty()) values.push_back(tick.value);
  }
  return values;
}

// Each hundred holds four short ticks (20, 40, 60, 80), and three hundreds make 12. A multiple of
// 100 has a label instead, so it must not be counted here.
TEST(ChartTicks, StepAxisIsLabelledEveryHundredWithShortTicksEveryTwenty) {
  const auto ticks = TicksFor({0.0, 300.0});
  EXPECT_EQ(Labels(ticks), (std::vector<std::string>{"0", "100", "200", "300"}));
  const auto shorts = ShortTicks(ticks);
  ASSERT_EQ(shorts.size(), 12U);
  EXPECT_EQ(shorts.front(), 20.0);
  EXPECT_EQ(shorts[3], 80.0);
  EXPECT_EQ(shorts.back(), 280.0);
}

TEST(ChartTicks, CountAxisIsLabelledEveryTwoThousandWithShortTicksEveryFiveHundred) {
  const auto ticks = TicksFor({0.0, 10301.0});
  // Labels stay on round multiples: the range runs on to 10301, but the last label is 10000.
  EXPECT_EQ(Labels(ticks), (std::vector<std::string>{"0", "2000", "4000", "6000", "8000", "10000"}));
  const auto shorts = ShortTicks(ticks);
  ASSERT_EQ(shorts.size(), 15U);  // 500 .. 9500 between labels; nothing past 10000 up to 10301
  EXPECT_EQ(shorts.front(), 500.0);
  EXPECT_EQ(shorts.back(), 9500.0);
}

TEST(ChartTicks, UnitRangeAndEmptyRanges) {
  EXPECT_EQ(Labels(TicksFor({0.0, 1.0})), (std::vector<std::string>{"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}));
  // A range without width, or with its ends reversed, yields no ticks at all, not even a label at
  // its start.
  EXPECT_TRUE(TicksFor({5.0, 5.0}).empty());
  EXPECT_TRUE(TicksFor({5.0, 1.0}).empty());
}

// `from` may be the larger pixel: rows count downwards, so the vertical cases run from 280 to 20.
struct MappingCase {
  ChartScale scale;
  double value;
  int from;
  int to;
  int pixel;
};

class ChartMapping : public ::testing::TestWithParam<MappingCase> {};

// A half goes to the even neighbour. 199.5 to 200 and 1.5 to 2 would also pass with halves rounded
// up; only 0.5 to 0 tells the two rules apart.
TEST_P(ChartMapping, RoundsHalfToEven) {
  const MappingCase& c = GetParam();
  EXPECT_EQ(MapToPixel(c.scale, c.value, c.from, c.to), c.pixel);
}

// Counts 19 and 20 lie on either side of a rounding edge: 260 pixels over 10301 cells put 19 at
// 279.52, so row 280, and 20 at 279.495, so row 279.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChartMapping,
    ::testing::Values(MappingCase{{0, 300}, 0, 50, 349, 50}, MappingCase{{0, 300}, 300, 50, 349, 349},
                      MappingCase{{0, 300}, 299, 50, 349, 348}, MappingCase{{0, 300}, 150, 50, 349, 200},  // 199.5
                      MappingCase{{0, 10301}, 0, 280, 20, 280}, MappingCase{{0, 10301}, 19, 280, 20, 280},
                      MappingCase{{0, 10301}, 20, 280, 20, 279}, MappingCase{{0, 10301}, 10201, 280, 20, 23},
                      MappingCase{{0, 10301}, 10301, 280, 20, 20}, MappingCase{{0, 2}, 1, 0, 3, 2},  // 1.5
                      MappingCase{{0, 4}, 1, 0, 2, 0},                                               // 0.5
                      MappingCase{{0, 4}, 3, 0, 2, 2}));                                             // 1.5

TEST(ChartElements, RecordPenStateWhenAddedAndStopAtOneThousand) {
  ChartElements elements;
  elements.MoveTo(0, 0);
  elements.SetDataColor(0x0000FF);
  elements.Line(0, 0, 1, 5);
  elements.SetDataColor(0xFF0000);
  // A refused layer must leave the active one unchanged, here layer 1.
  EXPECT_FALSE(elements.SelectLayer(3));
  EXPECT_EQ(elements.ActiveLayer(), 1);
  EXPECT_TRUE(elements.SelectLayer(2));
  elements.Line(1, 5, 2, 7);
  ASSERT_EQ(elements.Count(), 3U);
  EXPECT_EQ(elements[0].kind, ChartElement::Kind::MoveTo);
  // Colour and layer are copied into the element: this line keeps its own although the pen changed
  // after it.
  EXPECT_EQ(elements[1].color, 0x0000FF);
  EXPECT_EQ(elements[1].layer, 1);
  EXPECT_EQ(elements[2].color, 0xFF0000);
  EXPECT_EQ(elements[2].layer, 2);

  while (elements.Count() < ChartElements::kMaxElements) elements.Line(0, 0, 1, 1);
  // A full list refuses lines and moves alike, and the failed calls add nothing to the count.
  EXPECT_THROW(elements.Line(0, 0, 1, 1), ChartFullError);
  EXPECT_THROW(elements.MoveTo(0, 0), ChartFullError);
  EXPECT_EQ(elements.Count(), 1000U);
  elements.Clear();
  EXPECT_EQ(elements.Count(), 0U);
  EXPECT_EQ(elements.DataColor(), 0xFF0000);  // clearing keeps the pen
  EXPECT_EQ(elements.ActiveLayer(), 2);
}

// The population chart of the form: 369 x 320 pixels, 0 .. 300 steps across
// and 0 .. 10301 cells up.
TEST(ChartLayout, PlacesAreaCaptionTicksAndLabels) {
  ChartScale x{0.0, 300.0};
  ChartScale y{0.0, 10301.0};
  const ChartFrame frame = LayoutFrame(369, 320, x, y, "cells");
  EXPECT_EQ(frame.area.left, 50);
  EXPECT_EQ(frame.area.top, 20);
  EXPECT_EQ(frame.area.right, 349);
  EXPECT_EQ(frame.area.bottom, 280);
  EXPECT_EQ(frame.caption.anchor, (PixelPoint{350, 4}));
  EXPECT_EQ(frame.caption.how, TextAnchor::kTopRight);
  // Long and short ticks of both axes share one list, with those of x in front.
  ASSERT_EQ(frame.ticks.size(), TicksFor(x).size() + TicksFor(y).size());
  // x: a long tick under the area at 0 and its label below; 300 on the right edge.
  EXPECT_EQ(frame.ticks.front().from, (PixelPoint{50, 281}));
  EXPECT_EQ(frame.ticks.front().to, (PixelPoint{50, 285}));
  EXPECT_EQ(frame.labels.front().text, "0");
  EXPECT_EQ(frame.labels.front().anchor, (PixelPoint{50, 287}));
  EXPECT_EQ(frame.labels.front().how, TextAnchor::kTopCentre);
  // y: the first label sits left of the area on the bottom row.
  const auto firstY = std::find_if(frame.labels.begin(), frame.labels.end(),
                                   [](const PlacedText& label) { return label.how == TextAnchor::kMiddleRight; });
  ASSERT_NE(firstY, frame.labels.end());
  EXPECT_EQ(firstY->anchor, (PixelPoint{43, 280}));
  // Hiding an axis removes its ticks and leaves those of the other.
  y.Visible = false;
  EXPECT_EQ(LayoutFrame(369, 320, x, y, "cells").ticks.size(), TicksFor(x).size());
}

TEST(ChartLayout, ElementLinesFollowTheirLayersScalesAndSkipMoves) {
  // Scales come in pairs of x and y, the first pair for layer 1 and the second for layer 2.
  const ChartScale scales[4] = {{0.0, 300.0}, {0.0, 10301.0}, {0.0, 1.0}, {0.0, 1.0}};
  ChartElements elements;
  elements.MoveTo(0.0, 0.0);
  elements.SetDataColor(0xFF);
  elements.Line(0.0, 0.0, 300.0, 10301.0);
  elements.SelectLayer(2);
  // On layer 2 the point (1, 1) is the top right corner, (349, 20). With the scales of layer 1 it
  // would land near the bottom left.
  elements.Line(1.0, 1.0, 1.0, 1.0);
  const PixelBox area = ChartAreaOf(369, 320);
  const std::vector<PixelLine> lines = ElementLines(area, scales, elements.All(), 0);
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0].from, (PixelPoint{50, 280}));
  EXPECT_EQ(lines[0].to, (PixelPoint{349, 20}));
  EXPECT_EQ(lines[0].color, 0xFF);
  EXPECT_EQ(lines[1].from, lines[1].to);
  EXPECT_EQ(lines[1].from, (PixelPoint{349, 20}));
  EXPECT_EQ(ElementLines(area, scales, elements.All(), 2).size(), 1U);
}

}  // namespace
}  // namespace vellamir::chart
