// Lets the menus' shortcuts through while an edit field has focus. A line
// edit claims some control keys for its own editing (Ctrl+E moves to the end
// of the line, Ctrl+K deletes to it), which would make Export Counts and
// Seed... do nothing from the form's fields while Ctrl+S works. Installed on
// a widget, this filter keeps the widget from claiming any key sequence that
// one of the menu bar's actions has.
#pragma once

#include <QObject>

class QMenuBar;

namespace vellamir::app {

class MenuShortcutsFirst final : public QObject {
  Q_OBJECT

 public:
  MenuShortcutsFirst(const QMenuBar& menus, QObject* parent);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool IsMenuShortcut(const QKeySequence& keys) const;

  const QMenuBar& menus_;
};

}  // namespace vellamir::app
