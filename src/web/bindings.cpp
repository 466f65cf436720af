// The module's JavaScript names: the form's table, the speeds and the
// outputs table, and the page's session (web::Page over
// session::FrontEnd).
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include "session/experiment_view_texts.h"
#include "web/experiment_page.h"
#include "web/js_values.h"
#include "web/page.h"

namespace vellamir::web {

namespace {

// These functions serve as methods that Page itself does not have. Embind passes the object a
// JavaScript method is called on as the first argument, so page.setText(control, text) arrives
// here as SetText(page, control, text) and goes on to the page's session.
void SetText(Page& page, const std::string& control, const std::string& text) { page.Session().SetText(control, text); }
void SetBox(Page& page, const std::string& control, bool on) { page.Session().SetBox(control, on); }
std::string TextOf(const Page& page, const std::string& control) { return page.Session().TextOf(control); }
bool BoxOf(const Page& page, const std::string& control) { return page.Session().BoxOf(control); }
std::string Timer1Timer(Page& page) { return page.Session().Timer1Timer(); }
std::string SetupClick(Page& page) { return page.Session().B_setupClick(); }
void StopClick(Page& page) { page.Session().B_stopClick(); }
bool TimerActive(const Page& page) { return page.Session().TimerRuns(); }
std::string StepLabel(const Page& page) { return page.Session().StepLabel(); }
std::string SeedStatus(const Page& page) { return page.Session().SeedStatus(); }
std::string CountsStatus(const Page& page) { return page.Session().CountsStatus(); }
// The name is a const char*, which embind does not hand over as a string; returning std::string
// copies it into a type that it does.
std::string SpeedName(const Page& page) { return page.Session().CurrentSpeed().name; }
// Milliseconds between steps, as the speed table has them: 33 for "30 steps/s".
int IntervalMs(const Page& page) { return page.Session().CurrentSpeed().intervalMs; }
// The seed crosses as typed text, not as a number: a JavaScript number is exact only up to 2^53,
// and a 64-bit seed can be larger.
std::string ChooseSeed(Page& page, const std::string& typed) { return page.Session().ChooseTypedSeed(typed); }
bool Repeatable(const Page& page) { return page.Session().Repeatable(); }

}  // namespace

// Runs once as the module starts and registers each name with embind. The quoted names are what
// the page's scripts call, so changing one here breaks its callers without any error from the C++
// compiler. The functions bound outside a class need no object to be called on.
EMSCRIPTEN_BINDINGS(vellamir) {
  emscripten::function("formLayout", &FormLayoutValue);
  emscripten::function("speeds", &SpeedsValue);
  emscripten::function("outputs", &OutputsValue);
  emscripten::function("cannotRepeat", &CannotRepeatOnPage);
  // An object made with new in JavaScript lives in the module's own memory, which the garbage
  // collector does not free; the script has to call delete() on it. The same holds for the other
  // classes bound below.
  emscripten::class_<Page>("Page")
      .constructor<const emscripten::val&, const std::string&>()
      .function("linkProblem", &Page::LinkProblem)
      .function("ignoredNote", &Page::IgnoredNote)
      .function("startReport", &Page::StartReport)
      .function("setText", &SetText)
      .function("setBox", &SetBox)
      .function("textOf", &TextOf)
      .function("boxOf", &BoxOf)
      .function("timer1Timer", &Timer1Timer)
      .function("setupClick", &SetupClick)
      .function("stopClick", &StopClick)
      .function("timerActive", &TimerActive)
      .function("stepLabel", &StepLabel)
      .function("timeStep", &Page::TimeStep)
      .function("latticePixels", &Page::LatticePixels)
      .function("latticeWidth", &Page::LatticeWidth)
      .function("latticeHeight", &Page::LatticeHeight)
      .function("chartFrame", &Page::ChartFrame)
      .function("chartGeneration", &Page::ChartGeneration)
      .function("chartElementCount", &Page::ChartElementCount)
      .function("chartLinePixelsFrom", &Page::ChartLinePixelsFrom)
      .function("devicePixel", &Page::DevicePixel)
      .function("seedStatus", &SeedStatus)
      .function("countsStatus", &CountsStatus)
      .function("speedName", &SpeedName)
      .function("setSpeed", &Page::SetSpeed)
      .function("intervalMs", &IntervalMs)
      .function("chooseSeed", &ChooseSeed)
      .function("chosenSeed", &Page::ChosenSeed)
      .function("repeatable", &Repeatable)
      .function("output", &Page::Output);
  emscripten::function("experimentView", &ExperimentViewValue);
  // Takes the page along with the experiment's texts because the settings in its form are part of
  // what is read.
  emscripten::function("readExperiment", &ReadExperimentValue);
  emscripten::function("experimentFormValues", &ExperimentFormValues);
  emscripten::function("experimentLinkTexts", &ExperimentLinkTexts);
  emscripten::function("experimentLink", &ExperimentLink);
  // The next three are bound straight from the session code, with no function of this module
  // between, as embind can convert their arguments and results as they are.
  emscripten::function("asTheForm", &session::AsTheForm);
  emscripten::function("workersPlaceholder", &session::WorkersPlaceholder);
  emscripten::function("stoppedText", &session::StoppedText);
  emscripten::class_<session::ExperimentClock>("ExperimentClock")
      .constructor<>()
      .function("start", &session::ExperimentClock::Start)
      .function("pause", &session::ExperimentClock::Pause)
      .function("resume", &session::ExperimentClock::Resume)
      .function("seconds", &session::ExperimentClock::Seconds)
      .function("progressDue", &session::ExperimentClock::ProgressDue);
  // The collecting side of an experiment. Its args() gives the arguments an ExperimentShard is
  // built from, and its third constructor argument is the number of shards whose rows it expects,
  // so the shards have to be made with that same number. Rows travel between the two as strings:
  // takePartialRows to addPartialRows, and takeRunRows with lastRunIndex to addRunRows.
  emscripten::class_<ExperimentMerge>("ExperimentMerge")
      .constructor<const emscripten::val&, const Page&, unsigned>()
      .function("args", &ExperimentMerge::Args)
      .function("perRunRows", &ExperimentMerge::PerRunRows)
      .function("runCount", &ExperimentMerge::RunCount)
      .function("addPartialRows", &ExperimentMerge::AddPartialRows)
      .function("addRunRows", &ExperimentMerge::AddRunRows)
      .function("complete", &ExperimentMerge::Complete)
      .function("progress", &ExperimentMerge::Progress)
      .function("pausedText", &ExperimentMerge::PausedText)
      .function("doneText", &ExperimentMerge::DoneText)
      .function("cancelledText", &ExperimentMerge::CancelledText)
      .function("plotLayout", &ExperimentMerge::PlotLayout)
      .function("finalTable", &ExperimentMerge::FinalTable)
      .function("output", &ExperimentMerge::Output);
  // The working side. It is built from an array, two numbers and a flag, with no Page among them,
  // so an instance of the module that has never made a page can run a shard. The numbers are the
  // shard and the count of shards, in that order; both are unsigned, so swapping them would
  // compile.
  emscripten::class_<ExperimentShard>("ExperimentShard")
      .constructor<const emscripten::val&, unsigned, unsigned, bool>()
      .function("runNext", &ExperimentShard::RunNext)
      .function("runsDone", &ExperimentShard::RunsDone)
      .function("runCount", &ExperimentShard::RunCount)
      .function("takePartialRows", &ExperimentShard::TakePartialRows)
      .function("lastRunIndex", &ExperimentShard::LastRunIndex)
      .function("takeRunRows", &ExperimentShard::TakeRunRows);
}

}  // namespace vellamir::web
