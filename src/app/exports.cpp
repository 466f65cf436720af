#include "exports.h"

#include <QBuffer>
#include <QSaveFile>

#include "counts_csv.h"
#include "png_encoding.h"

namespace vellamir::app {

namespace {

QString WriteWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  if (file.write(bytes) != bytes.size()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    return reason;
  }
  if (!file.commit()) return file.errorString();
  return {};
}

}  // namespace

QString SaveLatticePicture(const RasterCanvas& raster, const QString& path) {
  const std::optional<std::string> png = exporting::EncodePng(raster);
  if (!png) return QStringLiteral("cannot encode the picture");
  return WriteWhole(path, QByteArray::fromStdString(*png));
}

QString SaveChartPicture(const QImage& picture, const QString& path) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG")) return QStringLiteral("cannot encode the picture");
  return WriteWhole(path, png);
}

QByteArray CountsCsv(const CountHistory& history) {
  std::string csv = exporting::kCountsHeader;
  const auto& all = history.All();
  for (std::size_t i = 0; i < all.size(); ++i) csv += exporting::CountsRow(static_cast<std::int64_t>(i) + 1, all[i]);
  return QByteArray::fromStdString(csv);
}

QString ExportCounts(const CountHistory& history, const QString& path) { return WriteWhole(path, CountsCsv(history)); }

}  // namespace vellamir::app
