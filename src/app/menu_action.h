// How the menus make their actions: a text with its mnemonic, a shortcut, a
// tip shown in the status bar and as a tooltip, and an object name by which
// tests and other code find it (QObject::findChild).
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace vellamir::app {

inline QAction* AddMenuAction(QMenu* menu, const char* objectName, const QString& text, const QKeySequence& shortcut,
                              const QString& tip) {
  QAction* action = menu->addAction(text);
  action->setObjectName(QString::fromLatin1(objectName));
  action->setShortcut(shortcut);
  action->setStatusTip(tip);
  action->setToolTip(tip);
  return action;
}

}  // namespace vellamir::app
