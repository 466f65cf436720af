#include "png_snapshot.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace vellamir::batch {

std::string WritePng(const RasterCanvas& raster, const std::string& path) {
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
  if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) == 0) {
    std::string message = image.message;
    png_image_free(&image);
    return message.empty() ? "cannot write the PNG" : message;
  }
  return {};
}

}  // namespace vellamir::batch
