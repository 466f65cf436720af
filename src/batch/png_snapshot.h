// Saves a raster as an 8-bit RGB PNG.
#pragma once

#include <string>

#include "model/raster_canvas.h"

namespace vellamir::batch {

// Returns an empty string on success, else what went wrong.
std::string WritePng(const RasterCanvas& raster, const std::string& path);

}  // namespace vellamir::batch
