/*
 * Keeps the form's texts, boxes, speed and timer state and connects them to a FormRun. FrontEnd is
 * itself the run's inputs and its view: SetText and SetBox write settings_, the run reads them
 * back through Text and Box, and steps return through ShowStep to the outer view, if there is one.
 * Handler outcomes pass through Apply, which updates the timer state and hands on the report.
 */
#include "session/front_end.h"

#include "session/form_controls.h"
#include "session/start_values.h"
#include "session/status_texts.h"

namespace vellamir::session {

// run_ is declared last and so constructed last, when the members it can reach through *this are
// ready. The lbl_Steps row is dereferenced unchecked and must stay in the table.
FrontEnd::FrontEnd(chart::LineChart& chart, FormView* view, const RunLink& link, bool timerRuns, SeedSource* clock)
    : settings_(link.settings),
      view_(view),
      stepLabel_(InitialText(*FindControl("lbl_Steps"))),
      speed_(link.speed.value_or(DefaultSpeed())),
      timerRuns_(timerRuns),
      run_(static_cast<const ModelInputs&>(*this), chart, static_cast<FormView&>(*this), clock, link.seed) {}

FrontEnd::~FrontEnd() = default;

void FrontEnd::SetText(std::string_view control, const std::string& text) {
  const ControlRow* row = FindControl(control);
  // Labels, buttons and boxes have no setting, so a text for them is dropped just like one for an
  // unknown name.
  if (row != nullptr && row->setting != nullptr) settings_.*row->setting = text;
}

void FrontEnd::SetBox(std::string_view control, bool on) {
  const ControlRow* row = FindControl(control);
  if (row != nullptr && row->box != nullptr) settings_.*row->box = on;
}

std::string FrontEnd::TextOf(std::string_view control) const {
  const ControlRow* row = FindControl(control);
  if (row == nullptr || row->setting == nullptr) return {};
  return settings_.*row->setting;
}

bool FrontEnd::BoxOf(std::string_view control) const {
  const ControlRow* row = FindControl(control);
  return row != nullptr && row->box != nullptr && settings_.*row->box;
}

std::string FrontEnd::ChooseTypedSeed(std::string_view typed) {
  if (typed.empty()) {
    ChooseSeed(std::nullopt);
    return {};
  }
  const ValueReading<std::uint64_t> seed = ReadTypedSeed(typed);
  // A refused text leaves the earlier choice in force, and the caller gets the problem to show.
  if (seed.value) ChooseSeed(seed.value);
  return seed.problem;
}

// The session:: prefix is needed: inside the class the member's name hides the free function.
std::string FrontEnd::SeedStatus() const { return session::SeedStatus(SeedOfRun(), ChosenSeed()); }

std::string FrontEnd::SpeedStatus() const { return session::SpeedStatus(speed_.label); }

std::string FrontEnd::CountsStatus() const {
  const CountHistory& history = run_.History();
  // Last() is asked only once there is a step to return.
  if (history.Empty()) return kNoStepYet;
  return session::CountsStatus(static_cast<std::int64_t>(history.All().size()), history.Last());
}

std::optional<std::string> FrontEnd::Output(const OutputRow& row, const DrawnPicture& chart) const {
  // Gathered anew at each call, so the output shows the run, speed and address as they are now.
  // Model() dereferences the run's model, so Create must have been called.
  const OutputSources sources{run_.History(), run_.Model(), chart, RepeatableRun(), speed_, pageAddress_};
  return row.make(sources);
}

std::string FrontEnd::Apply(const HandlerOutcome& outcome) {
  // Tests whether there is a wish, not its value: an optional holding false gets through and stops
  // the timer, an empty one changes nothing.
  if (outcome.timerRuns) timerRuns_ = *outcome.timerRuns;
  return outcome.report;
}

void FrontEnd::ShowStep(const std::string& label) {
  // Stored before the view hears of it, so StepLabel() already agrees if the view asks.
  stepLabel_ = label;
  if (view_ != nullptr) view_->ShowStep(label);
}

void FrontEnd::ShowNewRun() {
  if (view_ != nullptr) view_->ShowNewRun();
}

}  // namespace vellamir::session
