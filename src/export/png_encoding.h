// Pictures as 8-bit RGB PNG files, as every front end saves them, all
// written by WriteRgbPng.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "core/model/growth_model.h"
#include "core/model/raster_canvas.h"

namespace vellamir::exporting {

// The scales of a lattice picture, in pixels a site: the largest is the
// window's.
inline constexpr int kMinPictureScale = 1;
inline constexpr int kMaxPictureScale = kPixelsPerSite;

// The PNG file's bytes, or nothing when the picture cannot be a PNG.
std::optional<std::string> EncodePng(const RasterCanvas& raster);
// The same for pixels given as bytes R, G, B, A row by row (a browser's
// canvas); alpha is dropped, as the lattice picture has none.
std::optional<std::string> EncodeRgbaPng(int width, int height, std::span<const std::uint8_t> rgba);

// The lattice as it stands, `scale` pixels a site, each site a square of
// its grey, written row by row from the model without a raster. At the
// window's scale these are the bytes of EncodePng of the model's fully
// painted raster.
// False (nothing written) when the scale is out of range.
bool WriteLatticePng(std::ostream& out, const GrowthModel& model, int scale);

}  // namespace vellamir::exporting
