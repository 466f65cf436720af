// The module's JavaScript names: the form's table and the speeds, the page
// object and the picture encoder.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <string>
#include <vector>

#include "export/png_encoding.h"
#include "web/js_values.h"
#include "web/page.h"

namespace vellamir::web {

namespace {

using emscripten::val;

// A picture drawn by the page (the chart at device resolution) as a PNG.
val EncodePicture(int width, int height, val rgba) {
  const std::vector<std::uint8_t> bytes = emscripten::convertJSArrayToNumberVector<std::uint8_t>(rgba);
  return BytesValue(exporting::EncodeRgbaPng(width, height, bytes));
}

}  // namespace

EMSCRIPTEN_BINDINGS(vellamir) {
  emscripten::function("formLayout", &FormLayoutValue);
  emscripten::function("speeds", &SpeedsValue);
  emscripten::function("encodePicture", &EncodePicture);
  emscripten::class_<Page>("Page")
      .constructor<const val&>()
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
      .function("repeatable", &Page::Repeatable)
      .function("countsCsv", &Page::CountsCsv)
      .function("batchCommand", &Page::BatchCommand)
      .function("linkQuery", &Page::LinkQuery)
      .function("latticePng", &Page::LatticePng);
}

}  // namespace vellamir::web
