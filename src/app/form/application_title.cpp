/*
 * Cuts a title out of a path or name by text rules alone, so the file need not exist.
 */
#include "app/form/application_title.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace vellamir::app {

QString ApplicationTitle(const QString& programPath) {
  QString name = QFileInfo(programPath).fileName();
  // "MYTOOL.v2.exe" is cut at index 6 and ends as "Mytool"; ".profile" is cut at 0 and stays
  // empty.
  if (const auto dot = name.indexOf(u'.'); dot >= 0) name.truncate(dot);
  if (name.isEmpty()) return name;
  return name.left(1) + name.mid(1).toLower();
}

void SetDisplayName() { QGuiApplication::setApplicationDisplayName(QString::fromLatin1(kDisplayName)); }

QString ReportCaption() { return ApplicationTitle(QGuiApplication::applicationDisplayName()); }

}  // namespace vellamir::app
