/*
 * Attaches menus and a status line to the form and keeps them in step with its run. The
 * constructor builds the menus before it applies the speed and the seed, because both touch menu
 * actions; after that the form's signals drive the updates. A finished step leads to the counts, a
 * change of the timer to Single Step, and a new run to the seed display and Copy Batch Command.
 * The saves share one path: a file dialog, a function that returns the reason of a failure, and
 * one report if that reason is not empty.
 */
#include "app/instrument.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>

#include "app/batch_command.h"
#include "app/exports.h"
#include "app/form/application_title.h"
#include "app/form/t_form1.h"
#include "app/menu_shortcuts_first.h"
#include "app/seed_dialog.h"
#include "version.h"

namespace vellamir::app {

namespace {

const QString kSpeedKey = QStringLiteral("speed");
// Serves both as the delay of the counts refresh and as the limit below which a speed counts as
// fast. At 40 ms the refresh fires at most 25 times a second.
constexpr int kCountsRefreshMs = 40;

QAction* AddAction(QMenu* menu, const QString& text, const QKeySequence& shortcut, const QString& tip) {
  QAction* action = menu->addAction(text);
  action->setShortcut(shortcut);
  action->setStatusTip(tip);
  action->setToolTip(tip);
  return action;
}

}  // namespace

// The order matters: SetSpeed needs status_ and SpeedGroup, UpdateRunState needs SingleStep, and
// UpdateSeedState needs CopyCommand. These pointers are null until the status line and the menus
// exist.
Instrument::Instrument(TForm1& form, const StartOptions& options)
    : QObject(&form), form_(form), speed_(DefaultSpeed()) {
  status_ = std::make_unique<StatusLine>(form_.statusBar());
  form_.menuBar()->setAccessibleName(QStringLiteral("menu bar"));
  CreateFileMenu();
  CreateRunMenu();
  CreateHelpMenu();

  // A default QSettings takes its place from the organization and application names, so both must
  // be set before this object is made.
  const QSettings settings;
  const std::optional<Speed> remembered = FindSpeed(settings.value(kSpeedKey).toString());
  // A speed from the start options wins over the remembered one and is not stored, so it holds for
  // this session alone. The default applies when neither is there.
  SetSpeed(options.speed ? *options.speed : remembered.value_or(DefaultSpeed()));
  if (options.seed) form_.Seeds().Choose(options.seed);

  // Single shot: the first fast step starts the timer, and it stays idle after firing until
  // another fast step comes.
  countsRefresh_.setSingleShot(true);
  countsRefresh_.setInterval(kCountsRefreshMs);
  connect(&countsRefresh_, &QTimer::timeout, this, &Instrument::ShowLastCounts);
  connect(&form_, &TForm1::StepDone, this, &Instrument::UpdateAfterStep);
  connect(&form_, &TForm1::TimerStateChanged, this, &Instrument::UpdateRunState);
  // A refresh still pending from the old run is stopped before the counts are cleared. The seed
  // display follows because the new run may have another seed, or none.
  connect(&form_, &TForm1::RunStarted, this, [this] {
    countsRefresh_.stop();
    status_->ClearCounts();
    UpdateSeedState();
  });
  UpdateRunState();
  UpdateSeedState();
  FitWindowToContent();
  auto* shortcuts = new MenuShortcutsFirst(*form_.menuBar(), this);
  for (QWidget* field : {form_.E_probab, form_.E_death, form_.E_statProb}) field->installEventFilter(shortcuts);
}

Instrument::~Instrument() = default;

void Instrument::CreateRunMenu() {
  QMenu* run = form_.menuBar()->addMenu(tr("&Run"));
  StartStop = AddAction(run, tr("&Start / Stop"), Qt::Key_F5, tr("Pause or resume the run (the start / stop button)"));
  NewSetup = AddAction(run, tr("&New Setup"), QKeySequence(Qt::CTRL | Qt::Key_N),
                       tr("Start a new run (the new Setup button)"));
  SingleStep = AddAction(run, tr("Single S&tep"), Qt::Key_F6, tr("One time step while the run is paused"));
  connect(StartStop, &QAction::triggered, &form_, &TForm1::B_stopClick);
  connect(NewSetup, &QAction::triggered, &form_, &TForm1::B_setupClick);
  // A single step goes through the handler of the form's own timer, so it does what a timed step
  // does. UpdateRunState disables the action while the timer is active.
  connect(SingleStep, &QAction::triggered, &form_, &TForm1::Timer1Timer);

  QMenu* speed = run->addMenu(tr("S&peed"));
  SpeedGroup = new QActionGroup(this);
  SpeedGroup->setExclusive(true);
  // The key codes of the digits are consecutive, so the first speed gets Ctrl+Alt+1, the second
  // Ctrl+Alt+2 and so on. The digits end at 9, which limits this scheme to nine speeds.
  int key = Qt::Key_1;
  for (const Speed& choice : Speeds()) {
    QAction* action = AddAction(speed, QString::fromLatin1(choice.label), QKeySequence(Qt::CTRL | Qt::ALT | key++),
                                tr("Run at this speed"));
    action->setCheckable(true);
    // SetSpeed compares this name with that of the new speed to find the action to check.
    action->setData(QString::fromLatin1(choice.name));
    SpeedGroup->addAction(action);
    // The lambda holds its own copy of the choice, as it runs long after the loop. The speed is
    // stored here and not in SetSpeed, so that a speed set at start-up or by other code does not
    // replace the user's.
    connect(action, &QAction::triggered, this, [this, choice] {
      SetSpeed(choice);
      QSettings().setValue(kSpeedKey, QString::fromLatin1(choice.name));
    });
  }
  run->addSeparator();
  ChooseSeed = AddAction(run, tr("S&eed..."), QKeySequence(Qt::CTRL | Qt::Key_K),
                         tr("Seeds from the clock, or a fixed seed that makes runs repeatable"));
  connect(ChooseSeed, &QAction::triggered, this, &Instrument::AskForSeed);
}

void Instrument::CreateFileMenu() {
  QMenu* file = form_.menuBar()->addMenu(tr("&File"));
  file->setToolTipsVisible(true);  // shows why Copy Batch Command is disabled
  SaveLattice = AddAction(file, tr("Save &Lattice Picture..."), QKeySequence(Qt::CTRL | Qt::Key_S),
                          tr("Save the lattice as a PNG, the pixels of vellamir-batch --snapshot"));
  SaveChart = AddAction(file, tr("Save &Chart Picture..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                        tr("Save the chart as drawn, as a PNG"));
  ExportCountsAction = AddAction(file, tr("&Export Counts..."), QKeySequence(Qt::CTRL | Qt::Key_E),
                                 tr("Save the counts of every step of this run as CSV"));
  CopyCommand = AddAction(file, tr("Copy &Batch Command"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
                          tr("Copy the vellamir-batch command that repeats this run"));
  file->addSeparator();
  Quit = AddAction(file, tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), tr("Close the window"));

  // Both picture commands use the same folder key, so a folder picked for the lattice is offered
  // for the chart as well. The counts have their own.
  connect(SaveLattice, &QAction::triggered, this, [this] {
    AskAndSave(tr("Save Lattice Picture"), QStringLiteral("folders/pictures"), QStringLiteral("lattice.png"),
               tr("PNG pictures (*.png)"), &Instrument::SaveLatticePictureTo);
  });
  connect(SaveChart, &QAction::triggered, this, [this] {
    AskAndSave(tr("Save Chart Picture"), QStringLiteral("folders/pictures"), QStringLiteral("chart.png"),
               tr("PNG pictures (*.png)"), &Instrument::SaveChartPictureTo);
  });
  connect(ExportCountsAction, &QAction::triggered, this, [this] {
    AskAndSave(tr("Export Counts"), QStringLiteral("folders/counts"), QStringLiteral("counts.csv"),
               tr("CSV files (*.csv)"), &Instrument::ExportCountsTo);
  });
  connect(CopyCommand, &QAction::triggered, this, [this] {
    // The command is empty for a run without a seed; the clipboard then keeps what it holds.
    if (const QString command = BatchCommandText(); !command.isEmpty()) QApplication::clipboard()->setText(command);
  });
  connect(Quit, &QAction::triggered, &form_, &QWidget::close);
}

void Instrument::CreateHelpMenu() {
  QMenu* help = form_.menuBar()->addMenu(tr("&Help"));
  Shortcuts = AddAction(help, tr("&Keyboard Shortcuts"), QKeySequence::HelpContents, tr("The keys of every command"));
  About = AddAction(help, tr("&About Vellamir"), QKeySequence(), tr("Version and libraries"));
  connect(Shortcuts, &QAction::triggered, this, &Instrument::ShowShortcuts);
  connect(About, &QAction::triggered, this, &Instrument::ShowAbout);
}

void Instrument::FitWindowToContent() {
  // The window grows by the menu bar and the status bar, so that the whole
  // form shows without scroll bars.
  const QSize content = TForm1::ContentSize();
  form_.resize(content.width(),
               content.height() + form_.menuBar()->sizeHint().height() + form_.statusBar()->sizeHint().height());
}

void Instrument::SetSpeed(const Speed& speed) {
  speed_ = speed;
  form_.Timer1->setInterval(speed.intervalMs);  // an active timer stays active
  // setChecked does not emit triggered, so marking the action neither calls SetSpeed again nor
  // writes the settings.
  for (QAction* action : SpeedGroup->actions()) {
    action->setChecked(action->data().toString() == QLatin1String(speed.name));
  }
  status_->ShowSpeed(QString::fromLatin1(speed.label));
}

// The choice is for the next set-up. The status line is given the seed of the current run and the
// chosen one, which may differ until then, while Copy Batch Command depends on the current run
// alone.
void Instrument::SetSeedChoice(std::optional<std::uint64_t> seed) {
  form_.Seeds().Choose(seed);
  UpdateSeedState();
}

void Instrument::AskForSeed() {
  // The dialog starts from the present choice; cancelling it leaves that choice as it is.
  SeedDialog dialog(form_.Seeds().Chosen(), &form_);
  if (dialog.exec() == QDialog::Accepted) SetSeedChoice(dialog.Choice());
}

void Instrument::UpdateRunState() {
  const bool running = form_.Timer1->isActive();
  SingleStep->setEnabled(!running);
  if (!running) ShowLastCounts();  // a paused or ended run shows its last step exactly
}

void Instrument::UpdateAfterStep() {
  // While the run goes fast, the counts are shown a few dozen times a second
  // (more would cost the step rate and no one can read them); every step
  // shows at once when the run goes slower or is paused.
  const bool fast = form_.Timer1->isActive() && speed_.intervalMs < kCountsRefreshMs;
  if (!fast) {
    ShowLastCounts();
  } else if (!countsRefresh_.isActive()) {
    // Started only when idle: a restart at each step would keep pushing the timeout back, and with
    // steps closer than 40 ms the counts would not appear until the run paused.
    countsRefresh_.start();
  }
}

void Instrument::ShowLastCounts() {
  // Whatever is shown now includes the latest step, so a pending refresh has nothing left to add.
  countsRefresh_.stop();
  const CountHistory& history = form_.History();
  // The length of the history is the step number shown. An empty history leaves the status line as
  // it was.
  if (!history.Empty()) status_->ShowCounts(static_cast<std::int64_t>(history.All().size()), history.Last());
}

// A run has a seed here only if it began with a fixed one. Without it the copy action is disabled,
// and its text and tips say why, because a disabled entry could not explain itself otherwise.
void Instrument::UpdateSeedState() {
  const std::optional<std::uint64_t> current = form_.Seeds().OfCurrentRun();
  status_->ShowSeed(current, form_.Seeds().Chosen());
  CopyCommand->setEnabled(current.has_value());
  const QString reason =
      tr("This run took its seeds from the clock and cannot be repeated: choose a fixed seed "
         "(Run > Seed...) and start a new run.");
  CopyCommand->setText(current ? tr("Copy &Batch Command") : tr("Copy &Batch Command (needs a fixed seed)"));
  CopyCommand->setToolTip(current ? tr("Copy the vellamir-batch command that repeats this run") : reason);
  CopyCommand->setStatusTip(CopyCommand->toolTip());
}

// Passes on the seed, the number of steps recorded so far and the settings, so the text changes as
// the run goes on. An empty result means that the run has no seed to repeat.
QString Instrument::BatchCommandText() const {
  const std::optional<std::uint64_t> seed = form_.Seeds().OfCurrentRun();
  if (!seed) return {};
  const ModelSettings settings{form_.E_probab->text().toStdString(), form_.E_statProb->text().toStdString(),
                               form_.E_death->text().toStdString(), form_.RunRandomCells(),
                               form_.Cb_aging->isChecked()};
  return BatchCommand({*seed, form_.History().All().size(), settings});
}

// The save is passed as a member function, so the dialog and the folder memory are written once
// for three commands. Its result is not needed here, since ReportSave has already told the user of
// a failure.
void Instrument::AskAndSave(const QString& title, const QString& folderKey, const QString& defaultName,
                            const QString& filter, bool (Instrument::*save)(const QString&)) {
  QSettings settings;
  const QString folder = settings.value(folderKey).toString();
  // A remembered folder "/data/runs" and the name "lattice.png" propose "/data/runs/lattice.png";
  // without a folder the proposal is relative to the current directory.
  const QString path = QFileDialog::getSaveFileName(&form_, title, QFileInfo(folder, defaultName).filePath(), filter);
  if (path.isEmpty()) return;  // cancelled
  // The folder is stored before the save runs, so it is remembered even if the save fails.
  settings.setValue(folderKey, QFileInfo(path).absolutePath());
  (this->*save)(path);
}

// An empty reason means success. Otherwise the call blocks until the box is closed, and SaveFailed
// is emitted after that.
bool Instrument::ReportSave(const QString& path, const QString& reason) {
  if (reason.isEmpty()) return true;
  // One report; the run goes on meanwhile.
  QMessageBox box(QMessageBox::Critical, ReportCaption(),
                  tr("Cannot save %1:\n%2").arg(QDir::toNativeSeparators(path), reason), QMessageBox::Ok, &form_);
  // Plain text keeps a path or reason with characters such as "<" from being read as markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
  emit SaveFailed(path, reason);
  return false;
}

bool Instrument::SaveLatticePictureTo(const QString& path) {
  return ReportSave(path, SaveLatticePicture(form_.Model().Raster(), path));
}

bool Instrument::SaveChartPictureTo(const QString& path) {
  return ReportSave(path, SaveChartPicture(form_.Chart1->Picture(), path));
}

bool Instrument::ExportCountsTo(const QString& path) { return ReportSave(path, ExportCounts(form_.History(), path)); }

void Instrument::ShowShortcuts() {
  QString text;
  // The recursive search also finds the Speed submenu, so its actions are listed although the
  // entry that opens it is skipped.
  for (QMenu* menu : form_.menuBar()->findChildren<QMenu*>()) {
    for (const QAction* action : menu->actions()) {
      if (action->shortcut().isEmpty() || action->menu() != nullptr) continue;
      text += action->shortcut().toString(QKeySequence::NativeText) + QStringLiteral("\t") +
              action->text().remove(u'&') + u'\n';
    }
  }
  text += tr("Tab\tthe next field, box or button of the form\nSpace, Enter\tpress the focused button\n");
  QMessageBox box(QMessageBox::Information, tr("Keyboard Shortcuts"), text, QMessageBox::Ok, &form_);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

// QT_VERSION_STR is fixed when the program is built, while qVersion() asks the library loaded now;
// the two can differ.
void Instrument::ShowAbout() {
  QMessageBox::about(
      &form_, tr("About Vellamir"),
      tr("Vellamir %1\n\nA stochastic cellular automaton: a colony grows on a torus, new cells take "
         "one of two states, cells age and die, and a majority rule segregates the states.\n\n"
         "Built with Qt %2, running on Qt %3.")
          .arg(QStringLiteral(VELLAMIR_VERSION), QStringLiteral(QT_VERSION_STR), QString::fromLatin1(qVersion())));
}

}  // namespace vellamir::app
