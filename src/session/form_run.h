// What Form1 does with the model, whatever draws it: the model on the
// lattice panel's size, read through the form's inputs, its report feeding
// the step label, the counts' history and the chart, and the seeds of its
// runs. The handlers of the timer and the two buttons say what the front
// end's timer is to do and what error report it is to show; the front end
// owns the controls, the timer and the dialog.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "chart/line_chart.h"
#include "core/model/model_inputs.h"
#include "core/model/step_report.h"
#include "session/batch_command.h"
#include "session/chart_report.h"
#include "session/count_history.h"
#include "session/run_seeds.h"

namespace vellamir {
class GrowthModel;
}  // namespace vellamir

namespace vellamir::session {

// What a handler asks of its front end.
struct HandlerOutcome {
  std::optional<bool> timerRuns;  // start (true) or stop (false) the timer; none: leave it
  std::string report;             // the error report's text; empty: none
};

// What the form shows of a run besides the picture and the chart.
class FormView {
 public:
  virtual ~FormView() = default;
  virtual void ShowStep(const std::string& label) = 0;
  // A set-up has started a new run.
  virtual void ShowNewRun() {}
};

class FormRun final : private StepReport {
 public:
  // The inputs, chart and view must outlive the run. `clock` replaces the
  // clock as the source of seeds (tests); with `fixedSeed` the very first
  // run is already the batch runner's run with that seed. The model is
  // made and set up by Create, once the front end can show it.
  FormRun(const ModelInputs& inputs, chart::LineChart& chart, FormView& view, SeedSource* clock = nullptr,
          std::optional<std::uint64_t> fixedSeed = std::nullopt);
  ~FormRun() override;

  // FormCreate's part: the model for the panel, its first set-up, and the
  // chart's ranges: 0 to the run length across, 0 to the sites + 100 up. A
  // growth probability that does not convert leaves the lattice empty and
  // the timer stopped, and the report says why (the page's link can give
  // the first set-up any text).
  HandlerOutcome Create(int panelWidth, int panelHeight);

  // The timer's handler: one step. It stops the timer when the run ends,
  // and when a field does not convert (nothing changed then, and the report
  // says why), so that the user can correct the field.
  HandlerOutcome Timer1Timer();
  // new Setup: a new run, starting the timer; a growth probability that
  // does not convert changes nothing, and the report says why.
  HandlerOutcome B_setupClick();

  const GrowthModel& Model() const { return *model_; }
  RunSeeds& Seeds() { return seeds_; }
  const RunSeeds& Seeds() const { return seeds_; }
  const CountHistory& History() const { return history_; }
  // The run on screen as the batch runner repeats it: `now`'s texts and
  // boxes, with the random-cells box as the set-up read it. None while the
  // run took its seeds from the clock.
  std::optional<RunDescription> RepeatableRun(const ModelSettings& now) const;

 private:
  void RestartChart() override;
  void StepCompleted(std::int32_t timeStep, const StepCounts& counts) override;
  void PlotStep(std::int32_t timeStep, const StepCounts& previous, const StepCounts& current) override;

  const ModelInputs& inputs_;
  chart::LineChart& chart_;
  FormView& view_;
  RunSeeds seeds_;
  CountHistory history_;
  ChartReport chartReport_;
  bool runRandomCells_ = false;
  std::unique_ptr<GrowthModel> model_;
};

}  // namespace vellamir::session
