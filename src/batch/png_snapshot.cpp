#include "batch/png_snapshot.h"

#include "batch/checked_output.h"
#include "export/png_encoding.h"
#include "platform/pending_file.h"

namespace vellamir::batch {

std::string WritePng(const RasterCanvas& raster, const std::string& path) {
  const std::optional<std::string> bytes = exporting::EncodePng(raster);
  if (!bytes) return "cannot encode the PNG";
  return platform::WriteWholeFile(path, *bytes);
}

}  // namespace vellamir::batch
