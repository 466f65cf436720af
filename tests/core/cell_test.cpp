/*
 * Draws cells and rectangles onto small in-memory canvases and reads single pixels back, so that a
 * wrong edge, colour or clip shows up as a pixel value. Grey levels run from a table of
 * parameters, while the other tests place their shapes by hand. Expected colours mostly go through
 * the canvas's own ToPixel; the literal for clGreen pins the packed form itself.
 */
#include "core/model/cell.h"

#include <gtest/gtest.h>

#include "core/model/raster_canvas.h"

namespace vellamir {
namespace {

std::uint32_t Grey(int g) { return RasterCanvas::ToPixel(RGB(g, g, g)); }

struct GreyCase {
  std::int32_t grayLevel;
  int painted;
};

class CellGrey : public ::testing::TestWithParam<GreyCase> {};

TEST_P(CellGrey, PaintsTheLowEightBitsOfItsGreyLevel) {
  RasterCanvas canvas(8, 8);
  TCell cell(2, 2, 2);
  cell.GrayLevel = GetParam().grayLevel;
  cell.Draw(canvas);
  // (0, 0) and (3, 3) are opposite corners of the block around centre (2, 2).
  EXPECT_EQ(canvas.Pixel(0, 0), Grey(GetParam().painted));
  EXPECT_EQ(canvas.Pixel(3, 3), Grey(GetParam().painted));
}

// The painted grey is the level modulo 256: (127 - 128) * 1 = -1 gives 255, and (127 - 140) * 2 =
// -26 gives 256 - 26 = 230.
INSTANTIATE_TEST_SUITE_P(Levels, CellGrey,
                         ::testing::Values(GreyCase{127, 127}, GreyCase{254, 254}, GreyCase{0, 0},
                                           GreyCase{(127 - 2 * 64) * 1, 255},  // age 64, state 1
                                           GreyCase{(127 - 2 * 70) * 2, 230},  // age 70, state 2
                                           GreyCase{256, 0}, GreyCase{-2147483647 - 1, 0}));

TEST(Cell, CoversExactlyItsFourByFourBlockAndTilesWithItsNeighbour) {
  RasterCanvas canvas(12, 8);
  TCell left(2, 2, 2);
  TCell right(6, 2, 2);
  left.GrayLevel = 100;
  right.GrayLevel = 50;
  left.Draw(canvas);
  right.Draw(canvas);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 12; ++x) {
      const std::uint32_t expected = y >= 4 || x >= 8 ? Grey(255) : x < 4 ? Grey(100) : Grey(50);
      EXPECT_EQ(canvas.Pixel(x, y), expected) << x << "," << y;
    }
  }
}

TEST(Cell, StartsZeroedAndSettingTheStateOnlyStoresIt) {
  RasterCanvas canvas(4, 4);
  TCell cell(2, 2, 2);
  EXPECT_EQ(cell.Probability, Extended{});
  EXPECT_EQ(cell.State(), 0);
  EXPECT_EQ(cell.Age + cell.TimeStamp + cell.GrayLevel + cell.Distance + cell.CountState1 + cell.CountState2, 0);
  // Drawn before the state changes, so the pixel read below would show a SetState that repainted.
  cell.Draw(canvas);
  cell.SetState(2);
  EXPECT_EQ(cell.GrayLevel, 0);
  EXPECT_EQ(canvas.Pixel(1, 1), Grey(0));
}

TEST(RasterCanvas, StartsWhiteClipsAtItsEdgesAndOutlinesWithThePen) {
  RasterCanvas canvas(6, 6);
  EXPECT_EQ(canvas.Pixel(5, 5), Grey(255));
  canvas.SetPenColor(clRed);
  canvas.SetBrushColor(clBlue);
  // Right and bottom bounds are exclusive: a bound of 3 puts the outline on column and row 2.
  canvas.Rectangle(-2, -2, 3, 3);                                // clipped to 0..2
  EXPECT_EQ(canvas.Pixel(0, 0), RasterCanvas::ToPixel(clBlue));  // the outline at -2 is clipped away
  EXPECT_EQ(canvas.Pixel(1, 1), RasterCanvas::ToPixel(clBlue));
  EXPECT_EQ(canvas.Pixel(2, 2), RasterCanvas::ToPixel(clRed));
  EXPECT_EQ(canvas.Pixel(3, 3), Grey(255));
  canvas.Rectangle(4, 4, 9, 9);
  EXPECT_EQ(canvas.Pixel(4, 4), RasterCanvas::ToPixel(clRed));
  EXPECT_EQ(canvas.Pixel(5, 5), RasterCanvas::ToPixel(clBlue));
  EXPECT_EQ(RasterCanvas::ToPixel(clGreen), 0xFF008000U);
}

}  // namespace
}  // namespace vellamir
