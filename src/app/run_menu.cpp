/*
 * Builds the Run menu and passes its commands on to the form, its session and the experiment
 * window. Speed changes go through SetSpeed, which updates the form, the check marks and the
 * status line together; a seed choice goes to the session and is then announced by a signal. The
 * form's timer signal decides whether a single step is allowed.
 */
#include "app/run_menu.h"

#include <QActionGroup>
#include <QMenuBar>
#include <QSettings>

#include "app/experiment/experiment_window.h"
#include "app/form/t_form1.h"
#include "app/menu_action.h"
#include "app/seed_dialog.h"
#include "app/status_line.h"

namespace vellamir::app {

namespace {

const QString kSpeedKey = QStringLiteral("speed");

}  // namespace

// The menu is complete before the remembered speed is applied, because SetSpeed walks the actions
// of speeds_ and UpdateRunState uses singleStep_.
RunMenu::RunMenu(TForm1& form, StatusLine& status, QMenuBar& bar) : QObject(&form), form_(form), status_(status) {
  QMenu* run = bar.addMenu(tr("&Run"));
  QAction* startStop = AddMenuAction(run, "startStop", tr("&Start / Stop"), Qt::Key_F5,
                                     tr("Pause or resume the run (the start / stop button)"));
  QAction* newSetup = AddMenuAction(run, "newSetup", tr("&New Setup"), QKeySequence(Qt::CTRL | Qt::Key_N),
                                    tr("Start a new run (the new Setup button)"));
  singleStep_ =
      AddMenuAction(run, "singleStep", tr("Single S&tep"), Qt::Key_F6, tr("One time step while the run is paused"));
  connect(startStop, &QAction::triggered, &form_, &TForm1::B_stopClick);
  connect(newSetup, &QAction::triggered, &form_, &TForm1::B_setupClick);
  connect(singleStep_, &QAction::triggered, &form_, &TForm1::Timer1Timer);

  QMenu* speed = run->addMenu(tr("S&peed"));
  speeds_ = new QActionGroup(this);
  speeds_->setExclusive(true);
  int key = Qt::Key_1;
  for (const session::Speed& choice : session::Speeds()) {
    // The action copies the object name into a QString, so this buffer need not outlive the loop
    // pass.
    const QByteArray name = QByteArray("speed-") + choice.name;
    QAction* action = AddMenuAction(speed, name.constData(), QString::fromLatin1(choice.label),
                                    QKeySequence(Qt::CTRL | Qt::ALT | key++), tr("Run at this speed"));
    action->setCheckable(true);
    action->setData(QString::fromLatin1(choice.name));
    speeds_->addAction(action);
    // The choice is captured by value for use after the loop. Storing it here, and not in
    // SetSpeed, means that only a pick from the menu is remembered.
    connect(action, &QAction::triggered, this, [this, choice] {
      SetSpeed(choice);
      QSettings().setValue(kSpeedKey, QString::fromLatin1(choice.name));
    });
  }
  run->addSeparator();
  QAction* chooseSeed = AddMenuAction(run, "chooseSeed", tr("S&eed..."), QKeySequence(Qt::CTRL | Qt::Key_K),
                                      tr("Seeds from the clock, or a fixed seed that makes runs repeatable"));
  connect(chooseSeed, &QAction::triggered, this, &RunMenu::AskForSeed);
  run->addSeparator();
  QAction* experiment =
      AddMenuAction(run, "experiment", tr("E&xperiment..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
                    tr("Many runs of many settings on every processor, with their means, deviations and plot"));
  connect(experiment, &QAction::triggered, this, [this] { OpenExperiment(); });
  connect(&form_, &TForm1::TimerStateChanged, this, &RunMenu::UpdateRunState);

  const std::optional<session::Speed> remembered =
      session::FindSpeed(QSettings().value(kSpeedKey).toString().toStdString());
  // A name that FindSpeed does not know, or none stored yet, gives the default speed.
  SetSpeed(remembered.value_or(session::DefaultSpeed()));
  UpdateRunState();
}

void RunMenu::SetSpeed(const session::Speed& speed) {
  form_.SetSpeed(speed);
  // Checking an action from code does not emit triggered, so this does not come back to SetSpeed.
  for (QAction* action : speeds_->actions()) {
    action->setChecked(action->data().toString() == QLatin1String(speed.name));
  }
  // The form has the new speed by now, so the status line reads it from the session.
  status_.ShowSpeed(form_.Session());
}

void RunMenu::SetSeedChoice(std::optional<std::uint64_t> seed) {
  // The session is changed before the signal, so that receivers find the new choice there.
  form_.Session().ChooseSeed(seed);
  emit SeedChoiceChanged();
}

void RunMenu::AskForSeed() {
  SeedDialog dialog(form_.Session().ChosenSeed(), &form_);
  if (dialog.exec() == QDialog::Accepted) SetSeedChoice(dialog.Choice());
}

ExperimentWindow& RunMenu::OpenExperiment() {
  // The window is made once and the pointer kept, so later calls bring the same window back; it
  // must therefore not be deleted on closing.
  if (experiment_ == nullptr) experiment_ = new ExperimentWindow(form_);
  experiment_->show();
  experiment_->raise();
  experiment_->activateWindow();
  return *experiment_;
}

void RunMenu::UpdateRunState() { singleStep_->setEnabled(!form_.TimerActive()); }

}  // namespace vellamir::app
