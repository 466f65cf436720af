/*
 * Draws a small made-up plot and checks single pixels of the picture against the layout it was
 * drawn from. The data goes through LayoutPlot, then either through PlotPng and back through a PNG
 * decoder, or through DrawPlot straight to RGBA pixels at a chosen density. Positions are taken
 * from the layout, so the checks follow it when it moves. The last test measures and draws text
 * with the font alone.
 */
#include "export/plot_picture.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdint>
#include <vector>

#include "chart/plot_layout.h"
#include "export/embedded_font.h"
#include "export/font_face.h"

namespace vellamir::exporting {
namespace {

struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  std::uint32_t At(int x, int y) const {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    // Packs the pixel as 0xRRGGBB, so it compares directly with literals such as 0xFFFFFF. The
    // caller keeps x and y inside the picture, as the index is not checked.
    return (std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
  }
};

// Asks the decoder for three channels whatever the file holds, which is what At's step of 3 relies
// on. If decoding fails, rgb stays empty.
Decoded Decode(const std::string& png) {
  Decoded d;
  int channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), static_cast<int>(png.size()),
                                          &d.width, &d.height, &channels, 3);
  if (pixels != nullptr) {
    d.rgb.assign(pixels, pixels + static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height) * 3);
    stbi_image_free(pixels);
  }
  return d;
}

// One setting with three recorded steps, of which only the first count is shown. At step 50 the
// mean is 500 and the deviation 100, the widest of the three, so the middle point is where the
// band is easiest to hit.
chart::PlotData OneSetting() {
  chart::PlotData data;
  data.steps = 100;
  data.at = {1, 50, 100};
  chart::PlotSeries series;
  series.name = "probab=60";
  for (std::size_t c = 0; c < chart::kPlotCounts; ++c) {
    series.mean[c] = {10.0, 500.0, 900.0};
    series.deviation[c] = {0.0, 100.0, 50.0};
  }
  data.series.push_back(series);
  data.shown = {true, false, false};
  return data;
}

TEST(PlotPicture, DrawsTheLayoutsAreaBandsLinesAndText) {
  const chart::PlotLayout layout = chart::LayoutPlot(OneSetting());
  const std::optional<std::string> png = PlotPng(layout, EmbeddedFont());
  ASSERT_TRUE(png.has_value());
  const Decoded picture = Decode(*png);
  ASSERT_EQ(picture.width, chart::kPlotWidth);
  ASSERT_EQ(picture.height, chart::kPlotHeight);
  const chart::PixelBox& area = layout.area;
  EXPECT_EQ(picture.At(area.left, area.top), 0x000000U);
  EXPECT_EQ(picture.At(area.right, area.bottom), 0x000000U);
  EXPECT_EQ(picture.At(0, 0), 0xFFFFFFU);
  // The mean's pixels are the setting's colour; the band's are tinted.
  const chart::PixelPoint middle = layout.lines[0].points[1];
  const auto colour = static_cast<std::uint32_t>(chart::SettingColor(0));
  // SettingColor keeps red in the low byte, so red and blue change places here: 0x332211 becomes
  // 0x112233.
  const std::uint32_t rgb = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
  EXPECT_EQ(picture.At(middle.x, middle.y), rgb);
  // 20 pixels below the mean is clear of the line but must still lie in the band.
  const std::uint32_t band = picture.At(middle.x, middle.y + 20);
  EXPECT_NE(band, 0xFFFFFFU);
  EXPECT_NE(band, rgb);
  // The caption's glyphs leave dark pixels above the area.
  int dark = 0;
  for (int y = 0; y < area.top; ++y) {
    for (int x = 0; x < picture.width; ++x) dark += picture.At(x, y) < 0x808080U ? 1 : 0;
  }
  EXPECT_GT(dark, 100);
}

TEST(PlotPicture, TheSameLayoutGivesTheSameBytesAndABadFontNone) {
  const chart::PlotLayout layout = chart::LayoutPlot(OneSetting());
  EXPECT_EQ(PlotPng(layout, EmbeddedFont()), PlotPng(layout, EmbeddedFont()));
  const std::vector<std::uint8_t> notAFont(64, 7);
  EXPECT_FALSE(PlotPng(layout, notAFont).has_value());
  EXPECT_FALSE(PlotPng(layout, {}).has_value());
}

TEST(PlotPicture, ADenserScreenGetsTheSamePictureDrawnAtItsDensity) {
  const chart::PlotLayout layout = chart::LayoutPlot(OneSetting());
  const std::optional<PlotPixels> once = DrawPlot(layout, EmbeddedFont(), 1);
  const std::optional<PlotPixels> twice = DrawPlot(layout, EmbeddedFont(), 2);
  ASSERT_TRUE(once && twice);
  // RGBA has four bytes a pixel and the decoded PNG three, so equal sizes here mean equal pixel
  // counts: the PNG has the size of density 1.
  EXPECT_EQ(Decode(*PlotPng(layout, EmbeddedFont())).rgb.size(), once->rgba.size() / 4 * 3);
  ASSERT_EQ(twice->width, 2 * chart::kPlotWidth);
  ASSERT_EQ(twice->height, 2 * chart::kPlotHeight);
  const auto at = [&](const PlotPixels& p, int x, int y) {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
    return (std::uint32_t{p.rgba[i]} << 16) | (std::uint32_t{p.rgba[i + 1]} << 8) | p.rgba[i + 2];
  };
  // The area's border is two device pixels wide, the inside white.
  const chart::PixelBox& area = layout.area;
  // At density 2, layout pixel n covers device pixels 2n and 2n + 1. The row 10 below the top edge
  // keeps clear of the top border.
  for (const int d : {0, 1}) EXPECT_EQ(at(*twice, 2 * area.left + d, 2 * area.top + 10), 0x000000U) << d;
  EXPECT_EQ(at(*twice, 2 * area.left + 2, 2 * area.top + 10), 0xFFFFFFU);
  // The mean's pixel block is the setting's colour throughout.
  const chart::PixelPoint middle = layout.lines[0].points[1];
  const std::uint32_t mean = at(*once, middle.x, middle.y);
  for (const int dy : {0, 1}) {
    for (const int dx : {0, 1}) EXPECT_EQ(at(*twice, 2 * middle.x + dx, 2 * middle.y + dy), mean);
  }
  // Text is drawn at twice the size, not enlarged: it covers about four
  // times the dark pixels, with grey edges only one device pixel wide.
  const auto dark = [&](const PlotPixels& p, int scale) {
    // Only the rows need the scale, since the width comes from the picture itself. For greys, a
    // packed value below 0x808080 means a level below 128.
    int count = 0;
    for (int y = 0; y < area.top * scale; ++y) {
      for (int x = 0; x < p.width; ++x) count += at(p, x, y) < 0x808080U ? 1 : 0;
    }
    return count;
  };
  // Asks for three times rather than four, because the grey edges do not grow in the same
  // proportion as the strokes.
  EXPECT_GT(dark(*twice, 2), 3 * dark(*once, 1));
  EXPECT_FALSE(DrawPlot(layout, EmbeddedFont(), 0).has_value());
}

TEST(FontFace, MeasuresTextAndReadsBrokenUtf8AsReplacement) {
  const FontFace face(EmbeddedFont(), kPlotTextSize);
  ASSERT_TRUE(face.Valid());
  EXPECT_EQ(face.Width(""), 0);
  EXPECT_GT(face.Width("WW"), face.Width("W"));
  EXPECT_GE(face.Height(), kPlotTextSize);
  EXPECT_GT(face.Width("\xff"), 0);  // a replacement glyph, not a crash
  int covered = 0;
  // The text ends after two bytes of a three-byte UTF-8 character, so the reader has to stop at
  // the end of the string. Pixels reported with no coverage are not counted.
  face.Draw("probab=20, aging=off \xe2\x80", 0, 0, [&](int, int, int coverage) { covered += coverage > 0; });
  EXPECT_GT(covered, 50);
}

}  // namespace
}  // namespace vellamir::exporting
