// The C++ side's data as JavaScript values for the page: the form's table,
// the speeds, the chart's frame and lines, colours and bytes.
#pragma once

#include <emscripten/val.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_layout.h"
#include "chart/plot_layout.h"
#include "numeric/color.h"
#include "session/run_link.h"

namespace vellamir::web {

// "#rrggbb"
std::string CssColour(TColor color);

// {controls: [{name, kind, text, place, edge, tabPosition, buddy,
// accessibleName}], latticePanel, chart, width, height, title, runLength,
// pixelsPerSite, face, chartCaption, stepCounterDescription}
emscripten::val FormLayoutValue();
// [{name, label, intervalMs, status}], Fastest first.
emscripten::val SpeedsValue();
// [{name, id, label, tip, fileName, mediaType, group, needsRepeatableRun,
// drawnChart}] for the outputs the page offers, in the table's order; id is
// the element's ("save-lattice"), group the toolbar group's title.
emscripten::val OutputsValue();
// Why a run whose seeds came from the clock cannot be repeated, on the page.
std::string CannotRepeatOnPage();
// {left, top, right, bottom}
emscripten::val BoxValue(const chart::PixelBox& box);
// A JavaScript array of strings, and back.
std::vector<std::string> Strings(const emscripten::val& array);
emscripten::val StringsValue(const std::vector<std::string>& strings);
// A link's [[name, value]] pairs, as the page's URLSearchParams gives them.
session::QueryParameters QueryParametersOf(const emscripten::val& parameters);
// [x1, y1, x2, y2, ...]
emscripten::val PointsValue(const std::vector<chart::PixelPoint>& points);
// {points, colour, width, dashes}
emscripten::val PlotLineValue(const chart::PlotLine& line);
// {area: {left, top, right, bottom}, caption, ticks: [[[x, y], [x, y]]],
// labels: [{text, x, y, how}]}
emscripten::val ChartFrameValue(const chart::ChartFrame& frame);
// [[x1, y1, x2, y2, colour]]
emscripten::val ChartLinesValue(const std::vector<chart::PixelLine>& lines);
// A Uint8Array copy of the bytes, or null.
emscripten::val BytesValue(const std::optional<std::string>& bytes);
// {text, x, y, how}: how is "top-centre", "middle-right", "middle-left" or "top-right".
emscripten::val TextValue(const chart::PlacedText& text);
// "saveLattice" as an element id: "save-lattice".
std::string KebabCase(std::string_view name);
// A label without its mnemonic's mark.
std::string WithoutMnemonic(std::string_view label);
// What the page needs of a row of an outputs table (the run's or the
// experiment's): {name, id, label, tip, fileName (null for a copy), mediaType}.
template <typename Row>
emscripten::val OutputRowValue(const Row& row) {
  emscripten::val value = emscripten::val::object();
  value.set("name", std::string(row.name));
  value.set("id", KebabCase(row.name));
  value.set("label", WithoutMnemonic(row.label));
  value.set("tip", std::string(row.tip));
  value.set("fileName", row.fileName != nullptr ? emscripten::val(std::string(row.fileName)) : emscripten::val::null());
  value.set("mediaType", std::string(row.mediaType));
  return value;
}

}  // namespace vellamir::web
