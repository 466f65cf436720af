// The row-by-row PNG writer against the whole-picture encoder from Debian's
// libstb-dev, kept here as the oracle: the same pixels give the same bytes,
// for pictures that compress well, badly (stored blocks), and that are
// longer than the writer's window. And the lattice picture written from the
// model without a raster.
#include "export/png_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "export/png_encoding.h"
#include "model_fixture.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace vellamir::exporting {
namespace {

using Pixels = std::vector<std::uint8_t>;  // RGB, row by row

// The encoder takes a plain function pointer, so the lambda captures nothing and gets the string
// through the context pointer. It appends, because the bytes may come in more than one call.
std::string OracleBytes(int width, int height, const Pixels& rgb) {
  std::string bytes;
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  stbi_write_png_to_func(append, &bytes, width, height, 3, rgb.data(), width * 3);
  return bytes;
}

// The writer asks for one row at a time and passes the span to fill. Rows lie in rgb without
// padding: at width 300 the stride is 900, so row 2 starts at byte 1800.
std::string StreamedBytes(int width, int height, const Pixels& rgb) {
  std::ostringstream out;
  const auto stride = static_cast<std::size_t>(width) * 3;
  EXPECT_TRUE(WriteRgbPng(out, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                          [&](std::uint32_t y, std::span<std::uint8_t> row) {
                            std::copy_n(rgb.begin() + static_cast<std::ptrdiff_t>(y * stride), stride, row.begin());
                          }));
  return out.str();
}

// pixel is called once per channel and gets the generator passed in, so noise and fixed patterns
// share one signature.
struct Picture {
  const char* name;
  int width;
  int height;
  std::function<std::uint8_t(int x, int y, int channel, std::mt19937& random)> pixel;
};

TEST(PngStream, GivesTheWholePictureEncodersBytes) {
  const auto grey = [](std::uint8_t g) { return [g](int, int, int, std::mt19937&) { return g; }; };
  const std::vector<Picture> pictures = {
      {"one pixel", 1, 1, grey(200)},
      {"one white row", 300, 1, grey(255)},
      {"one column", 1, 400, [](int, int y, int, std::mt19937&) { return static_cast<std::uint8_t>(y * 7); }},
      {"noise, stored in blocks", 200, 120,
       [](int, int, int, std::mt19937& r) { return static_cast<std::uint8_t>(r()); }},
      {"noise over many stored blocks", 700, 40,
       [](int, int, int, std::mt19937& r) { return static_cast<std::uint8_t>(r()); }},
      {"grey squares of four pixels", 404, 404,
       [](int x, int y, int, std::mt19937&) { return static_cast<std::uint8_t>(((x / 4) * 31 + (y / 4) * 17) % 128); }},
      {"a colony with few greys, past the window many times", 1600, 300,
       [](int x, int y, int, std::mt19937&) {
         // A disc of radius 30 squares around square (200, 37), the middle of 400 by 75 squares.
         // Adding 400 keeps the remainder from going negative, so the greys run from 127 down to
         // 103, on black.
         const int dx = x / 4 - 200;
         const int dy = y / 4 - 37;
         return static_cast<std::uint8_t>(dx * dx + dy * dy < 900 ? 127 - 2 * ((dx + dy + 400) % 13) : 0);
       }},
      {"sparse noise on black", 900, 500,
       [](int, int, int c, std::mt19937& r) { return static_cast<std::uint8_t>(c == 0 && r() % 50 == 0 ? r() : 0); }},
      {"colours", 333, 222,
       [](int x, int y, int c, std::mt19937&) { return static_cast<std::uint8_t>(x * (c + 1) + y * (3 - c)); }},
  };
  for (const Picture& picture : pictures) {
    // Each picture starts from the same seed, so its noise does not change when pictures are added
    // to the list or moved in it.
    std::mt19937 random(7);
    Pixels rgb;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        // This nesting gives the RGB order both encoders read, and also fixes the order of the
        // random draws. The pixels are made once and then given to both, so they compare the same
        // input.
        for (int c = 0; c < 3; ++c) rgb.push_back(picture.pixel(x, y, c, random));
      }
    }
    EXPECT_EQ(StreamedBytes(picture.width, picture.height, rgb), OracleBytes(picture.width, picture.height, rgb))
        << picture.name;
  }
}

TEST(PngStream, RefusesPicturesThatAreNoPng) {
  std::ostringstream out;
  const PngRows none = [](std::uint32_t, std::span<std::uint8_t>) {};
  EXPECT_FALSE(WriteRgbPng(out, 0, 5, none));
  EXPECT_FALSE(WriteRgbPng(out, 5, 0, none));
  EXPECT_FALSE(WriteRgbPng(out, 65536, 65536, none));  // filtered rows beyond 2^31 bytes
  // A refusal must come before the first byte is written, so the stream holds no half-begun PNG.
  EXPECT_EQ(out.str(), "");
}

// The model's picture without a raster: at 4 pixels a site it is the
// painted raster's PNG; at any scale it decodes to the sites' greys.
TEST(LatticePng, IsThePaintedPictureAtEveryScale) {
  ModelSettings settings;
  settings.probab = "60";
  settings.aging = true;
  // The lattice is not square, so a mix-up of width and height would show.
  testing::ModelRig rig(FixedInputs(settings), {37, 23});
  // With painting off during the steps, the picture below has to come from the sites and not from
  // a raster kept up to date.
  rig.model.SetPainting(false);
  for (int step = 0; step < 40; ++step) rig.model.RunTimeStep();

  std::ostringstream atFour;
  ASSERT_TRUE(WriteLatticePng(atFour, rig.model, 4));
  // No step runs after this, so the raster must show the current lattice as soon as painting is on
  // again.
  rig.model.SetPainting(true);
  EXPECT_EQ(atFour.str(), EncodePng(rig.model.Raster()).value());

  for (int scale = kMinPictureScale; scale <= kMaxPictureScale; ++scale) {
    std::ostringstream out;
    ASSERT_TRUE(WriteLatticePng(out, rig.model, scale));
    const std::string png = out.str();
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                                                  static_cast<int>(png.size()), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << scale;
    ASSERT_EQ(width, 37 * scale);
    ASSERT_EQ(height, 23 * scale);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Each site fills a block of scale by scale pixels, and the division finds the site: at
        // scale 4, pixels 8 to 11 belong to site 2. The mask keeps the low byte of the grey level.
        const auto expected = static_cast<std::uint8_t>(rig.model.Cells(x / scale, y / scale).GrayLevel & 0xFF);
        ASSERT_EQ(pixels[3 * (y * width + x)], expected) << "scale " << scale << " at " << x << "," << y;
      }
    }
    stbi_image_free(pixels);
  }
  std::ostringstream refused;
  EXPECT_FALSE(WriteLatticePng(refused, rig.model, 0));
  EXPECT_FALSE(WriteLatticePng(refused, rig.model, 5));
}

}  // namespace
}  // namespace vellamir::exporting
