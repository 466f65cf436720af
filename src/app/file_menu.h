// File: an action for every output of the session's outputs table (the
// pictures and counts saved as files, the batch command copied), and Quit.
// A failed save shows one report and the run goes on; the last folders are
// remembered between sessions.
#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "session/outputs.h"

class QAction;
class QMenu;
class QMenuBar;

namespace vellamir::app {

class TForm1;

class FileMenu final : public QObject {
  Q_OBJECT

 public:
  // Actions: one by each output's name ("saveLattice", "copyCommand", ...),
  // and "quit".
  FileMenu(TForm1& form, QMenuBar& bar);

  // Saves an output (by its name) to a file, without the file dialog.
  // Returns whether it succeeded; a failure shows one report.
  bool SaveTo(std::string_view output, const QString& path);
  // A copied output's text (by its name); empty when it cannot be made now.
  QString TextOf(std::string_view output) const;
  // The outputs for a run with a fixed seed are there only for one.
  void UpdateRepeatable();

 signals:
  // After a save failed and its report was closed (for tests).
  void SaveFailed(const QString& path, const QString& reason);

 private:
  void AddOutput(QMenu* menu, const session::OutputRow& row);
  void AskAndSave(const session::OutputRow& row);
  std::optional<std::string> OutputBytes(const session::OutputRow& row) const;

  TForm1& form_;
  std::vector<std::pair<const session::OutputRow*, QAction*>> needRepeatableRun_;
};

}  // namespace vellamir::app
