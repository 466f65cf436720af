/*
 * Asks where to save a file, remembering a folder for each kind of choice, and writes bytes that
 * the caller has already prepared. The two steps are separate calls, so a save to a known path
 * needs no dialog.
 */
#include "app/save_file.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

#include "app/form/application_title.h"
#include "app/form/plain_message.h"
#include "platform/pending_file.h"

namespace vellamir::app {

QString AskForSavePath(QWidget* parent, const FileChoice& choice) {
  QSettings settings;
  const QString folderKey = QStringLiteral("folders/") + QString::fromLatin1(choice.folder);
  const QString folder = settings.value(folderKey).toString();
  // The filter takes its suffix from the proposed name: "counts.csv" with the kind "CSV files"
  // gives "CSV files (*.csv)".
  const QString suffix = QFileInfo(QString::fromLatin1(choice.fileName)).suffix();
  const QString path =
      QFileDialog::getSaveFileName(parent, QString::fromUtf8(choice.label).remove(QLatin1Char('&')),
                                   QFileInfo(folder, QString::fromLatin1(choice.fileName)).filePath(),
                                   QStringLiteral("%1 (*.%2)").arg(QString::fromUtf8(choice.fileKind), suffix));
  // An empty path means that the dialog was cancelled; the remembered folder then stays.
  if (!path.isEmpty()) settings.setValue(folderKey, QFileInfo(path).absolutePath());
  return path;
}

// Missing bytes stand for a picture that could not be encoded, and nothing is written then.
// Returns the reason of the failure, empty on success.
QString SaveBytes(QWidget* parent, const QString& path, const std::optional<std::string>& bytes) {
  const std::string problem = bytes ? platform::WriteWholeFile(QFile::encodeName(path).toStdString(), *bytes)
                                    : std::string("cannot encode the picture");
  const QString reason = QString::fromLocal8Bit(problem);
  if (reason.isEmpty()) return reason;
  // One report; the run goes on meanwhile.
  ShowPlainMessage(parent, QMessageBox::Critical, ReportCaption(),
                   QObject::tr("Cannot save %1:\n%2").arg(QDir::toNativeSeparators(path), reason));
  return reason;
}

}  // namespace vellamir::app
