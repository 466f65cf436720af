// The status bar: the seed in force, the speed, and the three counts of the
// last step, which stay visible after the chart stops at step 300.
#pragma once

#include <QLabel>
#include <QStatusBar>
#include <cstdint>
#include <optional>

#include "core/model/step_report.h"

namespace vellamir::app {

class StatusLine {
 public:
  explicit StatusLine(QStatusBar* bar);

  // `current`: the seed of the run on screen; `next`: the choice for the
  // next set-up, shown when it differs.
  void ShowSeed(std::optional<std::uint64_t> current, std::optional<std::uint64_t> next);
  void ShowSpeed(const char* label);
  void ShowCounts(std::int64_t step, const StepCounts& counts);
  void ClearCounts();

  QLabel* Seed = nullptr;
  QLabel* SpeedText = nullptr;
  QLabel* Counts = nullptr;
};

}  // namespace vellamir::app
