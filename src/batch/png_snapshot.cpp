#include "batch/png_snapshot.h"

#include "export/png_encoding.h"
#include "platform/pending_file.h"

namespace vellamir::batch {

std::string WriteSnapshot(const GrowthModel& model, int scale, const std::string& path) {
  platform::PendingFile file(path);
  if (!file.OpenError().empty()) return file.OpenError();
  if (!exporting::WriteLatticePng(file.Stream(), model, scale)) return "cannot encode the PNG";
  return file.Commit();
}

}  // namespace vellamir::batch
