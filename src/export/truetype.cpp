// The TrueType rasteriser's one definition. Its arithmetic is plain IEEE
// single precision without contraction (the build turns it off), so its
// coverage is the same on every processor.
#define STB_TRUETYPE_IMPLEMENTATION
#include "export/truetype.h"
