#include "app/menu_shortcuts_first.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace vellamir::app {

namespace {

bool HasShortcut(const QList<QAction*>& actions, const QKeySequence& keys) {
  for (const QAction* action : actions) {
    if (action->isEnabled() && action->shortcut().matches(keys) == QKeySequence::ExactMatch) return true;
    if (action->menu() != nullptr && HasShortcut(action->menu()->actions(), keys)) return true;
  }
  return false;
}

}  // namespace

MenuShortcutsFirst::MenuShortcutsFirst(const QMenuBar& menus, QObject* parent) : QObject(parent), menus_(menus) {}

bool MenuShortcutsFirst::IsMenuShortcut(const QKeySequence& keys) const { return HasShortcut(menus_.actions(), keys); }

bool MenuShortcutsFirst::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Filtered out and not accepted: the widget does not claim the keys,
    // so the shortcut of the menu action runs.
    if (IsMenuShortcut(QKeySequence(key->keyCombination()))) return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace vellamir::app
