/*
 * Carries experiments between the page's JavaScript values and the session's types. Texts come in
 * as one object and are read together with the page's form settings into either a problem or a
 * request. ExperimentMerge keeps that request and gathers the shards' rows in summary_ and
 * runRows_, from which the progress test, the plot, the table and the outputs are made.
 * ExperimentShard gets its share of the work from the request's arguments alone.
 */
#include "web/experiment_page.h"

#include <variant>

#include "session/experiment_link.h"
#include "session/experiment_outputs.h"
#include "session/experiment_report.h"
#include "session/experiment_view_texts.h"
#include "session/run_link.h"
#include "web/js_values.h"

namespace vellamir::web {

using emscripten::val;

namespace {

// The property names must match those TextsValue writes, since the page gets its defaults from
// there and sends objects of the same shape back.
session::ExperimentTexts TextsOf(const val& value) {
  session::ExperimentTexts texts;
  texts.firstSeed = value["firstSeed"].as<std::string>();
  texts.runs = value["runs"].as<std::string>();
  texts.steps = value["steps"].as<std::string>();
  const std::vector<std::string> lists = Strings(value["lists"]);
  // Bounded by both sides: a short array leaves the remaining lists at their defaults, and surplus
  // entries are dropped.
  for (std::size_t i = 0; i < lists.size() && i < texts.lists.size(); ++i) texts.lists[i] = lists[i];
  texts.perRunRows = value["perRunRows"].as<bool>();
  texts.jobs = value["jobs"].as<std::string>();
  return texts;
}

val TextsValue(const session::ExperimentTexts& texts) {
  val value = val::object();
  value.set("firstSeed", texts.firstSeed);
  value.set("runs", texts.runs);
  value.set("steps", texts.steps);
  value.set("lists", StringsValue(texts.lists));
  value.set("perRunRows", texts.perRunRows);
  value.set("jobs", texts.jobs);
  return value;
}

session::ExperimentRequest RequestOf(const val& texts, const Page& page) {
  auto read = session::ReadExperiment(TextsOf(texts), page.Session().FormSettings());
  // Thrown because the constructor that calls this has no result to put a problem in.
  // ReadExperimentValue reads the same input and returns the problem as a message, so a page that
  // asks it first does not get here with bad texts.
  if (auto* problem = std::get_if<std::string>(&read)) throw std::invalid_argument(*problem);
  return std::get<session::ExperimentRequest>(std::move(read));
}

}  // namespace

val ExperimentViewValue() {
  val view = val::object();
  val fields = val::array();
  for (const SettingField& field : SettingFields()) {
    val item = val::object();
    item.set("name", std::string(field.name));
    item.set("box", field.IsBox());
    fields.call<void>("push", item);
  }
  view.set("fields", fields);
  // Default-constructed texts, so the starting values are those of the struct itself and are not
  // repeated here.
  view.set("defaults", TextsValue({}));
  val choices = val::array();
  for (const char* choice : session::kBoxChoices) {
    val item = val::object();
    item.set("value", std::string(choice));
    item.set("label", session::BoxChoiceLabel(choice));
    choices.call<void>("push", item);
  }
  view.set("boxChoices", choices);
  view.set("listTip", std::string(session::kListTip));
  view.set("workersTip", std::string(session::kWorkersTip));
  val outputs = val::array();
  for (const session::ExperimentOutputRow& row : session::ExperimentOutputs()) {
    val item = OutputRowValue(row);
    // A column of the experiment's own table, set on top of what OutputRowValue has written.
    item.set("needsPerRunRows", row.needsPerRunRows);
    outputs.call<void>("push", item);
  }
  view.set("outputs", outputs);
  return view;
}

// The result has one of two shapes: ok false with only a message, or ok true with the plan,
// arguments, runs and workers. The page has to look at ok before it reads the rest.
val ReadExperimentValue(const val& texts, const Page& page, unsigned processors) {
  const auto read = session::ReadExperiment(TextsOf(texts), page.Session().FormSettings());
  val value = val::object();
  if (const auto* problem = std::get_if<std::string>(&read)) {
    value.set("ok", false);
    value.set("message", *problem);
    return value;
  }
  const auto& request = std::get<session::ExperimentRequest>(read);
  value.set("ok", true);
  value.set("plan", session::PlanText(request));
  value.set("args", StringsValue(request.args));
  // As a double it reaches the page as an ordinary number, exact up to 2^53, where a 64-bit
  // integer would not.
  value.set("runs", static_cast<double>(request.runs));
  value.set("workers", session::WorkersFor(request, processors));
  return value;
}

val ExperimentFormValues(const Page& page) {
  std::vector<std::string> values;
  for (const SettingField& field : SettingFields()) values.push_back(field.ValueIn(page.Session().FormSettings()));
  return StringsValue(values);
}

val ExperimentLinkTexts(const val& parameters) {
  const std::optional<session::ExperimentTexts> texts = session::ReadExperimentLink(QueryParametersOf(parameters));
  // Null tells the page that the parameters gave no experiment.
  return texts ? TextsValue(*texts) : val::null();
}

std::string ExperimentLink(const val& texts, const std::string& address) {
  return address + '?' + session::ExperimentLinkQuery(TextsOf(texts));
}

// Members are initialised in the order the class declares them, so request_ has to stand before
// summary_, which reads its options.
ExperimentMerge::ExperimentMerge(const val& texts, const Page& page, unsigned shards)
    : request_(RequestOf(texts, page)), summary_(request_.options, shards) {}

val ExperimentMerge::Args() const { return StringsValue(request_.args); }

std::string ExperimentMerge::AddPartialRows(unsigned shard, const std::string& rows) {
  // An empty optional becomes an empty string, so the page gets a string either way.
  return summary_.AddRows(shard, rows).value_or("");
}

void ExperimentMerge::AddRunRows(double index, const std::string& rows) {
  // JavaScript numbers arrive as doubles; the index has to be whole and not negative for the cast
  // to keep its value.
  runRows_.Add(static_cast<std::uint64_t>(index), rows);
}

bool ExperimentMerge::Complete() const {
  // The summary alone decides unless rows for each run were asked for. Then the count from
  // RunsInOrder must also have reached the number of runs, so with 1000 runs and a count of 999
  // this is still false.
  return summary_.Complete() && (!request_.perRunRows || runRows_.RunsInOrder() == request_.runs);
}

std::string ExperimentMerge::Progress(double done, double seconds) const {
  return session::ProgressText(static_cast<std::uint64_t>(done), request_.runs, seconds);
}

std::string ExperimentMerge::PausedText(double done) const {
  return session::PausedText(static_cast<std::uint64_t>(done), request_.runs);
}

std::string ExperimentMerge::DoneText(double seconds) const { return session::DoneText(request_.runs, seconds); }

std::string ExperimentMerge::CancelledText(double done) const {
  return session::CancelledText(static_cast<std::uint64_t>(done), request_.runs);
}

val ExperimentMerge::PlotLayout(bool total, bool state2, bool state1) const {
  // Laid out anew at each call from the rows merged so far, without waiting for Complete. The
  // three flags go in by position, so their order has to stay total, state 2, state 1.
  const chart::PlotLayout layout = chart::LayoutPlot(summary_.Plot().Data({total, state2, state1}));
  val value = val::object();
  value.set("width", layout.width);
  value.set("height", layout.height);
  value.set("area", BoxValue(layout.area));
  val bands = val::array();
  for (const chart::PlotBand& band : layout.bands) {
    val item = val::object();
    item.set("points", PointsValue(band.points));
    item.set("colour", CssColour(band.color));
    item.set("alpha", band.alpha);
    bands.call<void>("push", item);
  }
  value.set("bands", bands);
  val lines = val::array();
  for (const chart::PlotLine& line : layout.lines) lines.call<void>("push", PlotLineValue(line));
  value.set("lines", lines);
  val keys = val::array();
  for (const chart::PlotLine& key : layout.keys) keys.call<void>("push", PlotLineValue(key));
  value.set("keys", keys);
  value.set("ticks", ChartLinesValue(layout.ticks));
  val texts = val::array();
  for (const chart::PlacedText& text : layout.texts) texts.call<void>("push", TextValue(text));
  value.set("texts", texts);
  return value;
}

val ExperimentMerge::FinalTable() const {
  val value = val::object();
  value.set("headings", StringsValue(session::FinalStepHeadings()));
  val rows = val::array();
  for (const session::FinalStepRow& row : session::FinalStepTable(summary_.Plot().Data())) {
    // One cell for the setting and three for its counts, in the order the headings name them.
    rows.call<void>("push", StringsValue({row.setting, row.counts[0], row.counts[1], row.counts[2]}));
  }
  value.set("rows", rows);
  return value;
}

val ExperimentMerge::Output(const std::string& name, const val& font, const std::string& date) const {
  const session::ExperimentOutputRow* row = session::FindExperimentOutput(name);
  // An unknown name and an unfinished experiment both give null, so a file or text is never made
  // from part of the runs.
  if (row == nullptr || !Complete()) return val::null();
  const std::vector<std::uint8_t> fontBytes = emscripten::convertJSArrayToNumberVector<std::uint8_t>(font);
  experiment::ExperimentResults results{summary_.Summary(), std::nullopt, summary_.Plot()};
  // Left empty when not asked for, as Complete has not waited for these rows then.
  if (request_.perRunRows) results.perRun = runRows_.Text();
  const std::optional<std::string> bytes = row->make({request_, results, fontBytes, date});
  if (!bytes) return val::null();
  // A row with a file name is saved, so its bytes are handed over as they are; one without is text
  // to copy and becomes a JavaScript string.
  return row->fileName != nullptr ? BytesValue(bytes) : val(*bytes);
}

ExperimentShard::ExperimentShard(const val& args, unsigned shard, unsigned shards, bool perRunRows) {
  const experiment::ParseResult parsed = experiment::ParseBatchOptions(Strings(args));
  const auto* options = std::get_if<experiment::BatchOptions>(&parsed);
  // The parser can return something other than options, and each such result is refused here,
  // before a runner exists.
  if (options == nullptr) throw std::invalid_argument("not an experiment's arguments");
  runner_ = std::make_unique<experiment::ShardRunner>(*options, experiment::Shard{shard, shards}, perRunRows);
}

}  // namespace vellamir::web
