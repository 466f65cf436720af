/*
 * Drives the growth model for the form and turns its results and exceptions into a HandlerOutcome
 * for the front end. FormRun hands itself to the model as its StepReport, so calls go down through
 * the handlers and counts come back through the private callbacks into history, view and chart.
 * Create must come first, because the other handlers dereference model_, which is null until then.
 */
#include "session/form_run.h"

#include <exception>

#include "core/model/growth_model.h"
#include "core/runtime/convert_error.h"
#include "core/runtime/wrapping.h"

namespace vellamir::session {

// Inputs and view are only bound here, not called, so FrontEnd can pass itself while it is still
// being constructed.
FormRun::FormRun(const ModelInputs& inputs, chart::LineChart& chart, FormView& view, SeedSource* clock,
                 std::optional<std::uint64_t> fixedSeed)
    : inputs_(inputs), chart_(chart), view_(view), seeds_(clock, fixedSeed), chartReport_(chart) {}

// Defined here because the header only declares GrowthModel, and unique_ptr needs the complete
// type to delete it.
FormRun::~FormRun() = default;

HandlerOutcome FormRun::Create(int panelWidth, int panelHeight) {
  const LatticeSize size = LatticeSizeForPanel(panelWidth, panelHeight);
  StepReport& report = *this;
  model_ = std::make_unique<GrowthModel>(size, panelWidth, panelHeight, inputs_, report, seeds_);
  HandlerOutcome outcome;
  try {
    model_->CreateCells();
  } catch (const std::exception& error) {
    // No early return: the step number and the chart's ranges are set after a failed set-up too.
    outcome = {false, ReportText(error)};
  }
  model_->SetTimeStep(0);
  chart_.SetRanges(0.0, static_cast<double>(kRunLength), 0.0,
                   static_cast<double>(WrapAdd(WrapMul(size.cols, size.rows), 100)));
  return outcome;
}

HandlerOutcome FormRun::Timer1Timer() {
  try {
    // True means the run has ended: the timer stops without a report.
    if (model_->RunTimeStep()) return {false, {}};
  } catch (const std::exception& error) {
    return {false, ReportText(error)};
  }
  return {};
}

HandlerOutcome FormRun::B_setupClick() {
  try {
    model_->SetupLattice();
  } catch (const std::exception& error) {
    // The empty optional leaves the timer as it was, so a running run goes on after a refused
    // set-up.
    return {std::nullopt, ReportText(error)};
  }
  model_->SetTimeStep(0);
  return {true, {}};
}

std::optional<RunDescription> FormRun::RepeatableRun(const ModelSettings& now) const {
  const std::optional<std::uint64_t> seed = seeds_.OfCurrentRun();
  if (!seed) return std::nullopt;
  ModelSettings settings = now;
  // Ticking the box after the set-up does not change the run on screen, so the value remembered by
  // RestartChart replaces the current one.
  settings.randomCells = runRandomCells_;
  return RunDescription{*seed, history_.All().size(), settings};
}

void FormRun::RestartChart() {
  chartReport_.Restart();
  // The end of a successful set-up: a new run.
  history_.Clear();
  runRandomCells_ = inputs_.Box(&ModelSettings::randomCells);
  // The view is told last, when chart, history and remembered box already belong to the new run.
  view_.ShowNewRun();
}

void FormRun::StepCompleted(std::int32_t timeStep, const StepCounts& counts) {
  // Added before the view is told, so that counts read from within ShowStep include this step.
  history_.Add(counts);
  view_.ShowStep(std::to_string(timeStep));
}

void FormRun::PlotStep(std::int32_t timeStep, const StepCounts& previous, const StepCounts& current) {
  chartReport_.Plot(timeStep, previous, current);
}

}  // namespace vellamir::session
