// Thousands of random user actions against the running window: clicks on
// both buttons and both boxes, every kind of text typed into the fields,
// error reports closed as they come. After each action: at most one report
// open, no step while one was open, the step counter moving only as the
// buttons and the timer allow, the window answering, and memory flat.
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QtTest>
#include <fstream>
#include <random>
#include <string>

#include "app/form/t_form1.h"
#include "app/form/window_font.h"
#include "form_widgets.h"

using vellamir::app::TForm1;

namespace {

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// Simulated key presses exist for printable ASCII only.
QString Printable(const QString& text) {
  QString printable;
  for (const QChar c : text) {
    if (c.unicode() >= 32 && c.unicode() < 127) printable += c;
  }
  return printable;
}

class RandomText {
 public:
  explicit RandomText(std::mt19937& random) : random_(random) {}

  QString Next() {
    switch (Pick(9)) {
      case 0:
        return QString::number(static_cast<std::int32_t>(random_()));
      case 1:
        return QString::number(Pick(201) - 50);
      case 2:
        return QStringLiteral("$") + QString::number(random_(), 16).toUpper();
      case 3:
        return QString();
      case 4:
        return QString(1 << 20, QLatin1Char('7'));  // 1 MB; the field keeps what it can hold
      case 5:
        return QStringLiteral("<b>x</b><img src=\"y\">&amp;");
      case 6:
        return QStringLiteral("\u00dcn\u00efc\u00f8d\u00e9 \U0001F600");
      case 7:
        return QStringLiteral("  42");
      default: {
        QString garbage;
        for (int i = Pick(12); i > 0; --i) garbage += QChar(static_cast<char16_t>(32 + Pick(95)));
        return garbage;
      }
    }
  }
  int Pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

 private:
  std::mt19937& random_;
};

}  // namespace

class SoakTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { vellamir::app::RegisterTahoma(); }

  void survivesRandomUserActions() {
    constexpr int kActions = 3000;
    std::mt19937 random(20261215);
    RandomText texts(random);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    int reportsClosed = 0;
    int stepsWhileOpen = 0;
    int mostBoxes = 0;
    // Closes each report as it appears, after checking that the step timer,
    // which keeps firing inside the report's own event loop, ran no step.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, &form, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      const int step = form.Model().TimeStep();
      QTest::qWait(3);
      if (form.Model().TimeStep() != step) ++stepsWhileOpen;
      mostBoxes = std::max(mostBoxes, static_cast<int>(form.findChildren<QMessageBox*>().size()));
      box->button(QMessageBox::Ok)->click();
      ++reportsClosed;
    });
    closer.start(2);

    QLineEdit* fields[] = {Widgets(form).E_probab, Widgets(form).E_death, Widgets(form).E_statProb};
    long residentEarly = 0;
    int violations = 0;
    long stepsRun = 0;
    // The actions go on past kActions until runs have made a thousand steps
    // between them, however slow the machine, and stop at twenty times as
    // many should they never get going.
    for (int action = 0; action < kActions || (stepsRun <= 1000 && action < 20 * kActions); ++action) {
      if (action == 500) residentEarly = ResidentKb();
      const int stepBefore = form.Model().TimeStep();
      const bool runningBefore = Widgets(form).Timer1->isActive();
      const int kind = texts.Pick(12);
      QElapsedTimer clock;
      clock.start();
      switch (kind) {
        case 0:
          Widgets(form).B_setup->click();
          break;
        case 1:
          Widgets(form).B_stop->click();
          break;
        case 2:
          Widgets(form).Cb_rnd->click();
          break;
        case 3:
          Widgets(form).Cb_aging->click();
          break;
        case 4:
          QTest::keyClicks(fields[texts.Pick(3)], Printable(texts.Next()).left(6));
          break;
        case 5:
          fields[texts.Pick(3)]->clear();
          break;
        case 6:
        case 7:
        case 8: {
          QLineEdit* field = fields[texts.Pick(3)];
          field->setText(texts.Pick(3) == 0 ? texts.Next() : QString::number(texts.Pick(120)));
          break;
        }
        default:
          // What a user does after a report: correct the fields and go on,
          // so that runs get going between the errors.
          for (QLineEdit* field : fields) field->setText(QString::number(1 + texts.Pick(100)));
          if (!Widgets(form).Timer1->isActive()) Widgets(form).B_stop->click();
          break;
      }
      QTest::qWait(2);
      if (clock.elapsed() > 60000) ++violations;  // the window stopped answering

      const int stepAfter = form.Model().TimeStep();
      stepsRun += std::max(0, stepAfter - (kind == 0 ? 0 : stepBefore));
      const bool buttonPressed = kind == 0 || kind == 1 || kind > 8;
      if (kind != 0 && stepAfter < stepBefore) ++violations;                          // only "new Setup" goes back
      if (!runningBefore && !buttonPressed && stepAfter != stepBefore) ++violations;  // no step while stopped
      if (Widgets(form).Chart1->Elements().Count() > 898) ++violations;
      if (form.findChildren<QMessageBox*>().size() > 1) ++violations;
      if (violations > 0)
        QFAIL(qPrintable(QStringLiteral("invariant broken at action %1 (kind %2)").arg(action).arg(kind)));
    }
    closer.stop();

    qInfo("soak: %d actions, %d error reports closed, %ld steps run", kActions, reportsClosed, stepsRun);
    QVERIFY(stepsRun > 1000);
    QCOMPARE(stepsWhileOpen, 0);
    QVERIFY(mostBoxes <= 1);
    QVERIFY(reportsClosed > 0);
    const long growthKb = ResidentKb() - residentEarly;
    qInfo("soak: resident memory grew by %ld kB over the last %d actions", growthKb, kActions - 500);
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory back in quarantine, so resident
    // memory says nothing there; its leak check covers that build instead.
    QVERIFY2(growthKb < 32 * 1024, "memory kept growing");
#endif
  }
};

QTEST_MAIN(SoakTest)
#include "soak_test.moc"
