// The page's way into the C++ code: the form, its table and the session's
// texts and files, as JavaScript sees them. Only conversions live here; the
// rules are in WebForm, the session library, the chart library and the core.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "chart/chart_layout.h"
#include "core/runtime/seed_source.h"
#include "core/runtime/unsigned_text.h"
#include "export/png_encoding.h"
#include "session/form_controls.h"
#include "session/speed.h"
#include "session/status_texts.h"
#include "web/web_form.h"

namespace vellamir::web {

namespace {

using emscripten::val;

std::string CssColour(TColor color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  return text;
}

val PlaceValue(const session::Place& place) {
  val value = val::object();
  value.set("x", place.x);
  value.set("y", place.y);
  value.set("width", place.width);
  value.set("height", place.height);
  return value;
}

const char* KindName(session::ControlKind kind) {
  switch (kind) {
    case session::ControlKind::kLabel:
      return "label";
    case session::ControlKind::kButton:
      return "button";
    case session::ControlKind::kCheckBox:
      return "checkbox";
    case session::ControlKind::kEdit:
      return "edit";
  }
  return "";
}

const char* EdgeName(session::FixedEdge edge) {
  switch (edge) {
    case session::FixedEdge::kLeft:
      return "left";
    case session::FixedEdge::kRight:
      return "right";
    case session::FixedEdge::kNone:
      return "none";
  }
  return "";
}

val OrNull(const char* text) { return text != nullptr ? val(std::string(text)) : val::null(); }

// The form's table and places, for the page to build its elements from.
val FormLayout() {
  val controls = val::array();
  for (const session::ControlRow& row : session::FormControls()) {
    val control = val::object();
    control.set("name", std::string(row.name));
    control.set("kind", std::string(KindName(row.kind)));
    control.set("text", session::InitialText(row));
    control.set("place", PlaceValue(row.place));
    control.set("edge", std::string(EdgeName(row.edge)));
    control.set("tabPosition", row.tabPosition);
    control.set("buddy", OrNull(row.buddy));
    control.set("accessibleName", OrNull(row.accessibleName));
    controls.call<void>("push", control);
  }
  val layout = val::object();
  layout.set("controls", controls);
  layout.set("latticePanel", PlaceValue(session::kLatticePanel));
  layout.set("chart", PlaceValue(session::kChartPlace));
  layout.set("width", session::kFormWidth);
  layout.set("height", session::kFormHeight);
  layout.set("title", std::string(session::kDisplayName));
  layout.set("face", CssColour(session::kFormFace));
  layout.set("chartCaption", std::string(session::kChartCaption));
  layout.set("stepCounterDescription", std::string(session::kStepCounterDescription));
  return layout;
}

val SpeedList() {
  val speeds = val::array();
  for (const session::Speed& speed : session::Speeds()) {
    val value = val::object();
    value.set("name", std::string(speed.name));
    value.set("label", std::string(speed.label));
    value.set("intervalMs", speed.intervalMs);
    value.set("status", session::SpeedStatus(speed.label));
    speeds.call<void>("push", value);
  }
  return speeds;
}

val PointValue(chart::PixelPoint point) {
  val value = val::array();
  value.call<void>("push", point.x);
  value.call<void>("push", point.y);
  return value;
}

val TextValue(const chart::PlacedText& text) {
  val value = val::object();
  value.set("text", text.text);
  value.set("x", text.anchor.x);
  value.set("y", text.anchor.y);
  const char* how = text.how == chart::TextAnchor::kTopCentre     ? "top-centre"
                    : text.how == chart::TextAnchor::kMiddleRight ? "middle-right"
                                                                  : "top-right";
  value.set("how", std::string(how));
  return value;
}

// The JavaScript face of WebForm, with the page's own needs: the lattice's
// pixels as RGBA bytes, the chart as lines and texts, the files' bytes.
class Page {
 public:
  // Reads the address's query (decoded pairs) and sets up the form; a link
  // that cannot be read leaves the default form, paused, and its problem.
  explicit Page(val parameters) {
    session::QueryParameters pairs;
    const auto count = parameters["length"].as<unsigned>();
    for (unsigned i = 0; i < count; ++i) {
      pairs.emplace_back(parameters[i][0].as<std::string>(), parameters[i][1].as<std::string>());
    }
    const session::RunLinkReading reading = session::ReadRunLink(pairs);
    problem_ = reading.problem;
    const session::RunLink link = problem_.empty() ? reading.link : session::RunLink{};
    speed_ = link.speed.value_or(session::DefaultSpeed());
    form_ = std::make_unique<WebForm>(link, problem_.empty());
  }

  std::string LinkProblem() const { return problem_; }

  void SetText(const std::string& control, const std::string& text) { form_->SetText(control, text); }
  void SetBox(const std::string& control, bool on) { form_->SetBox(control, on); }
  std::string TextOf(const std::string& control) const { return form_->TextOf(control); }
  bool BoxOf(const std::string& control) const { return form_->BoxOf(control); }

  std::string Timer1Timer() { return form_->Timer1Timer(); }
  std::string B_setupClick() { return form_->B_setupClick(); }
  void B_stopClick() { form_->B_stopClick(); }
  bool TimerActive() const { return form_->TimerActive(); }
  std::string StepLabel() const { return form_->StepLabel(); }
  int TimeStep() const { return form_->Run().Model().TimeStep(); }

  // The lattice's pixels, R, G, B, A row by row, valid until the next call.
  val LatticePixels() {
    const RasterCanvas& raster = form_->Run().Model().Raster();
    const auto count = static_cast<std::size_t>(raster.Width()) * static_cast<std::size_t>(raster.Height());
    rgba_.resize(count * 4);
    const std::uint32_t* pixel = raster.Pixels();
    for (std::size_t i = 0; i < count; ++i) {
      rgba_[4 * i] = static_cast<std::uint8_t>(pixel[i] >> 16);
      rgba_[4 * i + 1] = static_cast<std::uint8_t>(pixel[i] >> 8);
      rgba_[4 * i + 2] = static_cast<std::uint8_t>(pixel[i]);
      rgba_[4 * i + 3] = 0xFF;
    }
    return val(emscripten::typed_memory_view(rgba_.size(), rgba_.data()));
  }
  int LatticeWidth() const { return form_->Run().Model().Raster().Width(); }
  int LatticeHeight() const { return form_->Run().Model().Raster().Height(); }

  // The chart's frame: area, caption, ticks and labels.
  val ChartFrame() const {
    const session::Place place = session::kChartPlace;
    const RecordedChart& chart = form_->Chart();
    const chart::ChartFrame frame =
        chart::LayoutFrame(place.width, place.height, chart.scales[0], chart.scales[1], session::kChartCaption);
    val value = val::object();
    val area = val::object();
    area.set("left", frame.area.left);
    area.set("top", frame.area.top);
    area.set("right", frame.area.right);
    area.set("bottom", frame.area.bottom);
    value.set("area", area);
    value.set("caption", TextValue(frame.caption));
    val ticks = val::array();
    for (const chart::PixelLine& tick : frame.ticks) {
      val line = val::array();
      line.call<void>("push", PointValue(tick.from));
      line.call<void>("push", PointValue(tick.to));
      ticks.call<void>("push", line);
    }
    value.set("ticks", ticks);
    val labels = val::array();
    for (const chart::PlacedText& label : frame.labels) labels.call<void>("push", TextValue(label));
    value.set("labels", labels);
    return value;
  }
  std::uint32_t ChartGeneration() const { return form_->Chart().Generation(); }
  std::size_t ChartElementCount() const { return form_->Chart().Elements().Count(); }
  // The lines of the elements from `from` on, as [x1, y1, x2, y2, colour].
  val ChartLinesFrom(std::size_t from) const {
    const session::Place place = session::kChartPlace;
    const RecordedChart& chart = form_->Chart();
    val lines = val::array();
    for (const chart::PixelLine& line : chart::ElementLines(chart::ChartAreaOf(place.width, place.height), chart.scales,
                                                            chart.Elements().All(), from)) {
      val item = val::array();
      for (const int coordinate : {line.from.x, line.from.y, line.to.x, line.to.y}) item.call<void>("push", coordinate);
      item.call<void>("push", CssColour(line.color));
      lines.call<void>("push", item);
    }
    return lines;
  }

  // The status line's texts.
  std::string SeedStatus() const {
    return session::SeedStatus(form_->Run().Seeds().OfCurrentRun(), form_->Run().Seeds().Chosen());
  }
  std::string CountsStatus() const {
    const session::CountHistory& history = form_->Run().History();
    if (history.Empty()) return session::kNoStepYet;
    return session::CountsStatus(static_cast<std::int64_t>(history.All().size()), history.Last());
  }
  std::string SpeedName() const { return speed_.name; }
  // Chooses a speed by name; false for an unknown name.
  bool SetSpeed(const std::string& name) {
    const std::optional<session::Speed> speed = session::FindSpeed(name);
    if (speed) speed_ = *speed;
    return speed.has_value();
  }
  int IntervalMs() const { return speed_.intervalMs; }

  // The seed for the next set-up: "" for the clock, else a seed's digits.
  // Returns why a typed seed is refused, or "" when it was taken.
  std::string ChooseSeed(const std::string& typed) {
    if (typed.empty()) {
      form_->Seeds().Choose(std::nullopt);
      return {};
    }
    if (std::optional<std::string> problem = session::SeedProblem(typed)) return *problem;
    form_->Seeds().Choose(ParseUnsigned64(typed));
    return {};
  }
  std::string ChosenSeed() const {
    const std::optional<std::uint64_t> chosen = form_->Run().Seeds().Chosen();
    return chosen ? std::to_string(*chosen) : std::string();
  }

  // The files and texts the page hands out; "" where the run took its seeds
  // from the clock and cannot be repeated.
  std::string CountsCsv() const { return session::CountsCsv(form_->Run().History()); }
  std::string BatchCommand() const {
    const std::optional<session::RunDescription> run = form_->RepeatableRun();
    return run ? session::BatchCommand(*run) : std::string();
  }
  std::string LinkQuery() const {
    const std::optional<session::RunDescription> run = form_->RepeatableRun();
    return run ? session::RunLinkQuery(run->seed, speed_, run->settings) : std::string();
  }
  val LatticePng() const { return Bytes(exporting::EncodePng(form_->Run().Model().Raster())); }

 private:
  static val Bytes(const std::optional<std::string>& bytes) {
    if (!bytes) return val::null();
    return val::global("Uint8Array").new_(val(emscripten::typed_memory_view(bytes->size(), bytes->data())));
  }

  std::string problem_;
  session::Speed speed_ = session::DefaultSpeed();
  std::unique_ptr<WebForm> form_;
  std::vector<std::uint8_t> rgba_;
};

// A picture drawn by the page (the chart at device resolution) as a PNG.
val EncodePicture(int width, int height, val rgba) {
  const std::vector<std::uint8_t> bytes = emscripten::convertJSArrayToNumberVector<std::uint8_t>(rgba);
  const std::optional<std::string> png = exporting::EncodeRgbaPng(width, height, bytes);
  if (!png) return val::null();
  return val::global("Uint8Array").new_(val(emscripten::typed_memory_view(png->size(), png->data())));
}

std::string CountsStatusNone() { return session::kNoStepYet; }

// The cost of a step per site on a full lattice whose cells all age, as the
// native model benchmark measures it, in nanoseconds.
double StepNanosecondsPerSite(int side, int steps) {
  FixedInputs inputs;
  inputs.death = "2000000000";
  inputs.aging = true;
  struct : StepReport {
    void StepCompleted(std::int32_t, const StepCounts&) override {}
    void PlotStep(std::int32_t, const StepCounts&, const StepCounts&) override {}
  } report;
  SplitMixSeedSource seeds(7);
  GrowthModel model({side, side}, inputs, report, seeds);
  model.CreateCells();
  for (int i = 0; i <= side / 2; ++i) model.RunTimeStep();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < steps; ++i) model.RunTimeStep();
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / (static_cast<double>(steps) * side * side);
}

}  // namespace

EMSCRIPTEN_BINDINGS(vellamir) {
  emscripten::function("formLayout", &FormLayout);
  emscripten::function("speeds", &SpeedList);
  emscripten::function("encodePicture", &EncodePicture);
  emscripten::function("noStepYet", &CountsStatusNone);
  emscripten::function("stepNanosecondsPerSite", &StepNanosecondsPerSite);
  emscripten::class_<Page>("Page")
      .constructor<val>()
      .function("linkProblem", &Page::LinkProblem)
      .function("setText", &Page::SetText)
      .function("setBox", &Page::SetBox)
      .function("textOf", &Page::TextOf)
      .function("boxOf", &Page::BoxOf)
      .function("timer1Timer", &Page::Timer1Timer)
      .function("setupClick", &Page::B_setupClick)
      .function("stopClick", &Page::B_stopClick)
      .function("timerActive", &Page::TimerActive)
      .function("stepLabel", &Page::StepLabel)
      .function("timeStep", &Page::TimeStep)
      .function("latticePixels", &Page::LatticePixels)
      .function("latticeWidth", &Page::LatticeWidth)
      .function("latticeHeight", &Page::LatticeHeight)
      .function("chartFrame", &Page::ChartFrame)
      .function("chartGeneration", &Page::ChartGeneration)
      .function("chartElementCount", &Page::ChartElementCount)
      .function("chartLinesFrom", &Page::ChartLinesFrom)
      .function("seedStatus", &Page::SeedStatus)
      .function("countsStatus", &Page::CountsStatus)
      .function("speedName", &Page::SpeedName)
      .function("setSpeed", &Page::SetSpeed)
      .function("intervalMs", &Page::IntervalMs)
      .function("chooseSeed", &Page::ChooseSeed)
      .function("chosenSeed", &Page::ChosenSeed)
      .function("countsCsv", &Page::CountsCsv)
      .function("batchCommand", &Page::BatchCommand)
      .function("linkQuery", &Page::LinkQuery)
      .function("latticePng", &Page::LatticePng);
}

}  // namespace vellamir::web
