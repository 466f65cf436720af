#include "png_snapshot.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "checked_output.h"

namespace vellamir::batch {

std::optional<std::string> EncodePng(const RasterCanvas& raster) {
  const auto width = static_cast<std::size_t>(raster.Width());
  const auto height = static_cast<std::size_t>(raster.Height());
  std::vector<png_byte> rgb(width * height * 3);
  const std::uint32_t* pixel = raster.Pixels();
  for (std::size_t i = 0; i < width * height; ++i) {
    rgb[3 * i] = static_cast<png_byte>(pixel[i] >> 16);
    rgb[3 * i + 1] = static_cast<png_byte>(pixel[i] >> 8);
    rgb[3 * i + 2] = static_cast<png_byte>(pixel[i]);
  }

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // The encoder writes to memory, never to a file: the bytes then go through
  // the program's one checked way of writing files.
  png_alloc_size_t size = 0;
  if (png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  std::string bytes(size, '\0');
  if (png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  bytes.resize(size);
  return bytes;
}

std::string WritePng(const RasterCanvas& raster, const std::string& path) {
  const std::optional<std::string> bytes = EncodePng(raster);
  if (!bytes) return "cannot encode the PNG";
  return WriteWholeFile(path, *bytes);
}

}  // namespace vellamir::batch
