// Costs of the desktop program (the window with its menus and status bar)
// on Qt's offscreen platform: one timer
// handler with its repaints, a full chart repaint, a whole run through the
// event loop against the bare timer, start-up to the first frame, the
// peak memory of a run, and an experiment of 200 runs x 300 steps in the
// experiment window with the event loop's longest lateness meanwhile.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QTimer>
#include <fstream>
#include <string>

#include "app/experiment/experiment_window.h"
#include "app/form/t_form1.h"
#include "app/form/window_font.h"
#include "app/window_additions.h"

namespace vellamir::app {
namespace {

// Kilobytes of the process's peak resident memory.
double PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6));
  }
  return 0.0;
}

// The window as the program starts it: the form with its menus, status bar
// and count history.
struct Window {
  TForm1 form;
  WindowAdditions additions{form, {}};
};

void BM_TimerHandler(benchmark::State& state) {
  Window window;
  TForm1& form = window.form;
  form.show();
  // The timer stays active, as in a run at the Fastest speed, but far too
  // slow to fire here: the benchmark calls the handler itself.
  form.findChild<QTimer*>(QStringLiteral("Timer1"))->setInterval(1000000);
  QCoreApplication::processEvents();
  for (auto _ : state) {
    if (form.Model().TimeStep() >= 299) {
      state.PauseTiming();
      form.B_setupClick();
      form.findChild<QTimer*>(QStringLiteral("Timer1"))->setInterval(1000000);
      QCoreApplication::processEvents();
      state.ResumeTiming();
    }
    form.Timer1Timer();
    QCoreApplication::processEvents();  // the repaints the step asked for
  }
}
BENCHMARK(BM_TimerHandler)->Unit(benchmark::kMicrosecond);

void BM_ChartFullRepaint(benchmark::State& state) {
  TLineChart chart;
  chart.resize(369, 320);
  chart.Scale1X().SetRangeHigh(300.0);
  chart.Scale1Y().SetRangeHigh(10301.0);
  chart.MoveTo(0, 0);
  for (int step = 1; step < 300; ++step) {
    chart.SetDataColor(clRed);
    chart.Line(step - 1, step * 30, step, step * 30 + 30);
    chart.SetDataColor(clGreen);
    chart.Line(step - 1, step * 20, step, step * 20 + 20);
    chart.SetDataColor(clBlue);
    chart.Line(step - 1, step * 10, step, step * 10 + 10);
  }
  for (auto _ : state) {
    chart.ScalesChanged();  // forget the kept picture
    chart.SelectLayer(1);
  }
  state.counters["elements"] = static_cast<double>(chart.Elements().Count());
}
BENCHMARK(BM_ChartFullRepaint)->Unit(benchmark::kMicrosecond);

// A whole run of 300 steps at the 1 ms timer, through the event loop.
void BM_Run300Steps(benchmark::State& state) {
  Window window;
  TForm1& form = window.form;
  form.show();
  for (auto _ : state) {
    QEventLoop loop;
    QObject::connect(&form, &TForm1::StepDone, &loop, [&] {
      if (!form.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive()) loop.quit();
    });
    form.B_setupClick();
    loop.exec();
  }
  state.counters["peak_rss_MB"] = PeakResidentKb() / 1024.0;
}
BENCHMARK(BM_Run300Steps)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor for that run: 300 empty ticks of the same timer.
void BM_300EmptyTicks(benchmark::State& state) {
  for (auto _ : state) {
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1);
    QEventLoop loop;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
      if (++ticks == 300) loop.quit();
    });
    timer.start();
    loop.exec();
  }
}
BENCHMARK(BM_300EmptyTicks)->Unit(benchmark::kMillisecond)->Iterations(5);

// Creating the window (controls, lattice, first set-up) and showing it, up
// to the first painted frame of the lattice.
class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return QObject::eventFilter(watched, event);
  }
  bool painted = false;
};

void BM_StartupToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    Window window;
    TForm1& form = window.form;
    FirstPaint watcher;
    form.findChild<QWidget*>(QStringLiteral("DrawImage"))->installEventFilter(&watcher);
    form.show();
    while (!watcher.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
  }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The experiment window's 200 runs x 300 steps with the form's defaults, as
// `vellamir-batch --runs 200 --summary` runs them; meanwhile a timer asks
// for the event loop every 10 ms, and the longest it waited past that is
// the window's worst unresponsive moment.
void BM_Experiment200Runs(benchmark::State& state) {
  Window window;
  window.form.findChild<QAction*>(QStringLiteral("experiment"))->trigger();
  auto* experiment = window.form.findChild<ExperimentWindow*>(QStringLiteral("experimentWindow"));
  experiment->findChild<QLineEdit*>(QStringLiteral("runsPerSetting"))->setText(QStringLiteral("200"));
  double worstLateMs = 0.0;
  for (auto _ : state) {
    QEventLoop loop;
    QObject::connect(experiment, &ExperimentWindow::JobEnded, &loop, &QEventLoop::quit);
    QElapsedTimer sinceTick;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      worstLateMs = std::max(worstLateMs, static_cast<double>(sinceTick.nsecsElapsed()) * 1e-6 - 10.0);
      sinceTick.start();
    });
    sinceTick.start();
    tick.start(10);
    experiment->findChild<QPushButton*>(QStringLiteral("runExperiment"))->click();
    loop.exec();
  }
  state.counters["worst_late_ms"] = worstLateMs;
}
BENCHMARK(BM_Experiment200Runs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace vellamir::app

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QElapsedTimer clock;
  clock.start();
  QApplication application(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("VellamirBenchmark"));  // settings of its own
  vellamir::app::RegisterTahoma();
  const double applicationStartMs = static_cast<double>(clock.nsecsElapsed()) * 1e-6;
  benchmark::Initialize(&argc, argv);
  benchmark::AddCustomContext("application_start_ms", std::to_string(applicationStartMs));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
