#include "export/png_encoding.h"

#include <vector>

// The header-only encoder, compiled here once. It writes to memory only: the
// caller writes the bytes its own checked way. Its output depends on nothing
// but the pixels, so every platform writes the same bytes.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace vellamir::exporting {

namespace {

std::optional<std::string> EncodeRgb(int width, int height, const std::vector<unsigned char>& rgb) {
  std::string bytes;
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  if (stbi_write_png_to_func(append, &bytes, width, height, 3, rgb.data(), width * 3) == 0) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<std::string> EncodePng(const RasterCanvas& raster) {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(raster.Width()) * static_cast<std::size_t>(raster.Height()) *
                                 3);
  raster.CopyRgb(rgb);
  return EncodeRgb(raster.Width(), raster.Height(), rgb);
}

std::optional<std::string> EncodeRgbaPng(int width, int height, std::span<const std::uint8_t> rgba) {
  if (width <= 0 || height <= 0) return std::nullopt;
  const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (rgba.size() != pixels * 4) return std::nullopt;
  std::vector<unsigned char> rgb(pixels * 3);
  for (std::size_t i = 0; i < pixels; ++i) {
    for (std::size_t c = 0; c < 3; ++c) rgb[3 * i + c] = rgba[4 * i + c];
  }
  return EncodeRgb(width, height, rgb);
}

}  // namespace vellamir::exporting
