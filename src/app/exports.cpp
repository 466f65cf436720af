/*
 * Makes the bytes in memory first and writes the file only once that has worked, so a picture that
 * cannot be encoded never touches the path. The three savers all end in WriteWhole and return its
 * text.
 */
#include "app/exports.h"

#include <QBuffer>
#include <QFile>

#include "export/png_encoding.h"
#include "platform/pending_file.h"

namespace vellamir::app {

namespace {

QString WriteWhole(const QString& path, const QByteArray& bytes) {
  // The path goes out in the file system's encoding, and the reason comes back as local 8-bit
  // text.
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

QString ExportCounts(const session::CountHistory& history, const QString& path) {
  return WriteWhole(path, QByteArray::fromStdString(session::CountsCsv(history)));
}

}  // namespace vellamir::app
