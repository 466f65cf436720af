// Run: start / stop and new Setup (the form's two buttons), a single step
// while paused, the speed (remembered between sessions), the seed (never
// remembered) and the experiment window. It drives the form only through
// the form's own handlers.
#pragma once

#include <QObject>
#include <cstdint>
#include <optional>

#include "session/speed.h"

class QAction;
class QActionGroup;
class QMenuBar;

namespace vellamir::app {

class ExperimentWindow;
class StatusLine;
class TForm1;

class RunMenu final : public QObject {
  Q_OBJECT

 public:
  // Actions: "startStop", "newSetup", "singleStep", "chooseSeed",
  // "experiment", and "speed-NAME" for each speed.
  RunMenu(TForm1& form, StatusLine& status, QMenuBar& bar);

  void SetSpeed(const session::Speed& speed);
  // A fixed seed, or none for the clock, from the next set-up on.
  void SetSeedChoice(std::optional<std::uint64_t> seed);
  // The experiment window, made when first opened; shown and raised.
  ExperimentWindow& OpenExperiment();

 signals:
  void SeedChoiceChanged();

 private:
  void UpdateRunState();
  void AskForSeed();

  TForm1& form_;
  StatusLine& status_;
  QAction* singleStep_ = nullptr;
  QActionGroup* speeds_ = nullptr;
  ExperimentWindow* experiment_ = nullptr;
};

}  // namespace vellamir::app
