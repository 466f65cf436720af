// A modal message box whose text is shown as it stands, never interpreted as
// markup (it may hold what the user typed or a file name): the form's error
// report, a failed save's report, the list of shortcuts.
#pragma once

#include <QMessageBox>
#include <QString>

namespace vellamir::app {

void ShowPlainMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text);

}  // namespace vellamir::app
