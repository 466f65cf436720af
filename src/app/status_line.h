// The status bar: the seed in force, the speed, and the three counts of the
// last step, which stay visible after the chart stops at step 300.
#pragma once

#include <QLabel>
#include <QStatusBar>

#include "session/front_end.h"

namespace vellamir::app {

class StatusLine {
 public:
  explicit StatusLine(QStatusBar* bar);

  // The session's texts, as they are now.
  void ShowSeed(const session::FrontEnd& session);
  void ShowSpeed(const session::FrontEnd& session);
  void ShowCounts(const session::FrontEnd& session);

  QLabel* Seed = nullptr;
  QLabel* SpeedText = nullptr;
  QLabel* Counts = nullptr;
};

}  // namespace vellamir::app
