/*
 * Turns the session's and the chart code's structures into plain JavaScript objects, arrays and
 * strings by way of emscripten::val, and reads strings and name-value pairs back. Small converters
 * for a colour, a point, a box or a text are nested inside the larger ones, so a shape changed in
 * one of them changes wherever it is embedded. The functions keep no state between calls. Text and
 * numbers cross by value, and BytesValue makes its own copy of the bytes, so a result does not
 * depend on the C++ object it came from.
 */
#include "web/js_values.h"

#include <cstdio>
#include <string_view>

#include "chart/plot_layout.h"
#include "core/model/lattice_limits.h"
#include "session/form_controls.h"
#include "session/outputs.h"
#include "session/speed.h"
#include "session/status_texts.h"

namespace vellamir::web {

using emscripten::val;

// TColor keeps red in its lowest byte and blue in its third, the reverse of the order CSS writes,
// so the bytes are taken from the bottom up: 0x0000FF gives "#ff0000". The masks hold each part to
// two digits, and "#", six digits and the terminator fill the eight characters exactly.
std::string CssColour(TColor color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  return text;
}

namespace {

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
  // The switch has no default, so a compiler can warn when a new kind lacks a name; this line is
  // reached only by a value outside the cases above.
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

// A std::string must not be built from a null pointer, so the test comes first; the page gets null
// for an absent text, which it can tell from an empty one.
val OrNull(const char* text) { return text != nullptr ? val(std::string(text)) : val::null(); }

val PointValue(chart::PixelPoint point) {
  val value = val::array();
  value.call<void>("push", point.x);
  value.call<void>("push", point.y);
  return value;
}

}  // namespace

val TextValue(const chart::PlacedText& text) {
  val value = val::object();
  value.set("text", text.text);
  value.set("x", text.anchor.x);
  value.set("y", text.anchor.y);
  // The last branch takes whatever is not one of the three named anchors, so a new anchor would be
  // reported as "top-right" until it has a branch here.
  const char* how = text.how == chart::TextAnchor::kTopCentre     ? "top-centre"
                    : text.how == chart::TextAnchor::kMiddleRight ? "middle-right"
                    : text.how == chart::TextAnchor::kMiddleLeft  ? "middle-left"
                                                                  : "top-right";
  value.set("how", std::string(how));
  return value;
}

// The form's table and places, for the page to build its elements from.
val FormLayoutValue() {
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
  layout.set("runLength", kRunLength);
  layout.set("pixelsPerSite", kPixelsPerSite);
  layout.set("face", CssColour(session::kFormFace));
  layout.set("chartCaption", std::string(session::kChartCaption));
  layout.set("stepCounterDescription", std::string(session::kStepCounterDescription));
  return layout;
}

// The order of session::Speeds() is kept, and the status text is made here from the label, so the
// page need not compose it when a speed is chosen.
val SpeedsValue() {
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

// Each ASCII capital becomes a hyphen and its small letter, and other characters pass unchanged.
// Capitals in a row are split one by one, "saveCSV" giving "save-c-s-v", and a leading capital
// would give a leading hyphen.
std::string KebabCase(std::string_view name) {
  std::string id;
  for (const char c : name) {
    if (c >= 'A' && c <= 'Z') {
      id += '-';
      id += static_cast<char>(c - 'A' + 'a');
    } else {
      id += c;
    }
  }
  return id;
}

// Each ampersand is dropped wherever it stands, so "&Save" becomes "Save", and a doubled "&&"
// vanishes too instead of leaving one.
std::string WithoutMnemonic(std::string_view label) {
  std::string plain;
  for (const char c : label) {
    if (c != '&') plain += c;
  }
  return plain;
}

namespace {

// A group other than kFiles gets the second title, so a third group needs a branch of its own
// here.
const char* GroupTitle(session::OutputGroup group) {
  return group == session::OutputGroup::kFiles ? "Files" : "Repeat this run";
}

}  // namespace

// OutputRowValue fills the fields that the run's table shares with the experiment's; the three set
// here exist only for the run's outputs.
val OutputsValue() {
  val outputs = val::array();
  for (const session::OutputRow& row : session::Outputs()) {
    val value = OutputRowValue(row);
    value.set("group", std::string(GroupTitle(row.group)));
    value.set("needsRepeatableRun", row.needsRepeatableRun);
    value.set("drawnChart", row.drawnChart);
    outputs.call<void>("push", value);
  }
  return outputs;
}

std::string CannotRepeatOnPage() { return session::CannotRepeatReason("Seed\u2026"); }

val BoxValue(const chart::PixelBox& box) {
  val value = val::object();
  value.set("left", box.left);
  value.set("top", box.top);
  value.set("right", box.right);
  value.set("bottom", box.bottom);
  return value;
}

// The length is read once, before the loop, and the elements must be strings. An empty array gives
// an empty vector.
std::vector<std::string> Strings(const val& array) {
  std::vector<std::string> strings;
  const auto count = array["length"].as<unsigned>();
  for (unsigned i = 0; i < count; ++i) strings.push_back(array[i].as<std::string>());
  return strings;
}

val StringsValue(const std::vector<std::string>& strings) {
  val array = val::array();
  for (const std::string& text : strings) array.call<void>("push", text);
  return array;
}

// Pairs are appended in the order given and repeated names are kept, so what a duplicate means is
// left to the code that reads the link.
session::QueryParameters QueryParametersOf(const val& parameters) {
  session::QueryParameters pairs;
  const auto count = parameters["length"].as<unsigned>();
  for (unsigned i = 0; i < count; ++i) {
    pairs.emplace_back(parameters[i][0].as<std::string>(), parameters[i][1].as<std::string>());
  }
  return pairs;
}

// The coordinates are laid flat, with no array per point: (1, 2) and (3, 4) become [1, 2, 3, 4],
// so n points give 2n numbers and a reader must step by two.
val PointsValue(const std::vector<chart::PixelPoint>& points) {
  val array = val::array();
  for (const chart::PixelPoint& point : points) {
    array.call<void>("push", point.x);
    array.call<void>("push", point.y);
  }
  return array;
}

val PlotLineValue(const chart::PlotLine& line) {
  val value = val::object();
  value.set("points", PointsValue(line.points));
  value.set("colour", CssColour(line.color));
  value.set("width", line.width);
  // A line without dashes gets an empty array, not null, so the page can use the value without a
  // test.
  val dashes = val::array();
  for (const int dash : line.dashes) dashes.call<void>("push", dash);
  value.set("dashes", dashes);
  return value;
}

// A tick goes out as two [x, y] points and carries no colour, unlike the flat rows of
// ChartLinesValue; the two shapes cannot be exchanged.
val ChartFrameValue(const chart::ChartFrame& frame) {
  val value = val::object();
  value.set("area", BoxValue(frame.area));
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

val ChartLinesValue(const std::vector<chart::PixelLine>& lines) {
  val values = val::array();
  for (const chart::PixelLine& line : lines) {
    val item = val::array();
    // The order of this list is the order in the row: both ends first, then the colour as the
    // fifth item.
    for (const int coordinate : {line.from.x, line.from.y, line.to.x, line.to.y}) item.call<void>("push", coordinate);
    item.call<void>("push", CssColour(line.color));
    values.call<void>("push", item);
  }
  return values;
}

// An absent value gives null, while an empty string gives a Uint8Array of length zero, so "cannot
// be made" and "made but empty" stay apart.
val BytesValue(const std::optional<std::string>& bytes) {
  if (!bytes) return val::null();
  // The memory view only points into the WebAssembly heap and would go stale once the string is
  // freed or the heap grows. Building a new Uint8Array from it copies the bytes into memory that
  // JavaScript owns.
  return val::global("Uint8Array").new_(val(emscripten::typed_memory_view(bytes->size(), bytes->data())));
}

}  // namespace vellamir::web
