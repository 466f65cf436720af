/*
 * Sets up the front end from a link's parameters and hands its state to JavaScript: the lattice as
 * raw pixels, the chart as a frame and device pixels, and outputs as bytes or text. The front end
 * draws into chart_, which the chart methods then read back, so drawing here never advances the
 * run.
 */
#include "web/page.h"

#include "chart/chart_layout.h"
#include "chart/line_pixels.h"
#include "session/experiment_link.h"
#include "session/form_controls.h"
#include "web/js_values.h"

namespace vellamir::web {

using emscripten::val;

namespace {

session::RunLinkReading ReadLink(const val& parameters) {
  const session::QueryParameters pairs = QueryParametersOf(parameters);
  // A link to an experiment opens the experiment view over the default form.
  if (session::ReadExperimentLink(pairs)) return session::ReadRunLink({});
  return session::ReadRunLink(pairs);
}

}  // namespace

// The link is read first, because its problem decides both which link the front end gets and
// whether it starts running. Create comes last and its report is kept for the page to show.
Page::Page(const val& parameters, const std::string& address) {
  const session::RunLinkReading reading = ReadLink(parameters);
  problem_ = reading.problem;
  ignoredNote_ = session::IgnoredParametersNote(reading.ignored);
  const bool understood = problem_.empty();
  session_ =
      std::make_unique<session::FrontEnd>(chart_, nullptr, understood ? reading.link : session::RunLink{}, understood);
  session_->SetPageAddress(address);
  startReport_ = session_->Create(session::kLatticePanel.width, session::kLatticePanel.height);
}

// The result is a view of rgba_, not a copy, which is why the buffer is a member. A growing
// WebAssembly heap also detaches the view, so the page should use it at once. At four bytes a
// pixel, a 100 by 100 raster takes 40000 bytes.
val Page::LatticePixels() {
  const RasterCanvas& raster = session_->Run().Model().Raster();
  rgba_.resize(static_cast<std::size_t>(raster.Width()) * static_cast<std::size_t>(raster.Height()) * 4);
  raster.CopyRgba(rgba_);
  return val(emscripten::typed_memory_view(rgba_.size(), rgba_.data()));
}

val Page::ChartFrame() const {
  const session::Place place = session::kChartPlace;
  return ChartFrameValue(
      chart::LayoutFrame(place.width, place.height, chart_.scales[0], chart_.scales[1], session::kChartCaption));
}

// Line ends are scaled before the line is walked, so the pixels listed are device pixels and not
// enlarged chart pixels. `from` counts chart elements, so a count taken before the chart's
// generation changed must not be reused.
val Page::ChartLinePixelsFrom(std::size_t from, double scale) const {
  const session::Place place = session::kChartPlace;
  const auto device = [scale](int coordinate) { return chart::DevicePixel(coordinate, scale); };
  val lines = val::array();
  for (const chart::PixelLine& line : chart::ElementLines(chart::ChartAreaOf(place.width, place.height), chart_.scales,
                                                          chart_.Elements().All(), from)) {
    val item = val::array();
    item.call<void>("push", CssColour(line.color));
    chart::ForEachLinePixel({device(line.from.x), device(line.from.y)}, {device(line.to.x), device(line.to.y)},
                            [&item](int x, int y, bool) {
                              item.call<void>("push", x);
                              item.call<void>("push", y);
                            });
    lines.call<void>("push", item);
  }
  return lines;
}

bool Page::SetSpeed(const std::string& name) {
  const std::optional<session::Speed> speed = session::FindSpeed(name);
  if (speed) session_->SetSpeed(*speed);
  return speed.has_value();
}

// The seed has 64 bits and a JavaScript number is exact only up to 2^53, so it crosses as decimal
// text.
std::string Page::ChosenSeed() const {
  const std::optional<std::uint64_t> chosen = session_->ChosenSeed();
  return chosen ? std::to_string(*chosen) : std::string();
}

val Page::Output(const std::string& name, const val& drawn) const {
  const session::OutputRow* row = session::FindOutput(name);
  if (row == nullptr) return val::null();
  // Declared outside the block so that the pixels live through the Output call below, even if the
  // picture only refers to them. Without a drawn chart the picture stays as default-constructed.
  std::vector<std::uint8_t> pixels;
  session::DrawnPicture picture;
  if (row->drawnChart && !drawn.isNull()) {
    pixels = emscripten::convertJSArrayToNumberVector<std::uint8_t>(drawn["data"]);
    picture = {drawn["width"].as<int>(), drawn["height"].as<int>(), pixels};
  }
  const std::optional<std::string> output = session_->Output(*row, picture);
  if (!output) return val::null();
  // A row with a file name yields bytes; one without is a text to copy and goes out as a string.
  return row->fileName != nullptr ? BytesValue(output) : val(*output);
}

}  // namespace vellamir::web
