// 8-bit RGB PNG files written row by row: each row is asked for when it is
// needed, so a picture of any size is written holding two rows and the
// compressed data, never the whole picture. Each row takes the filter whose
// bytes sum smallest in absolute value (the first of equals), and the rows
// go through one ZlibStream; every platform writes the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <span>

namespace vellamir::exporting {

// Fills `rgb` (3 bytes a pixel) with row y of the picture. Asked for rows
// 0, 1, ... in order, and once more from 0 in the rare picture that is
// smaller stored than compressed.
using PngRows = std::function<void(std::uint32_t y, std::span<std::uint8_t> rgb)>;

// Whether a PNG of this size can be written: at least one pixel, and its
// filtered rows (height x (3 x width + 1) bytes) below 2^31.
bool FitsPng(std::uint32_t width, std::uint32_t height);

// Writes the picture to `out`; false (and nothing written) when it does not
// fit. The stream's own state tells whether the bytes arrived.
bool WriteRgbPng(std::ostream& out, std::uint32_t width, std::uint32_t height, const PngRows& rows);

}  // namespace vellamir::exporting
