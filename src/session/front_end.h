// The window's session, whatever draws it: the form's run over the texts and
// boxes the front end pushes in, the timer's wish, the speed, the seed for
// the next set-up, the status line's texts, whether the run can be repeated
// and why not, and every output of the outputs table. The desktop window
// and the browser page are adapters over it: they own the controls, the
// timer, the dialogs and the drawing, and call in here when the user acts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "chart/line_chart.h"
#include "core/model/model_settings.h"
#include "session/form_run.h"
#include "session/outputs.h"
#include "session/run_link.h"
#include "session/speed.h"

namespace vellamir::session {

class FrontEnd final : private ModelInputs, private FormView {
 public:
  // The form as `link` asks for it (the form's defaults for an empty link);
  // `timerRuns` says whether the timer runs from the start. `view` (may be
  // null) hears of every step and every new run; `clock` replaces the clock
  // as the source of seeds (tests). Chart, view and clock must outlive it.
  FrontEnd(chart::LineChart& chart, FormView* view, const RunLink& link, bool timerRuns, SeedSource* clock = nullptr);
  ~FrontEnd() override;

  // The model for the lattice panel and its first set-up; the error
  // report's text when that set-up could not read the growth probability
  // (the run then stays paused on an empty lattice).
  std::string Create(int panelWidth, int panelHeight) { return Apply(run_.Create(panelWidth, panelHeight)); }

  // A field's text or a box's state, by the control's name; unknown names
  // change nothing and read as empty.
  void SetText(std::string_view control, const std::string& text);
  void SetBox(std::string_view control, bool on);
  std::string TextOf(std::string_view control) const;
  bool BoxOf(std::string_view control) const;

  // The handlers. A non-empty result is the error report's text: a step
  // that meets a bad field has paused the run, a set-up with a bad growth
  // probability has changed nothing.
  std::string Timer1Timer() { return Apply(run_.Timer1Timer()); }
  std::string B_setupClick() { return Apply(run_.B_setupClick()); }
  void B_stopClick() { timerRuns_ = !timerRuns_; }
  bool TimerRuns() const { return timerRuns_; }
  const std::string& StepLabel() const { return stepLabel_; }

  const Speed& CurrentSpeed() const { return speed_; }
  void SetSpeed(const Speed& speed) { speed_ = speed; }

  // The seed for the next set-up: none for the clock.
  void ChooseSeed(std::optional<std::uint64_t> seed) { run_.Seeds().Choose(seed); }
  // The same from a typed text ("" for the clock): why it is refused, or
  // "" when it was taken.
  std::string ChooseTypedSeed(std::string_view typed);
  std::optional<std::uint64_t> ChosenSeed() const { return run_.Seeds().Chosen(); }
  std::optional<std::uint64_t> SeedOfRun() const { return run_.Seeds().OfCurrentRun(); }

  std::string SeedStatus() const;
  std::string SpeedStatus() const;
  // The last step's counts, or that there was none yet.
  std::string CountsStatus() const;

  // The run on screen as the batch runner repeats it; none while its seeds
  // came from the clock.
  bool Repeatable() const { return SeedOfRun().has_value(); }
  std::optional<RunDescription> RepeatableRun() const { return run_.RepeatableRun(settings_); }

  // An output's bytes (a file) or text (a copy); none when it cannot be
  // made now. `chart` is the chart as the front end drew it, for the rows
  // that need it.
  std::optional<std::string> Output(const OutputRow& row, const DrawnPicture& chart = {}) const;
  // The page's address without its query, for the link to a run.
  void SetPageAddress(std::string address) { pageAddress_ = std::move(address); }

  const FormRun& Run() const { return run_; }
  // The form's texts and boxes as they stand, which an experiment takes
  // for every input it does not vary.
  const ModelSettings& FormSettings() const { return settings_; }

 private:
  std::string Apply(const HandlerOutcome& outcome);
  std::string Text(std::string ModelSettings::*field) const override { return settings_.*field; }
  bool Box(bool ModelSettings::*box) const override { return settings_.*box; }
  void ShowStep(const std::string& label) override;
  void ShowNewRun() override;

  ModelSettings settings_;
  FormView* view_;
  std::string stepLabel_;
  Speed speed_;
  std::string pageAddress_;
  bool timerRuns_;
  FormRun run_;
};

}  // namespace vellamir::session
