// Help: the keys of every command, and the version.
#pragma once

#include <QObject>

class QMenuBar;
class QWidget;

namespace vellamir::app {

class HelpMenu final : public QObject {
  Q_OBJECT

 public:
  // Actions: "shortcuts", "about".
  HelpMenu(QWidget& window, QMenuBar& bar);

 private:
  void ShowShortcuts();
  void ShowAbout();

  QWidget& window_;
  QMenuBar& bar_;
};

}  // namespace vellamir::app
