// Colours as both the lattice picture and the chart use them: 24-bit values
// in the byte order 0x00BBGGRR, red in the low byte.
#pragma once

#include <cstdint>

namespace vellamir {

using TColor = std::int32_t;

constexpr TColor RGB(int r, int g, int b) { return static_cast<TColor>(r | (g << 8) | (b << 16)); }

constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clWhite = RGB(255, 255, 255);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clGreen = RGB(0, 128, 0);
constexpr TColor clBlue = RGB(0, 0, 255);

}  // namespace vellamir
