#include "web/web_form.h"

#include <exception>

#include "core/runtime/convert_error.h"
#include "core/runtime/wrapping.h"
#include "session/form_controls.h"

namespace vellamir::web {

WebForm::WebForm(const session::RunLink& link, bool running)
    : settings_(link.settings),
      seeds_(nullptr, link.seed),
      timerActive_(running),
      stepLabel_(session::InitialText(*session::FindControl("lbl_Steps"))) {
  const session::Place panel = session::kLatticePanel;
  const LatticeSize size = LatticeSizeForPanel(panel.width, panel.height);
  const ModelInputs& inputs = *this;
  StepReport& report = *this;
  model_ = std::make_unique<GrowthModel>(size, panel.width, panel.height, inputs, report, seeds_);
  model_->CreateCells();
  model_->SetTimeStep(0);
  chart_.scales[0].SetRangeHigh(static_cast<double>(GrowthModel::kRunLength));
  chart_.scales[1].SetRangeHigh(static_cast<double>(WrapAdd(WrapMul(size.cols, size.rows), 100)));
}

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

std::string WebForm::Timer1Timer() {
  try {
    if (model_->RunTimeStep()) timerActive_ = false;
  } catch (const std::exception& error) {
    // Paused, so that the user can correct the field before the next step.
    timerActive_ = false;
    return ReportText(error);
  }
  return {};
}

std::string WebForm::B_setupClick() {
  try {
    model_->SetupLattice();
  } catch (const std::exception& error) {
    return ReportText(error);
  }
  model_->SetTimeStep(0);
  timerActive_ = true;
  return {};
}

void WebForm::B_stopClick() { timerActive_ = !timerActive_; }

std::optional<session::RunDescription> WebForm::RepeatableRun() const {
  const std::optional<std::uint64_t> seed = seeds_.OfCurrentRun();
  if (!seed) return std::nullopt;
  ModelSettings settings = settings_;
  settings.randomCells = runRandomCells_;
  return session::RunDescription{*seed, history_.All().size(), settings};
}

void WebForm::RestartChart() {
  chartReport_.Restart();
  history_.Clear();
  runRandomCells_ = settings_.randomCells;
}

void WebForm::StepCompleted(std::int32_t timeStep, const StepCounts& counts) {
  history_.Add(counts);
  stepLabel_ = std::to_string(timeStep);
}

void WebForm::PlotStep(std::int32_t timeStep, const StepCounts& previous, const StepCounts& current) {
  chartReport_.Plot(timeStep, previous, current);
}

}  // namespace vellamir::web
