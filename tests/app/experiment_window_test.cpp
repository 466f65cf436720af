// The desktop's experiment window on Qt's offscreen platform: its downloads
// are the batch runner's bytes; it pauses, resumes and cancels without
// blocking the window; a bad list is reported and nothing runs.
#include "app/experiment/experiment_window.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "app/form/t_form1.h"
#include "app/window_additions.h"
#include "batch_files.h"

using vellamir::app::ExperimentWindow;
using vellamir::app::TForm1;
using vellamir::app::WindowAdditions;
using State = vellamir::experiment::ExperimentJob::State;

namespace {

// The search goes through all descendants. The result is null if the name is absent or belongs to
// a widget of another type, so a wrong T looks the same as a missing control.
template <typename T>
T* Child(const QWidget& window, const char* name) {
  return window.findChild<T*>(QString::fromLatin1(name));
}

void Type(const QWidget& window, const char* name, const QString& text) {
  // A failed QVERIFY2 returns from this helper only. The test is marked as failed, but the caller
  // goes on with its next line.
  QLineEdit* line = Child<QLineEdit>(window, name);
  QVERIFY2(line != nullptr, name);
  line->setText(text);
}

void ChooseBoth(const QWidget& window, const char* name) {
  auto* box = Child<QComboBox>(window, name);
  QVERIFY2(box != nullptr, name);
  // Entry 3 varies the setting over both values: the pause test compares its result with the batch
  // runner's "aging=off,on".
  box->setCurrentIndex(3);
}

// The window with its menus, and the experiment window opened from Run.
struct Windows {
  // The order of the members matters: additions takes a reference to form, so form has to be built
  // first and destroyed last.
  TForm1 form;
  WindowAdditions additions{form, {}};
  // Found among the form's children, so the form owns it and it must not be deleted here. It stays
  // null if the menu action or the window is not found.
  ExperimentWindow* experiment = nullptr;
  Windows() {
    QAction* open = form.findChild<QAction*>(QStringLiteral("experiment"));
    // The window is looked up on the next line without running the event loop, so the action must
    // create it before trigger() returns.
    if (open != nullptr) open->trigger();
    experiment = form.findChild<ExperimentWindow*>(QStringLiteral("experimentWindow"));
  }
};

// Runs `action` and waits until the job it starts or stops has ended (the
// end may come within the action itself, as a cancel's does).
bool EndsAfter(const ExperimentWindow& window, const std::function<void()>& action) {
  // The spy must be connected before the action runs, or an end signalled inside the action would
  // be lost. The check for recorded signals then comes before wait(), which only notices a signal
  // that arrives during the wait.
  QSignalSpy ended(&window, &ExperimentWindow::JobEnded);
  action();
  return !ended.isEmpty() || ended.wait(-1);
}

}  // namespace

class ExperimentWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("vellamir-experiment-window-test")); }

  void downloadsAreTheBatchRunnersBytes() {
    Windows windows;
    QVERIFY(windows.experiment != nullptr);
    QVERIFY(windows.experiment->isVisible());
    const ExperimentWindow& window = *windows.experiment;
    Type(window, "firstSeed", QStringLiteral("41"));
    Type(window, "runsPerSetting", QStringLiteral("3"));
    Type(window, "steps", QStringLiteral("80"));
    // Two values make two settings. With 3 runs each that is 6 runs, and at 80 steps each 480
    // steps in all, as the plan label must say.
    Type(window, "list-probab", QStringLiteral("35,70"));
    Child<QCheckBox>(window, "perRunRows")->setChecked(true);
    QCOMPARE(Child<QLabel>(window, "plan")->text(),
             QStringLiteral("2 settings x 3 runs = 6 runs of 80 steps (480 steps)"));
    QVERIFY(!Child<QPushButton>(window, "saveSummary")->isEnabled());
    QVERIFY(EndsAfter(window, [&] { Child<QPushButton>(window, "runExperiment")->click(); }));
    QCOMPARE(windows.experiment->Job()->CurrentState(), State::kFinished);
    QVERIFY(Child<QPushButton>(window, "saveSummary")->isEnabled());
    // The table has a row for each setting, not for each run: 2, although 6 runs were made.
    QCOMPARE(Child<QTableWidget>(window, "finalStep")->rowCount(), 2);

    QTemporaryDir dir;
    const QStringList base = {"--seed", "41", "--runs", "3", "--steps", "80", "--vary", "probab=35,70"};
    // Each name serves three times: as the button's object name, as the key SaveTo takes, and as
    // the file name read back below.
    for (const char* name : {"saveSummary", "savePerRun", "savePlot", "saveMetadata"}) {
      QVERIFY2(windows.experiment->SaveTo(name, dir.filePath(QString::fromLatin1(name))), name);
    }
    // This batch run also writes batch.png, which the next comparison reads, so the two must stay
    // in this order.
    QCOMPARE(ReadAll(dir.filePath("saveSummary")),
             RunBatch(base + QStringList{"--summary", "--plot", dir.filePath("batch.png")}));
    QCOMPARE(ReadAll(dir.filePath("savePlot")), ReadAll(dir.filePath("batch.png")));
    // Without --summary the batch runner prints the rows of the single runs, which is what the
    // per-run download holds.
    QCOMPARE(ReadAll(dir.filePath("savePerRun")), RunBatch(base));
    QVERIFY(ReadAll(dir.filePath("saveMetadata")).contains("\"run_count\": 6"));

    // The copied command, run through the shell, writes the same summary.
    QString command = windows.experiment->TextOf("copyExperimentCommand");
    QVERIFY(command.startsWith(QStringLiteral("vellamir-batch ")));
    // Only the leading program name is exchanged for the binary under test; the arguments stay
    // exactly as the user would paste them.
    command.replace(0, QStringLiteral("vellamir-batch").size(), QStringLiteral(VELLAMIR_BATCH_BINARY));
    QProcess shell;
    // The command names its plot file without a directory, so the working directory decides where
    // vellamir-plot.png lands. The last comparison expects it in the temporary one.
    shell.setWorkingDirectory(dir.path());
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    QVERIFY(shell.waitForFinished(-1));
    QCOMPARE(shell.readAllStandardOutput(), ReadAll(dir.filePath("saveSummary")));
    QCOMPARE(ReadAll(dir.filePath("vellamir-plot.png")), ReadAll(dir.filePath("savePlot")));
  }

  void pauseAndResumeEndWithTheSameBytesAndCancelKeepsNothing() {
    Windows windows;
    const ExperimentWindow& window = *windows.experiment;
    // 80 runs of 1000 steps on two workers: far more than they finish
    // between Run and Pause on any machine, however loaded.
    Type(window, "runsPerSetting", QStringLiteral("40"));
    Type(window, "steps", QStringLiteral("1000"));
    Type(window, "workers", QStringLiteral("2"));  // the bytes are the same for any number
    ChooseBoth(window, "list-aging");
    auto* run = Child<QPushButton>(window, "runExperiment");
    auto* pause = Child<QPushButton>(window, "pauseExperiment");
    // The whole cycle of run, pause and resume happens inside the action, and the job ends during
    // the wait that follows. QVERIFY and QCOMPARE in the lambda leave only the lambda when they
    // fail.
    QVERIFY(EndsAfter(window, [&] {
      run->click();
      pause->click();
      // No events are processed between the clicks and this check, so the job must report the
      // pause as soon as click() returns.
      QCOMPARE(windows.experiment->Job()->CurrentState(), State::kPaused);
      QVERIFY(!run->isEnabled());
      QTest::qWait(50);  // the window goes on meanwhile
      // The same button resumes a paused job; without this second click the job would not end.
      pause->click();
    }));
    QTemporaryDir dir;
    QVERIFY(windows.experiment->SaveTo("saveSummary", dir.filePath("paused.csv")));
    // The seed was not typed, so "--seed 1" also checks the window's default. Neither the pause
    // nor the two workers may change a byte.
    QCOMPARE(ReadAll(dir.filePath("paused.csv")),
             RunBatch({"--seed", "1", "--runs", "40", "--steps", "1000", "--vary", "aging=off,on", "--summary"}));

    // Two settings with 2000 runs each make 4000 runs of 1000 steps, so the cancel comes long
    // before the work could finish.
    Type(window, "runsPerSetting", QStringLiteral("2000"));
    QVERIFY(EndsAfter(window, [&] {
      run->click();
      Child<QPushButton>(window, "cancelExperiment")->click();
    }));
    QCOMPARE(windows.experiment->Job()->CurrentState(), State::kCancelled);
    QVERIFY(Child<QLabel>(window, "progress")->text().startsWith(QStringLiteral("Cancelled after")));
    QVERIFY(!Child<QPushButton>(window, "saveSummary")->isEnabled());
    // A cancelled job leaves no result behind: the command text is empty, the save button is off,
    // and Run can be used again.
    QCOMPARE(windows.experiment->TextOf("copyExperimentCommand"), QString());
    QVERIFY(run->isEnabled());
  }

  void aBadListIsReportedAndNothingRuns() {
    Windows windows;
    const ExperimentWindow& window = *windows.experiment;
    Type(window, "list-death", QStringLiteral("5,x"));
    // The message names only the bad item, x, and not the whole list. It appears on the change of
    // text, before any button is pressed.
    QCOMPARE(Child<QLabel>(window, "plan")->text(), QString::fromUtf8("'x' ist kein gültiger Integerwert."));
    auto* run = Child<QPushButton>(window, "runExperiment");
    QVERIFY(!run->isEnabled());
    // click() on a disabled button does nothing, so no job is created and Job() stays null.
    run->click();
    QCOMPARE(windows.experiment->Job(), nullptr);
    // The form's value shows where a list is left empty.
    QCOMPARE(Child<QLineEdit>(window, "list-probab")->placeholderText(), QStringLiteral("as the form: 100"));
  }

  void everyControlIsNamedAndReachable() {
    Windows windows;
    const ExperimentWindow& window = *windows.experiment;
    int controls = 0;
    // The search also returns the inner parts of Qt's composite widgets. Those without a name or
    // with Qt's own "qt_" prefix are skipped, and so is whatever is not a line edit, combo box or
    // button.
    for (QWidget* control : window.findChildren<QWidget*>()) {
      const bool ours = !control->objectName().isEmpty() && !control->objectName().startsWith(QLatin1String("qt_"));
      if (!ours || (qobject_cast<QLineEdit*>(control) == nullptr && qobject_cast<QComboBox*>(control) == nullptr &&
                    qobject_cast<QAbstractButton*>(control) == nullptr)) {
        continue;
      }
      // The total must be 16 fixed controls plus one for each output, so a new control has to be
      // added to the sum below as well.
      ++controls;
      QVERIFY2(control->focusPolicy() & Qt::TabFocus, qPrintable(control->objectName()));
      QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(control);
      QVERIFY2(heard != nullptr && !heard->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
    }
    // seed, runs, steps; the five inputs; per-run rows; workers; run, pause,
    // cancel; the counts shown; the outputs
    QCOMPARE(controls, 3 + 5 + 1 + 1 + 3 + 3 + static_cast<int>(vellamir::session::ExperimentOutputs().size()));
  }
};

QTEST_MAIN(ExperimentWindowTest)
#include "experiment_window_test.moc"
