// Pictures as 8-bit RGB PNG files, as every front end saves them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/model/raster_canvas.h"

namespace vellamir::exporting {

// The PNG file's bytes, or nothing when the encoder fails.
std::optional<std::string> EncodePng(const RasterCanvas& raster);
// The same for pixels given as bytes R, G, B, A row by row (a browser's
// canvas); alpha is dropped, as the lattice picture has none.
std::optional<std::string> EncodeRgbaPng(int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace vellamir::exporting
