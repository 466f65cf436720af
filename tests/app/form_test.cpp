// The main window: start-up, the run, the buttons and the error report.
#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QtTest>
#include <functional>

#include "app/form/application_title.h"
#include "app/form/form_layout.h"
#include "app/form/t_form1.h"
#include "app/form/text_fit.h"
#include "app/form/window_font.h"
#include "core/runtime/seed_source.h"
#include "form_widgets.h"

using vellamir::app::ControlKind;
using vellamir::app::ControlRow;
using vellamir::app::FixedEdge;
using vellamir::app::kPatienceMs;
using vellamir::app::TForm1;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

// What an error report showed, read and closed from inside its event loop.
struct ReportSeen {
  int boxes = 0;
  QString title;
  // Tests that wait for a report take an empty text as "not seen yet", so the field must start
  // empty.
  QString text;
  Qt::TextFormat format = Qt::AutoText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
  bool stepRanWhileOpen = false;
};

// Arms a check that runs as soon as a report is open: it waits a while with
// the step timer delivering events, records what it sees and presses OK.
void CloseNextReport(TForm1& form, ReportSeen& seen) {
  // Call this before the action that opens the report: a modal box keeps its caller waiting until
  // it is closed, and only this timer closes it. `seen` is held by reference and must live until
  // then.
  auto* poll = new QTimer(&form);
  QObject::connect(poll, &QTimer::timeout, &form, [&form, &seen, poll] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // No message box is open yet, so the timer keeps asking.
    if (box == nullptr) return;
    // The qWait below runs the event loop, so a timer still active would enter this handler again.
    // deleteLater() is needed because the timer is the sender of the signal being handled.
    poll->stop();
    poll->deleteLater();
    // The step is read before and after a wait of 60 ms. With the form's timer at 1 ms, a run that
    // went on behind the box would show as a difference.
    const int stepBefore = form.Model().TimeStep();
    QTest::qWait(60);
    seen.stepRanWhileOpen = form.Model().TimeStep() != stepBefore;
    // Counts all message boxes under the form, so a second report opened during the wait would
    // make this 2.
    seen.boxes = static_cast<int>(form.findChildren<QMessageBox*>().size());
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.format = box->textFormat();
    seen.icon = box->icon();
    seen.buttons = static_cast<int>(box->buttons().size());
    // Ends the box's own event loop, after which the code that opened the report continues.
    box->button(QMessageBox::Ok)->click();
  });
  poll->start(2);
}

// copy() gives a deep copy, so the picture kept for a later comparison does not change when the
// form paints again.
QImage Picture(const TForm1& form) { return Widgets(form).DrawImage->Picture().copy(); }

}  // namespace

class FormTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    vellamir::app::SetDisplayName();
    vellamir::app::RegisterTahoma();
  }

  void startsWithTheCentreSeedAndARunningTimer() {
    // Nothing in this test runs the event loop, so the timer is active but cannot fire. That is
    // why the step is still 0 and the label still holds its initial text.
    TForm1 form;
    QCOMPARE(Widgets(form).lbl_Steps->text(), QStringLiteral("lbl_Steps"));
    QCOMPARE(form.Model().ColCount(), 101);
    QCOMPARE(form.Model().TimeStep(), 0);
    QCOMPARE(Widgets(form).DrawImage->Picture().size(), QSize(404, 404));
    // 404 pixels for 101 columns make cells of 4 pixels. Pixel 202 falls in cell 50, the middle of
    // 0 to 100, and pixel 199 in its neighbour, cell 49.
    QCOMPARE(Widgets(form).DrawImage->Picture().pixel(202, 202), kWhite);
    QCOMPARE(Widgets(form).DrawImage->Picture().pixel(199, 202), kBlack);
    QCOMPARE(Widgets(form).Chart1->Elements().Count(), 1U);
    QVERIFY(Widgets(form).Timer1->isActive());
    QCOMPARE(Widgets(form).Timer1->interval(), 1);
    QCOMPARE(Widgets(form).Timer1->timerType(), Qt::PreciseTimer);
    QCOMPARE(form.focusWidget(), Widgets(form).B_setup);
    QCOMPARE(form.windowTitle(), QStringLiteral("Vellamir"));
    QCOMPARE(Widgets(form).Chart1->geometry(), QRect(416, 112, 369, 320));
    QCOMPARE(Widgets(form).ZeichenPanel->contentsRect(), QRect(2, 2, 400, 400));
  }

  // Every control of the layout table is there as the table has it: kind,
  // text, place (in Tahoma), focus, buddy and accessible name.
  void controlsAreTheLayoutTable() {
    TForm1 form;
    // The table drives the test, so a row added to it is checked here without further code.
    for (const ControlRow& row : vellamir::app::FormControls()) {
      QWidget* w = form.findChild<QWidget*>(QString::fromLatin1(row.name));
      QVERIFY2(w != nullptr, row.name);
      // A control with a text keeps its fixed edge and grows only to fit it.
      if (row.edge == FixedEdge::kNone) {
        QCOMPARE(w->geometry(), vellamir::app::ToRect(row.place));
      } else {
        // Only the fixed edge is compared exactly. The opposite edge may move outward when the
        // text needs more room than the table gives.
        QCOMPARE(row.edge == FixedEdge::kLeft ? w->x() : w->geometry().right(),
                 row.edge == FixedEdge::kLeft ? vellamir::app::ToRect(row.place).x()
                                              : vellamir::app::ToRect(row.place).right());
        QCOMPARE(w->y(), vellamir::app::ToRect(row.place).y());
        QVERIFY2(w->width() >= vellamir::app::ToRect(row.place).width(), row.name);
      }
      // A negative tab position marks a control that takes no focus. Comparing the two conditions
      // checks both directions: no control may have focus without a position, or a position
      // without focus.
      QCOMPARE(w->focusPolicy() == Qt::NoFocus, row.tabPosition < 0);
      switch (row.kind) {
        case ControlKind::kLabel:
          QVERIFY(qobject_cast<QLabel*>(w) != nullptr);
          // The QString on the right makes this a comparison of the characters; two plain char
          // pointers would be compared by address.
          if (row.name != QStringLiteral("lbl_Steps")) QCOMPARE(qobject_cast<QLabel*>(w)->text(), row.text);
          if (row.buddy != nullptr) QCOMPARE(qobject_cast<QLabel*>(w)->buddy()->objectName(), row.buddy);
          break;
        case ControlKind::kButton:
          QCOMPARE(qobject_cast<QPushButton*>(w)->text(), row.text);
          break;
        case ControlKind::kCheckBox:
          QCOMPARE(qobject_cast<QCheckBox*>(w)->text(), row.text);
          QVERIFY(!qobject_cast<QCheckBox*>(w)->isChecked());
          break;
        case ControlKind::kEdit:
          // row.setting is a pointer to a member of ModelSettings. Applied to a default-built
          // object it yields the model's own default, so the field and the model cannot drift
          // apart unnoticed.
          QCOMPARE(qobject_cast<QLineEdit*>(w)->text().toStdString(), vellamir::ModelSettings{}.*row.setting);
          QCOMPARE(w->accessibleName(), QString::fromUtf8(row.accessibleName));
          break;
      }
    }
    // The form's defaults.
    QCOMPARE(Widgets(form).E_probab->text(), QStringLiteral("100"));
    QCOMPARE(Widgets(form).E_death->text(), QStringLiteral("30"));
    QCOMPARE(Widgets(form).E_statProb->text(), QStringLiteral("60"));
  }

  void tabOrderAndAccessibleNames() {
    TForm1 form;
    QList<QWidget*> order;
    QWidget* w = Widgets(form).B_setup;
    // The focus chain is a ring through all widgets of the window, labels included, so the inner
    // loop passes over those that take no focus or are disabled.
    for (int i = 0; i < 7; ++i, w = w->nextInFocusChain()) {
      while (w->focusPolicy() == Qt::NoFocus || !w->isEnabled()) w = w->nextInFocusChain();
      order << w;
    }
    QCOMPARE(order,
             (QList<QWidget*>{Widgets(form).B_setup, Widgets(form).B_stop, Widgets(form).E_probab, Widgets(form).Cb_rnd,
                              Widgets(form).E_death, Widgets(form).E_statProb, Widgets(form).Cb_aging}));
    QCOMPARE(Widgets(form).Lbl_Prob->buddy(), Widgets(form).E_probab);
    QCOMPARE(Widgets(form).E_statProb->accessibleName(), QStringLiteral("State 1/2 Probability in %"));
    // A screen reader reads the step counter as its number.
    QTRY_VERIFY_WITH_TIMEOUT(form.Model().TimeStep() >= 1, kPatienceMs);
    // Stopping first keeps the step from moving between reading the label and reading the model.
    Widgets(form).B_stop->click();
    QAccessibleInterface* counter = QAccessible::queryAccessibleInterface(Widgets(form).lbl_Steps);
    QVERIFY(counter != nullptr);
    QCOMPARE(counter->text(QAccessible::Name), QString::number(form.Model().TimeStep()));
    QCOMPARE(counter->text(QAccessible::Description), QStringLiteral("Timesteps"));
    QCOMPARE(Widgets(form).ZeichenPanel->accessibleName(), QStringLiteral("lattice"));
  }

  void tabCyclesThroughTheSevenControlsOnly() {
    TForm1 form;
    form.show();
    // Key presses move the focus only in an active window, and QApplication::focusWidget() is null
    // without one.
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), Widgets(form).B_setup);
    QList<QWidget*> visited;
    for (int i = 0; i < 7; ++i) {
      // The key goes to whichever control has the focus at that moment. The seventh Tab must come
      // back to B_setup, which shows that the ring is closed and has no eighth stop.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited << QApplication::focusWidget();
    }
    QCOMPARE(visited,
             (QList<QWidget*>{Widgets(form).B_stop, Widgets(form).E_probab, Widgets(form).Cb_rnd, Widgets(form).E_death,
                              Widgets(form).E_statProb, Widgets(form).Cb_aging, Widgets(form).B_setup}));
  }

  void everyTextFitsInAWiderFontAndKeepsItsEdge() {
    TForm1 form;
    QFont wider(QStringLiteral("DejaVu Sans"));
    wider.setPixelSize(10);
    // The font passes down to the child controls, which must then fit themselves to their texts
    // again.
    form.setFont(wider);
    // QFontInfo tells which font is really in use. If another one was substituted, the checks
    // below would say nothing about the wider font, so the test is skipped.
    if (QFontInfo(Widgets(form).B_setup->font()).family() != QStringLiteral("DejaVu Sans"))
      QSKIP("DejaVu Sans is not installed");
    for (const ControlRow& row : vellamir::app::FormControls()) {
      if (row.edge == FixedEdge::kNone) continue;
      const QWidget* w = form.findChild<QWidget*>(QString::fromLatin1(row.name));
      QVERIFY2(vellamir::app::TextFit::NeededWidth(w) <= w->width(), row.name);
      QVERIFY2(w->width() >= vellamir::app::ToRect(row.place).width(), row.name);
      // A control fixed at its right edge grows to the left, any other one to the right. The row
      // must stay the same in both cases.
      if (row.edge == FixedEdge::kRight) {
        QCOMPARE(w->geometry().right(), vellamir::app::ToRect(row.place).right());
      } else {
        QCOMPARE(w->x(), vellamir::app::ToRect(row.place).x());
      }
      QCOMPARE(w->y(), vellamir::app::ToRect(row.place).y());
    }
    // The one label with a field to its right ends before the field.
    QVERIFY(Widgets(form).Lbl_statProb->geometry().right() < Widgets(form).E_statProb->x());
    QCOMPARE(Widgets(form).E_statProb->geometry(), QRect(742, 48, 27, 20));
  }

  void runsToTheAutomaticStopAtThreeHundred() {
    TForm1 form;
    form.show();
    QTRY_COMPARE_WITH_TIMEOUT(form.Model().TimeStep(), 300, kPatienceMs);
    // At an interval of 1 ms these 20 ms would be enough for further steps, so an unchanged 300
    // shows that the run really stopped.
    QTest::qWait(20);
    QCOMPARE(form.Model().TimeStep(), 300);
    QVERIFY(!Widgets(form).Timer1->isActive());
    QCOMPARE(Widgets(form).lbl_Steps->text(), QStringLiteral("300"));
    QCOMPARE(Widgets(form).Chart1->Elements().Count(), 898U);
  }

  void startStopPausesResumesAndRunsPastThreeHundred() {
    TForm1 form;
    QTRY_VERIFY_WITH_TIMEOUT(form.Model().TimeStep() >= 5, kPatienceMs);
    Widgets(form).B_stop->click();
    QVERIFY(!Widgets(form).Timer1->isActive());
    // The click is handled at once, so no step can come between stopping and reading this number.
    const int paused = form.Model().TimeStep();
    QTest::qWait(50);
    QCOMPARE(form.Model().TimeStep(), paused);
    QTest::keyClick(Widgets(form).B_stop, Qt::Key_Space);  // the keyboard works the buttons too
    QVERIFY(Widgets(form).Timer1->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(form.Model().TimeStep() > paused, kPatienceMs);

    // The resumed run must stop by itself at 300, just as one that was never paused.
    QTRY_COMPARE_WITH_TIMEOUT(Widgets(form).Timer1->isActive(), false, kPatienceMs);
    QCOMPARE(form.Model().TimeStep(), 300);
    // After the automatic stop the same button lets the run go on, and the stop at 300 does not
    // catch it again.
    QTest::keyClick(Widgets(form).B_stop, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(form.Model().TimeStep() >= 320, kPatienceMs);
    QVERIFY(Widgets(form).Timer1->isActive());
    // The chart has as many elements beyond step 320 as it had at step 300, so the later steps
    // append no curve segments.
    QCOMPARE(Widgets(form).Chart1->Elements().Count(), 898U);
    Widgets(form).B_stop->click();
    QCOMPARE(Widgets(form).lbl_Steps->text(), QString::number(form.Model().TimeStep()));
  }

  void newSetupMidRunStartsAfresh() {
    TForm1 form;
    // Waiting for 30 steps makes sure that the step, the chart and the picture have moved away
    // from their starting state, so a reset can be told from no change.
    QTRY_VERIFY_WITH_TIMEOUT(form.Model().TimeStep() >= 30, kPatienceMs);
    Widgets(form).B_stop->click();
    const QString label = Widgets(form).lbl_Steps->text();
    Widgets(form).B_setup->click();
    QCOMPARE(form.Model().TimeStep(), 0);
    QVERIFY(Widgets(form).Timer1->isActive());  // "new Setup" also starts a stopped run
    QCOMPARE(Widgets(form).Chart1->Elements().Count(), 1U);
    QCOMPARE(Widgets(form).lbl_Steps->text(), label);  // the label keeps the old number until step 1
    QCOMPARE(Widgets(form).DrawImage->Picture().pixel(202, 202), kWhite);
    QCOMPARE(Widgets(form).DrawImage->Picture().pixel(198, 202), kBlack);
    QTRY_VERIFY_WITH_TIMEOUT(form.Model().TimeStep() >= 1, kPatienceMs);
    Widgets(form).B_stop->click();
    QCOMPARE(Widgets(form).lbl_Steps->text(), QString::number(form.Model().TimeStep()));
  }

  void badFieldInSetupIsReportedAndChangesNothing() {
    TForm1 form;
    QTRY_VERIFY_WITH_TIMEOUT(form.Model().TimeStep() >= 10, kPatienceMs);
    // The run is stopped before the step, picture and chart are recorded, or an ordinary step
    // could change them and hide what the failed setup did.
    Widgets(form).B_stop->click();
    const int step = form.Model().TimeStep();
    const QImage picture = Picture(form);
    const std::size_t elements = Widgets(form).Chart1->Elements().Count();

    Widgets(form).E_probab->setText(QStringLiteral("abc"));
    ReportSeen seen;
    CloseNextReport(form, seen);
    // The click returns only after the report is closed, so `seen` is filled when the next line
    // reads it.
    Widgets(form).B_setup->click();

    QCOMPARE(seen.text, QStringLiteral("'abc' ist kein g\u00fcltiger Integerwert."));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, 1);
    QCOMPARE(seen.title, QStringLiteral("Vellamir"));  // as the window's caption
    QCOMPARE(form.Model().TimeStep(), step);
    QCOMPARE(Picture(form), picture);
    QCOMPARE(Widgets(form).Chart1->Elements().Count(), elements);
    // A setup that succeeds starts the timer; one that fails must leave the stopped run stopped.
    QVERIFY(!Widgets(form).Timer1->isActive());
    QVERIFY(!form.ErrorReportOpen());
  }

  void badFieldInAStepIsReportedOnceAndPausesTheRun() {
    // Declared before the form, which is given its address, so that it is destroyed after the
    // form.
    vellamir::SplitMixSeedSource seeds(5);
    TForm1 form(&seeds);
    QTRY_VERIFY_WITH_TIMEOUT(form.Model().TimeStep() >= 3, kPatienceMs);
    // The run is still going, so no click is needed: the next step reads the empty field and
    // fails. The report therefore comes from the event loop, and the test has to wait for it.
    Widgets(form).E_death->setText(QString());
    ReportSeen seen;
    CloseNextReport(form, seen);
    QTRY_VERIFY_WITH_TIMEOUT(!seen.text.isEmpty(), kPatienceMs);
    QCOMPARE(seen.text, QStringLiteral("'' ist kein g\u00fcltiger Integerwert."));
    // The box stood open for 60 ms with a 1 ms timer, so a step that failed again on each tick
    // would have opened more than one.
    QCOMPARE(seen.boxes, 1);
    QVERIFY(!seen.stepRanWhileOpen);
    QVERIFY(!Widgets(form).Timer1->isActive());  // paused, so the user can correct the field
    const int step = form.Model().TimeStep();
    QTest::qWait(30);
    QCOMPARE(form.Model().TimeStep(), step);

    Widgets(form).E_death->setText(QStringLiteral("30"));
    // The failed step left the run stopped, so this button starts it again, now with a field that
    // can be read.
    Widgets(form).B_stop->click();
    QTRY_VERIFY_WITH_TIMEOUT(form.Model().TimeStep() > step, kPatienceMs);
  }

  void reportShowsMarkupAsPlainText() {
    TForm1 form;
    // With the run stopped, the bad text is in place before the check is armed, and the second
    // click then starts the step that reports it.
    Widgets(form).B_stop->click();
    Widgets(form).E_statProb->setText(QStringLiteral("<b>x</b><img src=\"y\">"));
    ReportSeen seen;
    CloseNextReport(form, seen);
    Widgets(form).B_stop->click();
    QTRY_VERIFY_WITH_TIMEOUT(!seen.text.isEmpty(), kPatienceMs);
    QCOMPARE(seen.text, QStringLiteral("'<b>x</b><img src=\"y\">' ist kein g\u00fcltiger Integerwert."));
    // Checking the text alone would not be enough: under Qt's AutoText the same string would be
    // shown as rich text, with the tags taken as formatting.
    QCOMPARE(seen.format, Qt::PlainText);
  }

  void closingTheWindowEndsTheEventLoopWithStatusZero() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // With the form as context, the call is dropped if the form is gone first. Closing the last
    // visible window makes Qt leave exec(), which then returns 0.
    QTimer::singleShot(30, &form, [&form] { form.close(); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(form.Model().TimeStep() > 0);  // it ran until closed
  }

  void applicationTitleFollowsTheProgramFile_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/usr/bin/vellamir"
                           << "vellamir";
    // The directory and everything from the first dot on are dropped. The first letter stays as it
    // is and the rest becomes lower case, so "VELLAMIR" turns into "Vellamir" while the row above
    // keeps its small v.
    QTest::newRow("capitals") << "C:/Programs/VELLAMIR.EXE"
                              << "Vellamir";
    // The cut is at the first dot and not the last, so "my.prog.exe" gives "my" and not "my.prog".
    QTest::newRow("dots") << "/opt/my.prog.exe"
                          << "my";
    QTest::newRow("umlaut") << "/x/\u00dcBER"
                            << "\u00dcber";
  }

  void applicationTitleFollowsTheProgramFile() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(vellamir::app::ApplicationTitle(path), title);
  }
};

QTEST_MAIN(FormTest)
#include "form_test.moc"
