// Form1, the main window: the lattice picture, the fields and boxes the model
// reads, the two buttons, the step label, the population chart and the step
// timer. It is the desktop's adapter over the window's session
// (session::FrontEnd, which holds the form's run and the growth model): it
// pushes every field's text and box's state into the session as they
// change, shows the run's steps, and keeps its timer as the session wishes.
// Every rule of the model lives in the core, every rule of the form in the
// session library. The widgets are its own; other code reaches the form
// through its handlers, signals and session.
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/form/t_image.h"
#include "app/form/t_line_chart.h"
#include "app/form/text_fit.h"
#include "core/model/growth_model.h"
#include "core/runtime/seed_source.h"
#include "session/count_history.h"
#include "session/form_controls.h"
#include "session/form_run.h"
#include "session/front_end.h"

namespace vellamir::app {

using session::CountHistory;

class TForm1 final : public QMainWindow, private session::FormView {
  Q_OBJECT

 public:
  // Builds the window and its controls and runs FormCreate. `seeds` replaces
  // the clock as the source of the generator's seeds (tests); the window
  // keeps the reference. With `fixedSeed` the very first run is already the
  // batch runner's run with that seed.
  explicit TForm1(SeedSource* seeds = nullptr, std::optional<std::uint64_t> fixedSeed = std::nullopt,
                  QWidget* parent = nullptr);
  ~TForm1() override;

  session::FrontEnd& Session() { return *session_; }
  const session::FrontEnd& Session() const { return *session_; }
  const GrowthModel& Model() const { return session_->Run().Model(); }
  const CountHistory& History() const { return session_->Run().History(); }
  bool ErrorReportOpen() const { return reportOpen_; }
  bool TimerActive() const { return Timer1->isActive(); }
  // The speed of the run; an active timer stays active.
  void SetSpeed(const session::Speed& speed);
  // The chart as drawn, at the screen's resolution.
  const QImage& ChartPicture() const { return Chart1->Picture(); }
  // The controls of the layout table of one kind (the fields, say), in the
  // table's order.
  std::vector<QWidget*> ControlsOfKind(session::ControlKind kind) const;
  // The size of the fixed layout, the farthest control's right and bottom edges.
  static QSize ContentSize() { return {session::kFormWidth, session::kFormHeight}; }

 public slots:
  void Timer1Timer();
  void B_setupClick();
  void B_stopClick();

 signals:
  // After the picture and label of a step are updated (for tests and benchmarks).
  void StepDone();
  // Timer1 was started or stopped.
  void TimerStateChanged(bool running);
  // A set-up has started a new run.
  void RunStarted();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void CreateControls(QWidget* content);
  // A control of the layout table by its name.
  QWidget* Control(std::string_view name) const;
  // Sizes the controls with a text to it, from their fixed edges.
  void FitTextsToTheFont();
  void SetTabOrder();
  void SetAccessibleNames();
  void FormCreate();
  void FormDestroy();
  void CreateDrawImage();
  void ShowErrorReport(const std::string& text);
  // Pushes every field's text and box's state into the session as it changes.
  void ConnectInputs();
  // Starts or stops Timer1 as the session wishes.
  void FollowTimerWish();
  void StartTimer();
  void StopTimer();

  // FormView: the step label, and the signal of a new run.
  void ShowStep(const std::string& label) override;
  void ShowNewRun() override { emit RunStarted(); }

  // The controls this code itself uses, under their form names; the others
  // are made from the layout table and reached by their names.
  QFrame* ZeichenPanel = nullptr;
  QTimer* Timer1 = nullptr;
  QLabel* lbl_Steps = nullptr;
  QPushButton* B_setup = nullptr;
  QPushButton* B_stop = nullptr;
  TLineChart* Chart1 = nullptr;
  QLabel* Lbl_statProb = nullptr;
  QLineEdit* E_statProb = nullptr;
  TImage* DrawImage = nullptr;

  SeedSource* clock_;
  std::optional<std::uint64_t> fixedSeed_;
  std::unique_ptr<session::FrontEnd> session_;
  QWidget* imageViewport_ = nullptr;
  bool reportOpen_ = false;
  TextFit textFit_;
  std::vector<QWidget*> controls_;  // those of the layout table, in its order
};

}  // namespace vellamir::app
