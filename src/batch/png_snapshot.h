// Saves a raster as an 8-bit RGB PNG.
#pragma once

#include <optional>
#include <string>

#include "model/raster_canvas.h"

namespace vellamir::batch {

// The PNG file's bytes, or nothing when the encoder fails.
std::optional<std::string> EncodePng(const RasterCanvas& raster);

// Writes the PNG through WriteWholeFile. Returns an empty string on success,
// else what went wrong.
std::string WritePng(const RasterCanvas& raster, const std::string& path);

}  // namespace vellamir::batch
