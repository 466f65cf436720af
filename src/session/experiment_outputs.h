// Everything the experiment view hands out, as one table: the summary and
// per-run CSV (the batch runner's bytes), the metadata, the plot (the bytes
// of `vellamir-batch --plot`) and the command that repeats it all. The
// desktop's experiment window and the page's experiment view are built by
// walking it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "experiment/experiment_results.h"
#include "session/experiment_form.h"

namespace vellamir::session {

// What an experiment's outputs are made from.
struct ExperimentSources {
  const ExperimentRequest& request;
  const experiment::ExperimentResults& results;
  std::span<const std::uint8_t> font;  // the plot's text font (the form's)
  std::string_view date;               // when the results were made, ISO 8601 UTC, for the metadata
};

struct ExperimentOutputRow {
  const char* name = nullptr;       // the desktop button's object name; the page's element id in kebab case
  const char* label = nullptr;      // with its mnemonic (&)
  const char* tip = nullptr;        // tooltip and status tip
  const char* fileName = nullptr;   // the name offered; none: a text copied to the clipboard
  const char* mediaType = nullptr;  // of the file or the copied text
  const char* fileKind = nullptr;   // the save dialog's filter
  const char* folder = nullptr;     // the kind of file whose last folder is remembered
  bool needsPerRunRows = false;     // only when the per-run rows were asked for
  std::optional<std::string> (*make)(const ExperimentSources& sources) = nullptr;
};

std::span<const ExperimentOutputRow> ExperimentOutputs();
const ExperimentOutputRow* FindExperimentOutput(std::string_view name);

}  // namespace vellamir::session
