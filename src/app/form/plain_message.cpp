/*
 * Blocks in a nested event loop until the box is closed, so timers keep firing meanwhile.
 */
#include "app/form/plain_message.h"

namespace vellamir::app {

void ShowPlainMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) {
  QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace vellamir::app
