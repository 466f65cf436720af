// The browser page's Form1: the form's run over the field texts and boxes
// that the page passes in, the step timer's state, and the handlers of the
// two buttons and the timer. The page holds the controls and calls in here
// when they change; every rule runs in the session library and the core.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "session/form_run.h"
#include "session/run_link.h"
#include "web/recorded_chart.h"

namespace vellamir::web {

class WebForm final : private ModelInputs, private session::FormView {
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
  std::string Timer1Timer() { return Apply(run_.Timer1Timer()); }
  std::string B_setupClick() { return Apply(run_.B_setupClick()); }
  void B_stopClick() { timerActive_ = !timerActive_; }
  bool TimerActive() const { return timerActive_; }
  const std::string& StepLabel() const { return stepLabel_; }

  const session::FormRun& Run() const { return run_; }
  session::RunSeeds& Seeds() { return run_.Seeds(); }
  const RecordedChart& Chart() const { return chart_; }
  std::optional<session::RunDescription> RepeatableRun() const { return run_.RepeatableRun(settings_); }

 private:
  std::string Apply(const session::HandlerOutcome& outcome);
  std::string Text(std::string ModelSettings::*field) const override { return settings_.*field; }
  bool Box(bool ModelSettings::*box) const override { return settings_.*box; }
  void ShowStep(const std::string& label) override { stepLabel_ = label; }

  ModelSettings settings_;
  RecordedChart chart_;
  std::string stepLabel_;
  session::FormRun run_;
  bool timerActive_;
};

}  // namespace vellamir::web
