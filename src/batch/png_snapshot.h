// Saves the lattice picture as the batch runner's snapshot.
#pragma once

#include <string>

#include "core/model/raster_canvas.h"

namespace vellamir::batch {

// Encodes the PNG and writes it through WriteWholeFile. Returns an empty
// string on success, else what went wrong.
std::string WritePng(const RasterCanvas& raster, const std::string& path);

}  // namespace vellamir::batch
