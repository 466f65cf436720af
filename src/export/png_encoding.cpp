#include "export/png_encoding.h"

#include <vector>

// The header-only encoder, compiled here once. It writes to memory only: the
// caller writes the bytes its own checked way. Its output depends on nothing
// but the pixels, so every platform writes the same bytes.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace vellamir::exporting {

std::optional<std::string> EncodePng(const RasterCanvas& raster) {
  const auto width = static_cast<std::size_t>(raster.Width());
  const auto height = static_cast<std::size_t>(raster.Height());
  std::vector<unsigned char> rgb(width * height * 3);
  const std::uint32_t* pixel = raster.Pixels();
  for (std::size_t i = 0; i < width * height; ++i) {
    rgb[3 * i] = static_cast<unsigned char>(pixel[i] >> 16);
    rgb[3 * i + 1] = static_cast<unsigned char>(pixel[i] >> 8);
    rgb[3 * i + 2] = static_cast<unsigned char>(pixel[i]);
  }
  std::string bytes;
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  if (stbi_write_png_to_func(append, &bytes, raster.Width(), raster.Height(), 3, rgb.data(), raster.Width() * 3) == 0) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace vellamir::exporting
