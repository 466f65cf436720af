// The desktop program's menus, status bar, seeds and exports on Qt's
// offscreen platform: a fixed-seed run in the window is the batch runner's
// run, byte for byte.
#include "app/window_additions.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "app/command_line.h"
#include "app/form/t_form1.h"
#include "app/form/window_font.h"
#include "app/seed_dialog.h"
#include "batch_files.h"
#include "form_widgets.h"
#include "version.h"

using vellamir::app::kPatienceMs;
using vellamir::app::TForm1;
using vellamir::app::WindowAdditions;

namespace {

// Runs a copied command line through the shell, with the built binary in
// place of the installed one.
QByteArray RunInShell(QString command) {
  // The copied text begins with the installed program's name, so replacing that many characters
  // swaps only the first word. The options and their quoting reach the shell exactly as they were
  // copied.
  command.replace(0, QStringLiteral("vellamir-batch").size(), QStringLiteral(VELLAMIR_BATCH_BINARY));
  QProcess shell;
  shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
  // A timeout after 60 seconds or a nonzero exit comes back as text, so a caller that compares the
  // result with the expected bytes fails and shows what the shell said.
  if (!shell.waitForFinished(60000) || shell.exitCode() != 0) return "shell failed: " + shell.readAllStandardError();
  return shell.readAllStandardOutput();
}

// Closes every message box that opens while `action` runs, and counts them.
int ReportsDuring(const std::function<void()>& action) {
  int reports = 0;
  QTimer poll;
  // A modal box keeps `action` from returning while its own event loop runs, and that loop is what
  // delivers this timer. An action that opens no box and runs no event loop gives 0. Clicking OK
  // lets `action` go on, so two boxes in a row are counted as two.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      ++reports;
      box->button(QMessageBox::Ok)->click();
    }
  });
  poll.start(5);
  action();
  return reports;
}

// Writes fail with "File too large" past `bytes` while this lives, as on a
// full disk, but only for this process and without a mount.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // The default action of SIGXFSZ ends the process. With the signal ignored, the write returns
    // an error instead, which is what the saving code has to see. The signal stays ignored after
    // this object is gone.
    std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // Only the soft limit goes down. The hard limit keeps its old value, because a process without
    // privileges could not raise it again and the destructor could not put the old limit back.
    const rlimit limit{bytes, saved_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }
  // A copy would restore the saved limit when it died, while the first object was still meant to
  // hold it down.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
};

// Every label that shows a text is heard with that text: a fixed
// accessible name must not hide a value.
void ExpectEveryLabelHeardWithItsText(const QWidget& root) {
  // The search goes through all levels below `root`. QVERIFY returns from this function only: a
  // failure is recorded, but the calling test goes on with its next line.
  for (QLabel* label : root.findChildren<QLabel*>()) {
    if (label->text().isEmpty()) continue;
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(label);
    QVERIFY(heard != nullptr);
    // The name has to contain the text, not equal it, so a label may add words around its value.
    QVERIFY2(heard->text(QAccessible::Name).contains(label->text()),
             qPrintable(label->objectName() + QStringLiteral(": ") + heard->text(QAccessible::Name)));
  }
}

// The window with its menus, as the program starts it.
struct Window {
  explicit Window(const vellamir::app::StartOptions& options = {})
      : form(nullptr, options.seed), additions(form, options) {}
  // The form is declared before the additions because members are built in this order and the
  // additions take a reference to it. They are destroyed in reverse, so the additions go while the
  // form still exists.
  TForm1 form;
  WindowAdditions additions;
};

// A menu action by its object name.
QAction* Action(Window& w, const char* name) {
  // The lookup goes by object name, not by menu text. An unknown name ends the whole test program
  // here, so callers use the result without a null check.
  auto* action = w.form.findChild<QAction*>(QString::fromLatin1(name));
  if (action == nullptr) qFatal("no action %s", name);
  return action;
}

// The speed actions, slowest last, as the menu lists them.
QList<QAction*> SpeedActions(Window& w) {
  QList<QAction*> actions;
  for (const vellamir::session::Speed& speed : vellamir::session::Speeds()) {
    // The object name is "speed-" plus the session's name for the speed. The joined string is a
    // temporary that lives until the end of this statement, long enough for the lookup.
    actions << Action(w, (std::string("speed-") + speed.name).c_str());
  }
  return actions;
}

}  // namespace

// Qt Test runs each private slot as a test, calls initTestCase once before them, and calls a slot
// once for each row of its _data partner. The tests share one settings folder, so a speed chosen
// in one window is found by the next. Tests that change the speed therefore end by choosing the
// first one again.
class WindowAdditionsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Paths and organization name are set before the first window exists, so that settings are
    // read from and written to the temporary folder and not to the account that runs the tests.
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
    QCoreApplication::setOrganizationName(QStringLiteral("VellamirTest"));
    vellamir::app::RegisterTahoma();
  }

  void fixedSeedRunEqualsTheBatchRun_data() {
    QTest::addColumn<QString>("probab");
    QTest::addColumn<bool>("aging");
    QTest::addColumn<bool>("randomCells");
    QTest::newRow("defaults") << "100" << false << false;
    QTest::newRow("probab 60 with ageing") << "60" << true << false;
    QTest::newRow("random cells") << "60" << false << true;
  }

  void fixedSeedRunEqualsTheBatchRun() {
    QFETCH(QString, probab);
    QFETCH(bool, aging);
    QFETCH(bool, randomCells);
    Window w({2026, std::nullopt});
    // The window is already running when the fields are changed. The set-up below starts the run
    // again, so every step of the compared run uses these settings.
    Widgets(w.form).E_probab->setText(probab);
    Widgets(w.form).Cb_aging->setChecked(aging);
    Widgets(w.form).Cb_rnd->setChecked(randomCells);
    w.form.B_setupClick();  // a second run with the same seed: the same run
    // The run stops its own timer at step 300. The twelve single steps after it make 312, and the
    // batch run must be given that same number.
    QTRY_VERIFY_WITH_TIMEOUT(!Widgets(w.form).Timer1->isActive(), kPatienceMs);
    QCOMPARE(w.form.Model().TimeStep(), 300);
    for (int i = 0; i < 12; ++i) Action(w, "singleStep")->trigger();  // past the chart's end
    QCOMPARE(w.form.Model().TimeStep(), 312);

    const QString csv = dir_.filePath(QStringLiteral("counts.csv"));
    QVERIFY(w.additions.File().SaveTo("exportCounts", csv));
    // Death and statProb are not passed because the window's fields were not touched either: both
    // sides have to agree on their defaults.
    QStringList arguments{QStringLiteral("--seed"), QStringLiteral("2026"),     QStringLiteral("--steps"),
                          QStringLiteral("312"),    QStringLiteral("--probab"), probab};
    if (aging) arguments << QStringLiteral("--aging");
    if (randomCells) arguments << QStringLiteral("--random-cells");
    const QByteArray batch = RunBatch(arguments);
    // Two things are compared with the same batch output: the exported file, and the output of the
    // copied command. The second also proves that the command carries the seed, the step count and
    // the field values.
    QCOMPARE(ReadAll(csv), batch);
    QCOMPARE(RunInShell(w.additions.File().TextOf("copyCommand")), batch);

    const QString picture = dir_.filePath(QStringLiteral("lattice.png"));
    QVERIFY(w.additions.File().SaveTo("saveLattice", picture));
    RunBatch(arguments + QStringList{QStringLiteral("--snapshot"), dir_.filePath(QStringLiteral("snapshot.png"))});
    // These two are compared as decoded pixels, so the files may be encoded differently. Two
    // images that failed to load would be equal as well, and the size check after this rules that
    // out.
    QCOMPARE(QImage(picture), QImage(dir_.filePath(QStringLiteral("snapshot.png"))));
    QCOMPARE(QImage(picture).size(), QSize(404, 404));

    const QString sites = dir_.filePath(QStringLiteral("sites.png"));
    QVERIFY(w.additions.File().SaveTo("saveSites", sites));
    RunBatch(arguments + QStringList{QStringLiteral("--snapshot"), dir_.filePath(QStringLiteral("scale1.png")),
                                     QStringLiteral("--snapshot-scale"), QStringLiteral("1")});
    // The picture with one pixel per site is held to more: the two files must agree byte for byte.
    QCOMPARE(ReadAll(sites), ReadAll(dir_.filePath(QStringLiteral("scale1.png"))));
  }

  void theChartPictureIsWhatTheChartShows() {
    Window w({7, std::nullopt});
    QTRY_VERIFY_WITH_TIMEOUT(w.form.Model().TimeStep() >= 20, kPatienceMs);
    // Stopping first makes sure that the saved picture and the one taken for comparison show the
    // same step.
    w.form.B_stopClick();
    const QString path = dir_.filePath(QStringLiteral("chart.png"));
    QVERIFY(w.additions.File().SaveTo("saveChart", path));
    // QImage compares the pixel format as well as the pixels, and a picture read back from a PNG
    // may have another format than the one in memory. Both sides are brought to RGB32 first.
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32),
             Widgets(w.form).Chart1->Picture().convertToFormat(QImage::Format_RGB32));
  }

  void singleStepOnlyWhilePausedThroughTheSameHandler() {
    Window w;
    // A new window starts out running, which is why the single step is disabled until startStop
    // has paused it.
    QVERIFY(Widgets(w.form).Timer1->isActive());
    QVERIFY(!Action(w, "singleStep")->isEnabled());
    Action(w, "startStop")->trigger();
    QVERIFY(!Widgets(w.form).Timer1->isActive());
    QVERIFY(Action(w, "singleStep")->isEnabled());
    // The step is read after the pause, so the timer cannot add to it and the single step must
    // move it by exactly one.
    const int step = w.form.Model().TimeStep();
    Action(w, "singleStep")->trigger();
    QCOMPARE(w.form.Model().TimeStep(), step + 1);
    QVERIFY(!Widgets(w.form).Timer1->isActive());
    QVERIFY(w.additions.Status().Counts->text().startsWith(QStringLiteral("step %1:").arg(step + 1)));

    // A text that is not a number makes the step open one report and leaves the step counter where
    // it was, just as a timer step would have to.
    Widgets(w.form).E_statProb->setText(QStringLiteral("x"));
    QCOMPARE(ReportsDuring([&] { Action(w, "singleStep")->trigger(); }), 1);
    QCOMPARE(w.form.Model().TimeStep(), step + 1);
    Widgets(w.form).E_statProb->setText(QStringLiteral("60"));
    Action(w, "newSetup")->trigger();  // the button's handler: a new run, running
    QVERIFY(Widgets(w.form).Timer1->isActive());
    QVERIFY(!Action(w, "singleStep")->isEnabled());
  }

  void speedChangesTheIntervalAndKeepsTheRunState() {
    Window w;
    QCOMPARE(Widgets(w.form).Timer1->interval(), 1);
    QCOMPARE(w.form.Session().CurrentSpeed().intervalMs, 1);
    const auto speeds = SpeedActions(w);
    QCOMPARE(speeds.size(), 5);
    speeds.at(3)->trigger();  // 10 steps per second
    // Ten steps per second means 1000 / 10 = 100 ms between steps.
    QCOMPARE(Widgets(w.form).Timer1->interval(), 100);
    QVERIFY(Widgets(w.form).Timer1->isActive());
    QVERIFY(w.additions.Status().SpeedText->text().contains(QStringLiteral("10 steps/s")));
    Action(w, "startStop")->trigger();
    speeds.at(4)->trigger();
    // The interval is changed here while the run is paused. The next line checks that the change
    // did not start the timer.
    QCOMPARE(Widgets(w.form).Timer1->interval(), 500);
    QVERIFY(!Widgets(w.form).Timer1->isActive());
    // Back to the first speed, since the choice is remembered and the checks at the top of this
    // test and others expect 1 ms in a new window.
    speeds.at(0)->trigger();
    QCOMPARE(Widgets(w.form).Timer1->interval(), 1);
  }

  void theSpeedIsRememberedButNeverTheSeed() {
    {
      // The inner block destroys the first window before the second is built, so what the second
      // one knows can only come from the stored settings.
      Window first;
      SpeedActions(first).at(2)->trigger();  // 30 steps per second
      first.additions.Run().SetSeedChoice(99);
    }
    Window second;
    // Thirty steps per second gives 1000 / 30 = 33.3, cut to whole milliseconds.
    QCOMPARE(Widgets(second.form).Timer1->interval(), 33);
    QCOMPARE(second.form.Session().ChosenSeed(), std::nullopt);
    QCOMPARE(second.additions.Status().Seed->text(), QStringLiteral("seed: clock"));
    SpeedActions(second).at(0)->trigger();
  }

  void seedDialogRefusesBadTextAndChangesNothing_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("letters") << "12x";
    QTest::newRow("negative") << "-1";
    // This is 2 to the power of 64, one more than an unsigned 64-bit seed can hold.
    QTest::newRow("too large") << "18446744073709551616";
    QTest::newRow("empty") << "";
    // A leading space is refused, not trimmed away.
    QTest::newRow("blank") << " 42";
  }

  void seedDialogRefusesBadTextAndChangesNothing() {
    QFETCH(QString, text);
    vellamir::app::SeedDialog dialog(5);
    dialog.Fixed->setChecked(true);
    dialog.SeedText->setText(text);
    dialog.accept();
    // A dialog's result starts at 0, and a refused accept() leaves it there. Choice() must still
    // give the 5 that the dialog was opened with, not a half-read number.
    QCOMPARE(dialog.result(), 0);  // not accepted
    QVERIFY(dialog.Problem->text().contains(QStringLiteral("is not a seed")));
    QCOMPARE(dialog.Choice(), std::optional<std::uint64_t>(5));
  }

  void seedDialogTakesASeedOrTheClock() {
    vellamir::app::SeedDialog fixed(std::nullopt);
    fixed.Fixed->setChecked(true);
    // The largest unsigned 64-bit value, which must come through without passing a signed or
    // floating-point type.
    fixed.SeedText->setText(QStringLiteral("18446744073709551615"));
    fixed.accept();
    QCOMPARE(fixed.result(), int(QDialog::Accepted));
    QCOMPARE(fixed.Choice(), std::optional<std::uint64_t>(18446744073709551615ULL));
    // Opened with a fixed seed, so the empty choice at the end shows that the clock button
    // replaced the 42.
    vellamir::app::SeedDialog clock(42);
    clock.FromClock->setChecked(true);
    clock.accept();
    QCOMPARE(clock.Choice(), std::nullopt);
  }

  void aNewSeedTakesEffectAtTheNextSetup() {
    Window w;
    QVERIFY(!Action(w, "copyCommand")->isEnabled());  // clock seeds cannot be repeated
    QVERIFY(Action(w, "copyCommand")->text().contains(QStringLiteral("needs a fixed seed")));
    // Choosing a seed changes the next run, not the current one. The status line names both, and
    // the command stays disabled because the run on show still has its clock seed.
    w.additions.Run().SetSeedChoice(42);
    QCOMPARE(w.additions.Status().Seed->text(), QStringLiteral("seed: clock (next set-up: 42)"));
    QVERIFY(!Action(w, "copyCommand")->isEnabled());
    Action(w, "newSetup")->trigger();
    QCOMPARE(w.additions.Status().Seed->text(), QStringLiteral("seed: 42"));
    QVERIFY(Action(w, "copyCommand")->isEnabled());
  }

  void aFailedSaveShowsOneReportAndLeavesNoFile() {
    Window w;
    // The proc file system takes no new files, even from root, so this save fails under every
    // account.
    const QString path = QStringLiteral("/proc/vellamir-cannot-be-here.png");
    // Starts as true, so that the check below passes only if SaveTo really returned false.
    bool saved = true;
    QCOMPARE(ReportsDuring([&] { saved = w.additions.File().SaveTo("saveLattice", path); }), 1);
    QVERIFY(!saved);
    QVERIFY(!QFile::exists(path));
    QVERIFY(Widgets(w.form).Timer1->isActive());  // the run goes on
    // The folders of this path do not exist, and the save must report that instead of creating
    // them.
    const QString missing = dir_.filePath(QStringLiteral("no/such/folder/counts.csv"));
    QCOMPARE(ReportsDuring([&] { saved = w.additions.File().SaveTo("exportCounts", missing); }), 1);
    QVERIFY(!QFile::exists(missing));
  }

  // A failed save (here a file-size limit, which fails the writes as a full
  // disk does) shows one report with the system's reason and leaves the
  // earlier file of that name as it was, and no other file.
  void aFailedSaveKeepsTheEarlierFile_data() {
    QTest::addColumn<int>("which");
    QTest::newRow("counts") << 0;
    QTest::newRow("lattice picture") << 1;
    QTest::newRow("chart picture") << 2;
  }

  void aFailedSaveKeepsTheEarlierFile() {
    QFETCH(int, which);
    Window w({5, std::nullopt});
    // The finished run has 300 rows of at least 8 bytes each, so the counts alone come to 2400
    // bytes or more, far past the limit of 64 set below.
    QTRY_VERIFY_WITH_TIMEOUT(!Widgets(w.form).Timer1->isActive(), kPatienceMs);
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("earlier"));
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("old\n");
    earlier.close();
    QSignalSpy failures(&w.additions.File(), &vellamir::app::FileMenu::SaveFailed);
    bool saved = true;
    {
      // The block keeps the limit to the save itself. The earlier file was written before it, and
      // the checks on the folder run after the old limit is back.
      const FileSizeLimit limit(64);
      const std::function<bool(const QString&)> saves[] = {
          [&](const QString& p) { return w.additions.File().SaveTo("exportCounts", p); },
          [&](const QString& p) { return w.additions.File().SaveTo("saveLattice", p); },
          [&](const QString& p) { return w.additions.File().SaveTo("saveChart", p); }};
      QCOMPARE(ReportsDuring([&] { saved = saves[which](path); }), 1);
    }
    QVERIFY(!saved);
    QCOMPARE(failures.size(), 1);
    // The second argument of the signal carries the reason, here the system's text for the error
    // that the size limit causes.
    QCOMPARE(failures.at(0).at(1).toString(), QStringLiteral("File too large"));
    QCOMPARE(ReadAll(path), QByteArray("old\n"));
    // Hidden files are listed too, so a temporary left behind under a dotted name would fail the
    // comparison.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("earlier")});
  }

  // A named pipe, or a device node, is written into and stays what it is.
  void aSaveToAPipeOrADeviceWritesIntoIt() {
    Window w({5, std::nullopt});
    // Paused, so that the history cannot grow between the save and the comparison with CountsCsv.
    w.form.B_stopClick();
    const QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("pipe"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QProcess reader;
    // Opening a pipe for writing waits until somebody reads from it. The reader must be started
    // before the save, or the save would hang.
    reader.start(QStringLiteral("cat"), {fifo});
    QVERIFY(reader.waitForStarted());
    QVERIFY(w.additions.File().SaveTo("exportCounts", fifo));
    QVERIFY(reader.waitForFinished(10000));
    QCOMPARE(reader.readAllStandardOutput(), QByteArray::fromStdString(vellamir::session::CountsCsv(w.form.History())));
    struct stat node {};
    // The node must still be a pipe. A save that writes a temporary and renames it over the target
    // would have left a regular file here.
    QVERIFY(::stat(QFile::encodeName(fifo).constData(), &node) == 0 && S_ISFIFO(node.st_mode));
    if (::geteuid() == 0) {  // a private null device, as root only
      const QByteArray null = QFile::encodeName(folder.filePath(QStringLiteral("null")));
      QVERIFY(::mknod(null.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0);
      QVERIFY(w.additions.File().SaveTo("saveLattice", QString::fromLocal8Bit(null)));
      QVERIFY(::stat(null.constData(), &node) == 0 && S_ISCHR(node.st_mode));
    }
    // Pipes and devices are listed only with the System filter. One entry is expected, or two when
    // the root-only device was made, so no temporary may remain.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), ::geteuid() == 0 ? 2 : 1);
  }

  void everyLabelIsHeardWithItsValue() {
    Window w({42, std::nullopt});
    w.form.B_stopClick();
    w.form.Timer1Timer();
    Action(w, "startStop")->trigger();
    Action(w, "startStop")->trigger();  // paused: the counts are shown at once
    QVERIFY(w.additions.Status().Counts->text().startsWith(QStringLiteral("step ")));
    ExpectEveryLabelHeardWithItsText(w.form);
    // The word that never changes belongs in the description, which leaves the accessible name
    // free for the value.
    QCOMPARE(w.additions.Status().Seed->accessibleDescription(), QStringLiteral("seed"));

    // The refused entry gives the Problem label a text. With no text the helper would skip it.
    vellamir::app::SeedDialog dialog(5);
    dialog.Fixed->setChecked(true);
    dialog.SeedText->setText(QStringLiteral("12x"));
    dialog.accept();
    ExpectEveryLabelHeardWithItsText(dialog);
  }

  // After a refused entry the dialog grows: the reason overlaps nothing and
  // is not cut.
  void seedDialogMakesRoomForTheReason() {
    vellamir::app::SeedDialog dialog(5);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.Fixed->setChecked(true);
    // Fifty digits make a long reason, which forces the label to wrap and the dialog to grow.
    dialog.SeedText->setText(QStringLiteral("12345678901234567890123456789012345678901234567890"));
    dialog.accept();
    // Layout changes are carried out by posted events. Without this call the geometry checked
    // below could still be that from before the refusal.
    QApplication::processEvents();
    QVERIFY(!dialog.Problem->text().isEmpty());
    // A wrapped text needs more height the narrower its label is, so the height is checked against
    // the need at the present width.
    QVERIFY(dialog.Problem->height() >= dialog.Problem->heightForWidth(dialog.Problem->width()));
    QList<QWidget*> shown;
    // Only direct children are taken, because their geometries share the dialog's coordinates. A
    // deeper widget is placed relative to its own parent.
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child->isVisible()) shown << child;
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
      QVERIFY2(dialog.rect().contains(shown[i]->geometry()), qPrintable(shown[i]->metaObject()->className()));
      // Starting below i compares each pair once: with three widgets the pairs are 1-0, 2-0 and
      // 2-1.
      for (qsizetype j = 0; j < i; ++j) {
        QVERIFY2(!shown[i]->geometry().intersects(shown[j]->geometry()),
                 qPrintable(QStringLiteral("%1 overlaps %2")
                                .arg(shown[i]->metaObject()->className(), shown[j]->metaObject()->className())));
      }
    }
  }

  void opensWithTheWholeFormVisibleAndNoScrollBars() {
    Window w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    auto* scroll = qobject_cast<QScrollArea*>(w.form.centralWidget());
    QVERIFY(scroll != nullptr);
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    // The scroll area's viewport has to hold the whole form, which is why neither bar is needed.
    QVERIFY(scroll->viewport()->width() >= TForm1::ContentSize().width());
    QVERIFY(scroll->viewport()->height() >= TForm1::ContentSize().height());
    QCOMPARE(Widgets(w.form).Chart1->geometry(), QRect(416, 112, 369, 320));
  }

  void everyMenuItemHasAShortcutAndAMnemonic() {
    Window w;
    for (QAction* action :
         {Action(w, "startStop"), Action(w, "newSetup"), Action(w, "singleStep"), Action(w, "chooseSeed"),
          Action(w, "saveLattice"), Action(w, "saveChart"), Action(w, "exportCounts"), Action(w, "copyCommand"),
          Action(w, "quit"), Action(w, "shortcuts")}) {
      QVERIFY2(!action->shortcut().isEmpty(), qPrintable(action->text()));
      // In a Qt menu text the ampersand marks the letter that picks the item from the keyboard.
      QVERIFY2(action->text().contains(u'&'), qPrintable(action->text()));
    }
    QCOMPARE(Action(w, "newSetup")->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    QCOMPARE(Action(w, "saveLattice")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(Action(w, "exportCounts")->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    QCOMPARE(Action(w, "quit")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    QCOMPARE(w.form.menuBar()->accessibleName(), QStringLiteral("menu bar"));
  }

  void commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");  // -1: the program runs
    QTest::addColumn<QString>("seen");
    QTest::newRow("none") << QStringList{} << -1 << "";
    QTest::newRow("seed") << QStringList{"--seed", "42"} << -1 << "";
    QTest::newRow("speed") << QStringList{"--speed=10"} << -1 << "";
    QTest::newRow("help") << QStringList{"--help"} << 0 << "--seed S ";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "vellamir " VELLAMIR_VERSION;
    QTest::newRow("bad seed") << QStringList{"--seed", "4x"} << 2 << "not '4x'";
    QTest::newRow("seed too large") << QStringList{"--seed", "18446744073709551616"} << 2 << "--seed needs";
    QTest::newRow("bad speed") << QStringList{"--speed", "7"} << 2 << "--speed takes one of";
    // The batch runner's words, with the option as typed.
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << "vellamir: unknown option '--bogus' (see --help)";
    QTest::newRow("unknown short option") << QStringList{"-x"} << 2 << "unknown option '-x'";
    QTest::newRow("unknown option with a value") << QStringList{"--bogus=1"} << 2 << "unknown option '--bogus=1'";
    QTest::newRow("missing value") << QStringList{"--seed"} << 2 << "option '--seed' needs a value";
    QTest::newRow("stray argument") << QStringList{"file"} << 2 << "unexpected argument 'file'";
  }

  void commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, seen);
    // The parser expects the program name first, as in argv, so it is put in front of each row's
    // arguments.
    const auto line = vellamir::app::ParseCommandLine(QStringList{QStringLiteral("vellamir")} + arguments);
    // An empty exit status means that the program should open its window. It is turned into -1 to
    // fit the rows' number column.
    QCOMPARE(line.exitStatus.value_or(-1), status);
    QVERIFY2((line.output + line.error).contains(seen), qPrintable(line.output + line.error));
    // A refused command line writes to the error text only, so a script reading the output gets
    // nothing.
    if (status == 2) QVERIFY(line.output.isEmpty());
    if (arguments.contains(QStringLiteral("42"))) QCOMPARE(line.options.seed, std::optional<std::uint64_t>(42));
    if (arguments.contains(QStringLiteral("--speed=10"))) QCOMPARE(line.options.speed->intervalMs, 100);
  }

  void copiedCommandKeepsOddFieldTextsAsTyped() {
    // Texts that the shell would otherwise change, and one like an option.
    Window w({3, std::nullopt});
    w.form.B_stopClick();
    // Unquoted, the shell would expand $3 to nothing and leave "C". In the same way the next text
    // would lose its leading space and look like an option.
    Widgets(w.form).E_probab->setText(QStringLiteral("$3C"));
    Widgets(w.form).E_statProb->setText(QStringLiteral(" -20"));
    Widgets(w.form).E_death->setText(QStringLiteral("x1F"));
    Widgets(w.form).Cb_aging->setChecked(true);
    w.form.B_setupClick();
    w.form.B_stopClick();
    // With the timer stopped, the handler is called directly, so the run has exactly 30 steps.
    for (int i = 0; i < 30; ++i) w.form.Timer1Timer();
    const QString csv = dir_.filePath(QStringLiteral("odd.csv"));
    QVERIFY(w.additions.File().SaveTo("exportCounts", csv));
    QCOMPARE(RunInShell(w.additions.File().TextOf("copyCommand")), ReadAll(csv));
  }

 private:
  QTemporaryDir dir_;
  QTemporaryDir settingsDir_;
};

QTEST_MAIN(WindowAdditionsTest)
#include "window_additions_test.moc"
