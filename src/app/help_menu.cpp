/*
 * Adds a Help menu to a window's menu bar and answers its two commands with message boxes. The
 * shortcut list is read from the bar's menus when it is asked for, so it also covers menus added
 * after this one and shows the shortcuts as they then stand.
 */
#include "app/help_menu.h"

#include <QMenuBar>

#include "app/form/plain_message.h"
#include "app/menu_action.h"
#include "version.h"

namespace vellamir::app {

HelpMenu::HelpMenu(QWidget& window, QMenuBar& bar) : QObject(&window), window_(window), bar_(bar) {
  QMenu* help = bar.addMenu(tr("&Help"));
  QAction* shortcuts = AddMenuAction(help, "shortcuts", tr("&Keyboard Shortcuts"), QKeySequence::HelpContents,
                                     tr("The keys of every command"));
  QAction* about = AddMenuAction(help, "about", tr("&About Vellamir"), QKeySequence(), tr("Version and libraries"));
  connect(shortcuts, &QAction::triggered, this, &HelpMenu::ShowShortcuts);
  connect(about, &QAction::triggered, this, &HelpMenu::ShowAbout);
}

void HelpMenu::ShowShortcuts() {
  QString text;
  // The search is recursive, so a submenu is visited as a menu of its own; the entry that opens it
  // is skipped below.
  for (QMenu* menu : bar_.findChildren<QMenu*>()) {
    for (const QAction* action : menu->actions()) {
      if (action->shortcut().isEmpty() || action->menu() != nullptr) continue;
      // text() returns a copy, so the menu keeps its mnemonic: "&New Setup" is listed as "New
      // Setup" after its keys and a tab.
      text += action->shortcut().toString(QKeySequence::NativeText) + QStringLiteral("\t") +
              action->text().remove(u'&') + u'\n';
    }
  }
  text += tr("Tab\tthe next field, box or button of the form\nSpace, Enter\tpress the focused button\n");
  ShowPlainMessage(&window_, QMessageBox::Information, tr("Keyboard Shortcuts"), text);
}

void HelpMenu::ShowAbout() {
  QMessageBox::about(
      &window_, tr("About Vellamir"),
      tr("Vellamir %1\n\nA stochastic cellular automaton: a colony grows on a torus, new cells take "
         "one of two states, cells age and die, and a majority rule segregates the states.\n\n"
         "Built with Qt %2, running on Qt %3.")
          .arg(QStringLiteral(VELLAMIR_VERSION), QStringLiteral(QT_VERSION_STR), QString::fromLatin1(qVersion())));
}

}  // namespace vellamir::app
