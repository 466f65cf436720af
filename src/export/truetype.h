// The TrueType rasteriser's declarations (Debian's libstb-dev, header only).
#pragma once

#include <stb_truetype.h>
