#include "web/page.h"

#include "chart/chart_layout.h"
#include "export/png_encoding.h"
#include "session/count_history.h"
#include "session/form_controls.h"
#include "session/start_values.h"
#include "session/status_texts.h"
#include "web/js_values.h"

namespace vellamir::web {

using emscripten::val;

Page::Page(const val& parameters) {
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

val Page::LatticePixels() {
  const RasterCanvas& raster = form_->Run().Model().Raster();
  rgba_.resize(static_cast<std::size_t>(raster.Width()) * static_cast<std::size_t>(raster.Height()) * 4);
  raster.CopyRgba(rgba_);
  return val(emscripten::typed_memory_view(rgba_.size(), rgba_.data()));
}

val Page::ChartFrame() const {
  const session::Place place = session::kChartPlace;
  const RecordedChart& chart = form_->Chart();
  return ChartFrameValue(
      chart::LayoutFrame(place.width, place.height, chart.scales[0], chart.scales[1], session::kChartCaption));
}

val Page::ChartLinesFrom(std::size_t from) const {
  const session::Place place = session::kChartPlace;
  const RecordedChart& chart = form_->Chart();
  return ChartLinesValue(
      chart::ElementLines(chart::ChartAreaOf(place.width, place.height), chart.scales, chart.Elements().All(), from));
}

std::string Page::SeedStatus() const {
  return session::SeedStatus(form_->Run().Seeds().OfCurrentRun(), form_->Run().Seeds().Chosen());
}

std::string Page::CountsStatus() const {
  const session::CountHistory& history = form_->Run().History();
  if (history.Empty()) return session::kNoStepYet;
  return session::CountsStatus(static_cast<std::int64_t>(history.All().size()), history.Last());
}

bool Page::SetSpeed(const std::string& name) {
  const std::optional<session::Speed> speed = session::FindSpeed(name);
  if (speed) speed_ = *speed;
  return speed.has_value();
}

std::string Page::ChooseSeed(const std::string& typed) {
  if (typed.empty()) {
    form_->Seeds().Choose(std::nullopt);
    return {};
  }
  const session::ValueReading<std::uint64_t> seed = session::ReadTypedSeed(typed);
  if (seed.value) form_->Seeds().Choose(seed.value);
  return seed.problem;
}

std::string Page::ChosenSeed() const {
  const std::optional<std::uint64_t> chosen = form_->Run().Seeds().Chosen();
  return chosen ? std::to_string(*chosen) : std::string();
}

std::string Page::CountsCsv() const { return session::CountsCsv(form_->Run().History()); }

std::string Page::BatchCommand() const {
  const std::optional<session::RunDescription> run = form_->RepeatableRun();
  return run ? session::BatchCommand(*run) : std::string();
}

std::string Page::LinkQuery() const {
  const std::optional<session::RunDescription> run = form_->RepeatableRun();
  return run ? session::RunLinkQuery(run->seed, speed_, run->settings) : std::string();
}

val Page::LatticePng() const { return BytesValue(exporting::EncodePng(form_->Run().Model().Raster())); }

}  // namespace vellamir::web
