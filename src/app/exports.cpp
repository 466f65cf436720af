#include "app/exports.h"

#include <QBuffer>
#include <QFile>

#include "export/counts_csv.h"
#include "export/png_encoding.h"
#include "platform/pending_file.h"

namespace vellamir::app {

namespace {

QString WriteWhole(const QString& path, const QByteArray& bytes) {
  const std::string problem =
      platform::WriteWholeFile(QFile::encodeName(path).toStdString(),
                               std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  return QString::fromLocal8Bit(problem);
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
