/*
 * Keeps the form's texts and boxes in settings_, which the run reads through Text and Box, and
 * takes the step label back through ShowStep. Setting a control only stores its value; the
 * handlers in the header do the running.
 */
#include "web/web_form.h"

#include "session/form_controls.h"

namespace vellamir::web {

// run_ receives this object and chart_, so settings_, chart_ and stepLabel_ must stay declared
// before it.
WebForm::WebForm(const session::RunLink& link, bool running)
    : settings_(link.settings),
      stepLabel_(session::InitialText(*session::FindControl("lbl_Steps"))),
      run_(static_cast<const ModelInputs&>(*this), chart_, static_cast<session::FormView&>(*this), nullptr, link.seed),
      timerActive_(running) {
  run_.Create(session::kLatticePanel.width, session::kLatticePanel.height);
}

// The control table maps a name to a member of settings_; a name that is unknown or holds no text
// is ignored.
void WebForm::SetText(std::string_view control, const std::string& text) {
  const session::ControlRow* row = session::FindControl(control);
  if (row != nullptr && row->setting != nullptr) settings_.*row->setting = text;
}

void WebForm::SetBox(std::string_view control, bool on) {
  const session::ControlRow* row = session::FindControl(control);
  if (row != nullptr && row->box != nullptr) settings_.*row->box = on;
}

std::string WebForm::TextOf(std::string_view control) const {
  const session::ControlRow* row = session::FindControl(control);
  if (row == nullptr || row->setting == nullptr) return {};
  return settings_.*row->setting;
}

bool WebForm::BoxOf(std::string_view control) const {
  const session::ControlRow* row = session::FindControl(control);
  return row != nullptr && row->box != nullptr && settings_.*row->box;
}

std::string WebForm::Apply(const session::HandlerOutcome& outcome) {
  // An outcome without a timer state leaves the timer as it was.
  if (outcome.timerRuns) timerActive_ = *outcome.timerRuns;
  return outcome.report;
}

}  // namespace vellamir::web
