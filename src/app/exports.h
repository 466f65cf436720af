// What the window saves: the lattice picture (the batch runner's snapshot
// pixels), the chart as drawn, and the counts of the current run as the
// batch runner's CSV. Every file is written as the batch runner writes its
// files (platform::PendingFile): a failed save leaves an earlier file of that
// name untouched and no partial file, and a device or a pipe is written
// directly, never replaced by a file.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include "core/model/raster_canvas.h"
#include "session/count_history.h"

namespace vellamir::app {

// Each returns an empty string on success, else the system's reason.
QString SaveLatticePicture(const RasterCanvas& raster, const QString& path);
QString SaveChartPicture(const QImage& picture, const QString& path);
QString ExportCounts(const session::CountHistory& history, const QString& path);

}  // namespace vellamir::app
