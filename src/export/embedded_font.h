// The form's font (Tahoma's metric-compatible face), built into the native
// programs, so that they draw a plot's text without a font on the system.
// The browser edition is handed the font file the page already loads.
#pragma once

#include <cstdint>
#include <span>

namespace vellamir::exporting {

std::span<const std::uint8_t> EmbeddedFont();

}  // namespace vellamir::exporting
