// What the desktop program offers beyond the form, in a menu bar and a status
// bar attached to it: Run (start / stop, new Setup, single step, speed,
// seed), File (save the lattice and the chart as pictures, export the counts,
// copy the batch command that repeats the run, quit) and Help. It drives the
// form only through the form's own handlers, so the form behaves exactly as
// before until the user asks for more. The speed and the last folders are
// remembered between sessions; the seed mode never is.
#pragma once

#include <QAction>
#include <QActionGroup>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

#include "app/command_line.h"
#include "app/speed.h"
#include "app/status_line.h"

namespace vellamir::app {

class TForm1;

class Instrument final : public QObject {
  Q_OBJECT

 public:
  Instrument(TForm1& form, const StartOptions& options);
  ~Instrument() override;

  QAction* StartStop = nullptr;
  QAction* NewSetup = nullptr;
  QAction* SingleStep = nullptr;
  QAction* ChooseSeed = nullptr;
  QActionGroup* SpeedGroup = nullptr;
  QAction* SaveLattice = nullptr;
  QAction* SaveChart = nullptr;
  QAction* ExportCountsAction = nullptr;
  QAction* CopyCommand = nullptr;
  QAction* Quit = nullptr;
  QAction* Shortcuts = nullptr;
  QAction* About = nullptr;
  StatusLine& Status() { return *status_; }

  void SetSpeed(const Speed& speed);
  const Speed& CurrentSpeed() const { return speed_; }
  // A fixed seed, or none for the clock, from the next set-up on.
  void SetSeedChoice(std::optional<std::uint64_t> seed);

  // The saves behind the File menu, without their file dialogs. Each
  // returns whether it succeeded; a failure shows one report.
  bool SaveLatticePictureTo(const QString& path);
  bool SaveChartPictureTo(const QString& path);
  bool ExportCountsTo(const QString& path);
  // The command that repeats the current run; empty while its seeds came
  // from the clock.
  QString BatchCommandText() const;

 signals:
  // After a save failed and its report was closed (for tests).
  void SaveFailed(const QString& path, const QString& reason);

 private:
  void CreateRunMenu();
  void CreateFileMenu();
  void CreateHelpMenu();
  void FitWindowToContent();
  void UpdateRunState();
  void UpdateAfterStep();
  void ShowLastCounts();
  void UpdateSeedState();
  void AskForSeed();
  void AskAndSave(const QString& title, const QString& folderKey, const QString& defaultName, const QString& filter,
                  bool (Instrument::*save)(const QString&));
  bool ReportSave(const QString& path, const QString& reason);
  void ShowShortcuts();
  void ShowAbout();

  TForm1& form_;
  std::unique_ptr<StatusLine> status_;
  Speed speed_;
  QTimer countsRefresh_;
};

}  // namespace vellamir::app
