// Form1, the main window: the lattice picture, the fields and boxes the model
// reads, the two buttons, the step label, the population chart and the step
// timer. It owns the form's run (session::FormRun, which holds the growth
// model), is the model's inputs and the run's view; every rule of the model
// lives in the core, every rule of the form in the session library.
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
#include "session/run_seeds.h"

namespace vellamir::app {

using session::CountHistory;
using session::RunSeeds;

class TForm1 final : public QMainWindow, private ModelInputs, private session::FormView {
  Q_OBJECT

 public:
  // Builds the window and its controls and runs FormCreate. `seeds` replaces
  // the clock as the source of the generator's seeds (tests); the window
  // keeps the reference. With `fixedSeed` the very first run is already the
  // batch runner's run with that seed.
  explicit TForm1(SeedSource* seeds = nullptr, std::optional<std::uint64_t> fixedSeed = std::nullopt,
                  QWidget* parent = nullptr);
  ~TForm1() override;

  // The controls, under their form names.
  QFrame* ZeichenPanel = nullptr;
  QTimer* Timer1 = nullptr;
  QLabel* lbl_Steps = nullptr;
  QPushButton* B_setup = nullptr;
  QLabel* lbl_timesteps = nullptr;
  QPushButton* B_stop = nullptr;
  TLineChart* Chart1 = nullptr;
  QLineEdit* E_probab = nullptr;
  QLabel* Lbl_Prob = nullptr;
  QCheckBox* Cb_rnd = nullptr;
  QLabel* Lbl_death = nullptr;
  QLineEdit* E_death = nullptr;
  QLabel* Lbl_statProb = nullptr;
  QLineEdit* E_statProb = nullptr;
  QCheckBox* Cb_aging = nullptr;
  TImage* DrawImage = nullptr;

  const GrowthModel& Model() const { return run_->Model(); }
  RunSeeds& Seeds() { return run_->Seeds(); }
  const RunSeeds& Seeds() const { return run_->Seeds(); }
  const CountHistory& History() const { return run_->History(); }
  // Every field's text and box's state as they are now.
  ModelSettings CurrentSettings() const;
  // The run on screen as the batch runner repeats it; none while it took
  // its seeds from the clock.
  std::optional<session::RunDescription> RepeatableRun() const { return run_->RepeatableRun(CurrentSettings()); }
  bool ErrorReportOpen() const { return reportOpen_; }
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
  void ApplyToTimer(const session::HandlerOutcome& outcome);
  void StartTimer();
  void StopTimer();

  // ModelInputs: the controls are read when the model needs them.
  std::string Text(std::string ModelSettings::*field) const override;
  bool Box(bool ModelSettings::*box) const override;

  // FormView: the step label, and the signal of a new run.
  void ShowStep(const std::string& label) override;
  void ShowNewRun() override { emit RunStarted(); }

  SeedSource* clock_;
  std::optional<std::uint64_t> fixedSeed_;
  std::unique_ptr<session::FormRun> run_;
  QWidget* imageViewport_ = nullptr;
  bool reportOpen_ = false;
  TextFit textFit_;
  std::vector<QWidget*> controls_;  // those of the layout table, in its order
};

}  // namespace vellamir::app
