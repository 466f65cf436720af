// What the window saves: the lattice picture (the batch runner's snapshot
// pixels), the chart as drawn, and the counts of the current run as the
// batch runner's CSV. Every file goes through QSaveFile, so a failed or
// cancelled save never leaves a half-written file under the chosen name.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include "count_history.h"
#include "model/raster_canvas.h"

namespace vellamir::app {

// Each returns an empty string on success, else the system's reason.
QString SaveLatticePicture(const RasterCanvas& raster, const QString& path);
QString SaveChartPicture(const QImage& picture, const QString& path);
QString ExportCounts(const CountHistory& history, const QString& path);

// The bytes of the counts CSV: the header and one row per completed step.
QByteArray CountsCsv(const CountHistory& history);

}  // namespace vellamir::app
