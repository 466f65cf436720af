// What the desktop program adds to the form, all outside the form itself:
// the menu bar (File, Run, Help), the status bar with the seed, the speed and
// the last step's counts, and the start options of the command line. Without
// them the form behaves exactly as on its own.
#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

#include "app/command_line.h"
#include "app/file_menu.h"
#include "app/help_menu.h"
#include "app/run_menu.h"
#include "app/status_line.h"

namespace vellamir::app {

class TForm1;

class WindowAdditions final : public QObject {
  Q_OBJECT

 public:
  WindowAdditions(TForm1& form, const StartOptions& options);
  ~WindowAdditions() override;

  RunMenu& Run() { return *run_; }
  FileMenu& File() { return *file_; }
  StatusLine& Status() { return *status_; }

 private:
  void FitWindowToContent();
  void UpdateAfterStep();
  void ShowLastCounts();
  void UpdateSeedState();

  TForm1& form_;
  std::unique_ptr<StatusLine> status_;
  FileMenu* file_ = nullptr;
  RunMenu* run_ = nullptr;
  HelpMenu* help_ = nullptr;
  QTimer countsRefresh_;
};

}  // namespace vellamir::app
