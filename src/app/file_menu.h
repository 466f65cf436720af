// File: save the lattice and the chart as pictures, export the counts of the
// run, copy the vellamir-batch command that repeats the run, quit. A failed
// save shows one report and the run goes on; the last folders are
// remembered between sessions.
#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenuBar;

namespace vellamir::app {

class TForm1;

class FileMenu final : public QObject {
  Q_OBJECT

 public:
  // Actions: "saveLattice", "saveChart", "exportCounts", "copyCommand", "quit".
  FileMenu(TForm1& form, QMenuBar& bar);

  // The saves, without their file dialogs. Each returns whether it
  // succeeded; a failure shows one report.
  bool SaveLatticePictureTo(const QString& path);
  bool SaveChartPictureTo(const QString& path);
  bool ExportCountsTo(const QString& path);
  // The command that repeats the current run; empty while its seeds came
  // from the clock.
  QString BatchCommandText() const;
  // Copy Batch Command is there only for a run with a fixed seed.
  void UpdateCopyCommand();

 signals:
  // After a save failed and its report was closed (for tests).
  void SaveFailed(const QString& path, const QString& reason);

 private:
  void AskAndSave(const QString& title, const QString& folderKey, const QString& defaultName, const QString& filter,
                  bool (FileMenu::*save)(const QString&));
  bool ReportSave(const QString& path, const QString& reason);

  TForm1& form_;
  QAction* copyCommand_ = nullptr;
};

}  // namespace vellamir::app
