// The lattice picture as an 8-bit RGB PNG, as both programs save it.
#pragma once

#include <optional>
#include <string>

#include "core/model/raster_canvas.h"

namespace vellamir::exporting {

// The PNG file's bytes, or nothing when the encoder fails.
std::optional<std::string> EncodePng(const RasterCanvas& raster);

}  // namespace vellamir::exporting
