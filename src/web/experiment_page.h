// The page's experiment view as JavaScript sees it: the view's table (its
// inputs, defaults and outputs), the plan read from the view's texts with
// the batch runner's rules, and on the page's thread the merge of what its
// workers make (each a module of its own running one shard), the plot's
// layout, the last step's table and the outputs. Everything is the
// experiment library's and the session's; this only converts values.
#pragma once

#include <emscripten/val.h>

#include <memory>
#include <string>

#include "experiment/run_rows_in_order.h"
#include "experiment/shard_runner.h"
#include "experiment/sharded_summary.h"
#include "session/experiment_form.h"
#include "web/page.h"

namespace vellamir::web {

// {fields: [{name, box}], defaults: {firstSeed, runs, steps, jobs}, boxChoices:
// [{value, label}], listTip, workersTip, outputs: [{name, id, label, tip,
// fileName, mediaType, needsPerRunRows}]}
emscripten::val ExperimentViewValue();
// {ok: true, plan, args, runs, workers} or {ok: false, message} for the
// view's texts ({firstSeed, runs, steps, lists: [...], perRunRows, jobs})
// over the page's form; `workers` is how many to start on `processors`.
emscripten::val ReadExperimentValue(const emscripten::val& texts, const Page& page, unsigned processors);
// The form's value of each input, in the view's order, for the lists left empty.
emscripten::val ExperimentFormValues(const Page& page);
// The texts of a link to an experiment, or null for a link to a run.
emscripten::val ExperimentLinkTexts(const emscripten::val& parameters);
// The page's address with the query of a link to this experiment.
std::string ExperimentLink(const emscripten::val& texts, const std::string& address);

// What the page's thread keeps of a running experiment: the shards' merged
// sums and the runs' rows in order.
class ExperimentMerge {
 public:
  // The texts must read as a plan (ReadExperimentValue says so).
  ExperimentMerge(const emscripten::val& texts, const Page& page, unsigned shards);

  emscripten::val Args() const;
  bool PerRunRows() const { return request_.perRunRows; }
  double RunCount() const { return static_cast<double>(request_.runs); }
  // A shard's next partial-sums rows; what is wrong with them, or "".
  std::string AddPartialRows(unsigned shard, const std::string& rows);
  void AddRunRows(double index, const std::string& rows);
  bool Complete() const;
  std::string Progress(double done, double seconds) const;
  std::string PausedText(double done) const;
  std::string DoneText(double seconds) const;
  std::string CancelledText(double done) const;
  // The plot's layout with the chosen counts: {width, height, area, bands:
  // [{points, colour, alpha}], lines: [{points, colour, width, dashes}],
  // ticks, keys, texts}.
  emscripten::val PlotLayout(bool total, bool state2, bool state1) const;
  // {headings: [...], rows: [[setting, total, state 2, state 1]]}
  emscripten::val FinalTable() const;
  // An output of the experiment outputs table: a file's bytes as a
  // Uint8Array or a copied text, null until complete. `font` is the font
  // file's bytes (a Uint8Array); `date` is ISO 8601 UTC.
  emscripten::val Output(const std::string& name, const emscripten::val& font, const std::string& date) const;

 private:
  session::ExperimentRequest request_;
  experiment::ShardedSummary summary_;
  experiment::RunRowsInOrder runRows_;
};

// One worker's shard: made from the plan's arguments.
class ExperimentShard {
 public:
  ExperimentShard(const emscripten::val& args, unsigned shard, unsigned shards, bool perRunRows);
  bool RunNext() { return runner_->RunNext(); }
  double RunsDone() const { return static_cast<double>(runner_->RunsDone()); }
  double RunCount() const { return static_cast<double>(runner_->RunCount()); }
  std::string TakePartialRows() { return runner_->TakePartialRows(); }
  double LastRunIndex() const { return static_cast<double>(runner_->LastRunIndex()); }
  std::string TakeRunRows() { return runner_->TakeRunRows(); }

 private:
  std::unique_ptr<experiment::ShardRunner> runner_;
};

}  // namespace vellamir::web
