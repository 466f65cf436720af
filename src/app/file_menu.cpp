#include "app/file_menu.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QSettings>

#include "app/exports.h"
#include "app/form/application_title.h"
#include "app/form/plain_message.h"
#include "app/form/t_form1.h"
#include "app/menu_action.h"
#include "session/batch_command.h"

namespace vellamir::app {

FileMenu::FileMenu(TForm1& form, QMenuBar& bar) : QObject(&form), form_(form) {
  QMenu* file = bar.addMenu(tr("&File"));
  file->setToolTipsVisible(true);  // shows why Copy Batch Command is disabled
  QAction* saveLattice =
      AddMenuAction(file, "saveLattice", tr("Save &Lattice Picture..."), QKeySequence(Qt::CTRL | Qt::Key_S),
                    tr("Save the lattice as a PNG, the pixels of vellamir-batch --snapshot"));
  QAction* saveChart =
      AddMenuAction(file, "saveChart", tr("Save &Chart Picture..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                    tr("Save the chart as drawn, as a PNG"));
  QAction* exportCounts =
      AddMenuAction(file, "exportCounts", tr("&Export Counts..."), QKeySequence(Qt::CTRL | Qt::Key_E),
                    tr("Save the counts of every step of this run as CSV"));
  copyCommand_ =
      AddMenuAction(file, "copyCommand", tr("Copy &Batch Command"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
                    tr("Copy the vellamir-batch command that repeats this run"));
  file->addSeparator();
  QAction* quit = AddMenuAction(file, "quit", tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), tr("Close the window"));

  connect(saveLattice, &QAction::triggered, this, [this] {
    AskAndSave(tr("Save Lattice Picture"), QStringLiteral("folders/pictures"), QStringLiteral("lattice.png"),
               tr("PNG pictures (*.png)"), &FileMenu::SaveLatticePictureTo);
  });
  connect(saveChart, &QAction::triggered, this, [this] {
    AskAndSave(tr("Save Chart Picture"), QStringLiteral("folders/pictures"), QStringLiteral("chart.png"),
               tr("PNG pictures (*.png)"), &FileMenu::SaveChartPictureTo);
  });
  connect(exportCounts, &QAction::triggered, this, [this] {
    AskAndSave(tr("Export Counts"), QStringLiteral("folders/counts"), QStringLiteral("counts.csv"),
               tr("CSV files (*.csv)"), &FileMenu::ExportCountsTo);
  });
  connect(copyCommand_, &QAction::triggered, this, [this] {
    if (const QString command = BatchCommandText(); !command.isEmpty()) QApplication::clipboard()->setText(command);
  });
  connect(quit, &QAction::triggered, &form_, &QWidget::close);
  UpdateCopyCommand();
}

void FileMenu::UpdateCopyCommand() {
  const bool repeatable = form_.Seeds().OfCurrentRun().has_value();
  copyCommand_->setEnabled(repeatable);
  copyCommand_->setText(repeatable ? tr("Copy &Batch Command") : tr("Copy &Batch Command (needs a fixed seed)"));
  copyCommand_->setToolTip(repeatable ? tr("Copy the vellamir-batch command that repeats this run")
                                      : tr("This run took its seeds from the clock and cannot be repeated: choose a "
                                           "fixed seed (Run > Seed...) and start a new run."));
  copyCommand_->setStatusTip(copyCommand_->toolTip());
}

QString FileMenu::BatchCommandText() const {
  const std::optional<session::RunDescription> run = form_.RepeatableRun();
  return run ? QString::fromStdString(session::BatchCommand(*run)) : QString();
}

void FileMenu::AskAndSave(const QString& title, const QString& folderKey, const QString& defaultName,
                          const QString& filter, bool (FileMenu::*save)(const QString&)) {
  QSettings settings;
  const QString folder = settings.value(folderKey).toString();
  const QString path = QFileDialog::getSaveFileName(&form_, title, QFileInfo(folder, defaultName).filePath(), filter);
  if (path.isEmpty()) return;  // cancelled
  settings.setValue(folderKey, QFileInfo(path).absolutePath());
  (this->*save)(path);
}

bool FileMenu::ReportSave(const QString& path, const QString& reason) {
  if (reason.isEmpty()) return true;
  // One report; the run goes on meanwhile.
  ShowPlainMessage(&form_, QMessageBox::Critical, ReportCaption(),
                   tr("Cannot save %1:\n%2").arg(QDir::toNativeSeparators(path), reason));
  emit SaveFailed(path, reason);
  return false;
}

bool FileMenu::SaveLatticePictureTo(const QString& path) {
  return ReportSave(path, SaveLatticePicture(form_.Model().Raster(), path));
}

bool FileMenu::SaveChartPictureTo(const QString& path) {
  return ReportSave(path, SaveChartPicture(form_.Chart1->Picture(), path));
}

bool FileMenu::ExportCountsTo(const QString& path) { return ReportSave(path, ExportCounts(form_.History(), path)); }

}  // namespace vellamir::app
