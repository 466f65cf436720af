/*
 * Each kind of source is wrapped in a callback that fills one RGB row on demand, and WriteRgbPng
 * does the filtering, compression and file format. Two of the sources collect the file in memory
 * as a string; the lattice goes straight to the caller's stream. The callbacks only read their
 * source, so asking for the rows a second time gives the same picture.
 */
#include "export/png_encoding.h"

#include <sstream>

#include "export/png_stream.h"

namespace vellamir::exporting {

namespace {

std::optional<std::string> Encoded(int width, int height, const PngRows& rows) {
  // Tested while still signed: cast to unsigned, a negative size would pass for a huge one.
  if (width <= 0 || height <= 0) return std::nullopt;
  std::ostringstream bytes;
  if (!WriteRgbPng(bytes, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), rows)) {
    return std::nullopt;
  }
  return std::move(bytes).str();
}

}  // namespace

std::optional<std::string> EncodePng(const RasterCanvas& raster) {
  const std::uint32_t* pixels = raster.Pixels();
  const auto width = static_cast<std::size_t>(raster.Width());
  return Encoded(raster.Width(), raster.Height(), [&](std::uint32_t y, std::span<std::uint8_t> rgb) {
    const std::uint32_t* row = pixels + y * width;
    for (std::size_t x = 0; x < width; ++x) {
      // Red is in bits 16 to 23, green in 8 to 15, blue in the lowest eight; the casts drop
      // whatever lies above.
      rgb[3 * x] = static_cast<std::uint8_t>(row[x] >> 16);
      rgb[3 * x + 1] = static_cast<std::uint8_t>(row[x] >> 8);
      rgb[3 * x + 2] = static_cast<std::uint8_t>(row[x]);
    }
  });
}

std::optional<std::string> EncodeRgbaPng(int width, int height, std::span<const std::uint8_t> rgba) {
  if (width <= 0 || height <= 0) return std::nullopt;
  const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // The row callback reads from the buffer without further checks, so its size must match the
  // picture exactly.
  if (rgba.size() != pixels * 4) return std::nullopt;
  const auto rowPixels = static_cast<std::size_t>(width);
  return Encoded(width, height, [&](std::uint32_t y, std::span<std::uint8_t> rgb) {
    const std::uint8_t* row = rgba.data() + y * rowPixels * 4;
    for (std::size_t x = 0; x < rowPixels; ++x) {
      for (std::size_t c = 0; c < 3; ++c) rgb[3 * x + c] = row[4 * x + c];
    }
  });
}

bool WriteLatticePng(std::ostream& out, const GrowthModel& model, int scale) {
  if (scale < kMinPictureScale || scale > kMaxPictureScale) return false;
  const auto cols = static_cast<std::uint32_t>(model.ColCount());
  const auto pixelsPerSite = static_cast<std::uint32_t>(scale);
  std::vector<std::uint8_t> greys(cols);
  // No site row has this number, so the first request fetches its greys. At scale 4, picture rows
  // 0 to 3 share site row 0, and the model is asked once for all four.
  std::uint32_t greysOfRow = UINT32_MAX;
  return WriteRgbPng(out, cols * pixelsPerSite, static_cast<std::uint32_t>(model.RowCount()) * pixelsPerSite,
                     [&](std::uint32_t y, std::span<std::uint8_t> rgb) {
                       const std::uint32_t siteRow = y / pixelsPerSite;
                       if (siteRow != greysOfRow) {
                         model.RowGreys(static_cast<std::int32_t>(siteRow), greys);
                         greysOfRow = siteRow;
                       }
                       std::uint8_t* pixel = rgb.data();
                       for (const std::uint8_t grey : greys) {
                         // Three equal bytes make a grey pixel, repeated for the width of the
                         // site.
                         for (std::uint32_t i = 0; i < 3 * pixelsPerSite; ++i) *pixel++ = grey;
                       }
                     });
}

}  // namespace vellamir::exporting
