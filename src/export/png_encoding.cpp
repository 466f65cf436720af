#include "export/png_encoding.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace vellamir::exporting {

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
  // To memory, never to a file: the caller writes the bytes its own checked
  // way (the encoder's file writer deletes its target on an error).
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

}  // namespace vellamir::exporting
