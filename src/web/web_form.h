// The browser page's Form1: the model with the form's inputs and report,
// the step timer's state and the handlers of the two buttons and the timer.
// The page holds the controls and calls in here when they change; every
// rule runs in this class and the core.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/model/growth_model.h"
#include "session/batch_command.h"
#include "session/chart_report.h"
#include "session/count_history.h"
#include "session/run_link.h"
#include "session/run_seeds.h"
#include "web/recorded_chart.h"

namespace vellamir::web {

class WebForm final : private ModelInputs, private StepReport {
 public:
  // The form as a link asks for it (the defaults for an empty link), with
  // its first set-up done; `running` says whether the timer starts.
  WebForm(const session::RunLink& link, bool running);

  // A field's text or a box's state, by the control's name.
  void SetText(std::string_view control, const std::string& text);
  void SetBox(std::string_view control, bool on);
  std::string TextOf(std::string_view control) const;
  bool BoxOf(std::string_view control) const;

  // The handlers. A non-empty result is the error report's text: a step
  // that meets a bad field has paused the run, a set-up with a bad growth
  // probability has changed nothing.
  std::string Timer1Timer();
  std::string B_setupClick();
  void B_stopClick();
  bool TimerActive() const { return timerActive_; }
  std::string StepLabel() const { return stepLabel_; }

  const GrowthModel& Model() const { return *model_; }
  session::RunSeeds& Seeds() { return seeds_; }
  const session::RunSeeds& Seeds() const { return seeds_; }
  const session::CountHistory& History() const { return history_; }
  const RecordedChart& Chart() const { return chart_; }
  // Every field's text and box's state as they are now.
  const ModelSettings& CurrentSettings() const { return settings_; }
  // The run on screen as the batch runner repeats it: the texts as they
  // are now and the random-cells box as its set-up read it. None while the
  // run took its seeds from the clock.
  std::optional<session::RunDescription> RepeatableRun() const;

 private:
  std::string Text(std::string ModelSettings::*field) const override { return settings_.*field; }
  bool Box(bool ModelSettings::*box) const override { return settings_.*box; }
  void RestartChart() override;
  void StepCompleted(std::int32_t timeStep, const StepCounts& counts) override;
  void PlotStep(std::int32_t timeStep, const StepCounts& previous, const StepCounts& current) override;

  ModelSettings settings_;
  session::RunSeeds seeds_;
  session::CountHistory history_;
  RecordedChart chart_;
  session::ChartReport chartReport_{chart_};
  bool runRandomCells_ = false;
  bool timerActive_ = true;
  std::string stepLabel_;
  std::unique_ptr<GrowthModel> model_;
};

}  // namespace vellamir::web
