#include "batch/batch_outputs.h"

#include <utility>

#include "batch/checked_output.h"
#include "batch/png_snapshot.h"
#include "batch/shard_record.h"
#include "experiment/batch_options.h"
#include "experiment/run_metadata.h"
#include "platform/pending_file.h"
#include "platform/signal_cleanup.h"
#include "platform/system.h"

namespace vellamir::batch {

namespace {

// The metadata beside the results, dated by the system's clock.
std::string WriteMetadata(const OutputSources& sources, std::ostream& out) {
  out << experiment::RunMetadataText(sources.args, sources.options, sources.seed, sources.plan,
                                     platform::UtcTimestamp());
  return {};
}

// The batch runner's outputs, a row each: how the user names it, how a
// failed write names it, its path under these options (none when it is not
// asked for), when it is written and its writer (none for those written
// with the results). A new output is a row here, so that it is checked
// with the others before the first run and written when its time comes.
struct BatchOutputRow {
  const char* name;
  const char* what;
  std::optional<std::string> (*path)(const experiment::BatchOptions& options);
  OutputTime time;
  std::string (*write)(const OutputSources& sources, std::ostream& out);
};

constexpr BatchOutputRow kBatchOutputs[] = {
    {.name = "--output",
     .what = "output",
     .path = [](const experiment::BatchOptions& o) { return o.output; },
     .time = OutputTime::kWithResults,
     .write = nullptr},
    {.name = "the shard record of --output",
     .what = "shard record",
     .path = [](const experiment::BatchOptions& o) -> std::optional<std::string> {
       if (!o.output || !o.shard) return std::nullopt;
       return ShardRecordPath(*o.output);
     },
     .time = OutputTime::kWithResults,
     .write = nullptr},
    {.name = "--snapshot",
     .what = "snapshot",
     .path = [](const experiment::BatchOptions& o) { return o.snapshot; },
     .time = OutputTime::kAfterSteps,
     .write = [](const OutputSources& s,
                 std::ostream& out) { return WriteSnapshot(*s.model, s.options.snapshotScale, out); }},
    {.name = "--meta",
     .what = "metadata",
     .path = [](const experiment::BatchOptions& o) { return o.meta; },
     .time = OutputTime::kBeforeRuns,
     .write = WriteMetadata},
    {.name = "--plot",
     .what = "plot",
     .path = [](const experiment::BatchOptions& o) { return o.plot; },
     .time = OutputTime::kAfterResults,
     .write = [](const OutputSources& s, std::ostream& out) { return WritePlot(*s.plot, out); }},
    {.name = "--heatmap",
     .what = "heat map",
     .path = [](const experiment::BatchOptions& o) { return o.heatmap; },
     .time = OutputTime::kAfterResults,
     .write = [](const OutputSources& s, std::ostream& out) { return WriteHeatmap(*s.plot, out); }},
};

}  // namespace

std::vector<NamedOutput> OutputsOf(const experiment::BatchOptions& options) {
  std::vector<NamedOutput> outputs;
  for (const BatchOutputRow& row : kBatchOutputs) {
    if (std::optional<std::string> path = row.path(options)) outputs.push_back({row.name, row.what, std::move(*path)});
  }
  return outputs;
}

std::optional<std::string> OutputsThatClash(const std::vector<NamedOutput>& outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      if (platform::SameFile(outputs[i].path, outputs[j].path)) {
        return outputs[i].name + " and " + outputs[j].name + " name the same file '" + outputs[j].path +
               "': name another file";
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> UnusableOutputName(const std::vector<NamedOutput>& outputs) {
  for (const NamedOutput& output : outputs) {
    if (const std::string problem = platform::UnusableName(output.path); !problem.empty()) {
      return CannotWrite(output.what, output.path, problem);
    }
  }
  return std::nullopt;
}

OutputFiles::OutputFiles(const experiment::BatchOptions& options) {
  for (NamedOutput& output : OutputsOf(options)) {
    auto file = std::make_unique<platform::PendingFile>(output.path);
    if (!file->OpenError().empty()) {
      openProblem_ = CannotWrite(output.what, output.path, file->OpenError());
      files_.clear();  // every temporary made so far goes
      return;
    }
    files_.push_back({std::move(output), std::move(file)});
  }
}

platform::PendingFile* OutputFiles::File(std::string_view name) {
  for (Open& open : files_) {
    if (open.output.name == name) return open.file.get();
  }
  return nullptr;
}

std::string OutputFiles::Commit() {
  for (Open& open : files_) {
    if (const std::string problem = open.file->Close(); !problem.empty()) {
      return CannotWrite(open.output.what, open.output.path, problem);
    }
  }
  // The record last: its position in the table is the CSV's right after.
  std::vector<Open*> order;
  Open* record = nullptr;
  for (Open& open : files_) {
    if (open.output.what == std::string_view("shard record")) {
      record = &open;
    } else {
      order.push_back(&open);
    }
  }
  if (record != nullptr) order.push_back(record);
  platform::StopSignalsHeld held;  // the renames as one short step
  // Every earlier target moved aside first, so that a stop in the middle
  // leaves outputs missing, never a record beside a CSV it does not
  // describe; then the new files in place; a failure puts everything back.
  const auto undo = [&](std::size_t done) {
    for (std::size_t j = done; j-- > 0;) order[j]->file->Restore();
  };
  const auto failed = [&](const Open& open, const std::string& problem) {
    return CannotWrite(open.output.what, open.output.path, problem) + "; every output left as it was";
  };
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (const std::string problem = order[i]->file->SetAside(); !problem.empty()) {
      undo(i);
      return failed(*order[i], problem);
    }
  }
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (const std::string problem = order[i]->file->Commit(); !problem.empty()) {
      undo(order.size());
      return failed(*order[i], problem);
    }
  }
  for (Open* open : order) open->file->DropAside();
  // Every output is in place: a stop that came meanwhile has nothing left
  // to interrupt, and the call ends as the success it is.
  held.DiscardArrived();
  return {};
}

std::string WriteOutputsAt(OutputTime time, const OutputSources& sources, OutputFiles& files) {
  for (const BatchOutputRow& row : kBatchOutputs) {
    if (row.time != time || row.write == nullptr) continue;
    platform::PendingFile* file = files.File(row.name);
    if (file == nullptr) continue;
    if (const std::string problem = row.write(sources, file->Stream()); !problem.empty()) {
      return CannotWrite(row.what, *row.path(sources.options), problem);
    }
  }
  return {};
}

}  // namespace vellamir::batch
