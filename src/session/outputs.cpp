/*
 * Ties each file or text the window can hand out to its maker, in one constant table of six rows.
 * The caller picks a row, and FrontEnd::Output gathers the OutputSources and calls the row's make;
 * an empty optional means the output cannot be made at the moment. The makers read only what the
 * sources hold, and the needs and drawnChart columns let a front end know a row's conditions
 * before it calls.
 */
#include "session/outputs.h"

#include <array>
#include <sstream>
#include <utility>

#include "export/png_encoding.h"
#include "session/run_link.h"

namespace vellamir::session {

namespace {

// Needs the history alone, so it works for runs that cannot be repeated too.
std::optional<std::string> CountsCsvOf(const OutputSources& sources) { return CountsCsv(sources.history); }

std::optional<std::string> LatticePngOf(const OutputSources& sources) {
  return exporting::EncodePng(sources.model.Raster());
}

std::optional<std::string> SitesPngOf(const OutputSources& sources) {
  // WriteLatticePng writes to a stream, so a string stream collects the bytes in memory.
  std::ostringstream png;
  // On failure the stream may hold part of a picture, which is dropped instead of handed out.
  if (!exporting::WriteLatticePng(png, sources.model, exporting::kMinPictureScale)) return std::nullopt;
  // Calling str() on the moved stream lets it give up its buffer instead of copying the picture.
  return std::move(png).str();
}

// The picture comes from the caller, as the row's drawnChart flag announces. FrontEnd::Output
// passes an empty one by default, so the front end has to supply its drawing for this row.
std::optional<std::string> ChartPngOf(const OutputSources& sources) {
  const DrawnPicture& chart = sources.chart;
  return exporting::EncodeRgbaPng(chart.width, chart.height, chart.rgba);
}

std::optional<std::string> BatchCommandOf(const OutputSources& sources) {
  // repeatableRun is empty while the run's seeds came from the clock, since no command could then
  // bring the run back.
  if (!sources.repeatableRun) return std::nullopt;
  return BatchCommand(*sources.repeatableRun);
}

// Unlike the batch command, which gets the whole description, the link is given seed, speed and
// settings but not the number of steps done.
std::optional<std::string> RunLinkOf(const OutputSources& sources) {
  if (!sources.repeatableRun || sources.pageAddress.empty()) return std::nullopt;
  const RunDescription& run = *sources.repeatableRun;
  // The address must come without a query of its own, because the "?" is added here
  // unconditionally.
  return std::string(sources.pageAddress) + "?" + RunLinkQuery(run.seed, sources.speed, run.settings);
}

// A column left out of a row is off (false) or none (nullptr).
constexpr std::array<OutputRow, 6> kOutputs{{
    {.name = "saveLattice",
     .label = "Save &Lattice Picture",
     .tip = "Save the lattice as a PNG, the pixels of vellamir-batch --snapshot",
     .fileName = "lattice.png",
     .mediaType = "image/png",
     .fileKind = "PNG pictures",
     .folder = "pictures",
     .shortcut = "Ctrl+S",
     .group = OutputGroup::kFiles,
     .make = &LatticePngOf},
    {.name = "saveSites",
     .label = "Save Lattice &Sites",
     .tip = "Save the lattice with one pixel a site, the pixels of --snapshot-scale 1",
     .fileName = "sites.png",
     .mediaType = "image/png",
     .fileKind = "PNG pictures",
     .folder = "pictures",
     .shortcut = "Ctrl+Alt+S",
     .group = OutputGroup::kFiles,
     .make = &SitesPngOf},
    {.name = "saveChart",
     .label = "Save &Chart Picture",
     .tip = "Save the chart as drawn, as a PNG",
     .fileName = "chart.png",
     .mediaType = "image/png",
     .fileKind = "PNG pictures",
     .folder = "pictures",
     .shortcut = "Ctrl+Shift+S",
     .group = OutputGroup::kFiles,
     .drawnChart = true,
     .make = &ChartPngOf},
    {.name = "exportCounts",
     .label = "&Export Counts",
     .tip = "Save the counts of every step of this run as CSV",
     .fileName = "counts.csv",
     .mediaType = "text/csv",
     .fileKind = "CSV files",
     .folder = "counts",
     .shortcut = "Ctrl+E",
     .group = OutputGroup::kFiles,
     .make = &CountsCsvOf},
    {.name = "copyCommand",
     .label = "Copy &Batch Command",
     .tip = "Copy the vellamir-batch command that repeats this run",
     .mediaType = "text/plain",
     .shortcut = "Ctrl+Shift+C",
     .group = OutputGroup::kRepeat,
     .needsRepeatableRun = true,
     .make = &BatchCommandOf},
    {.name = "copyLink",
     .label = "Copy Link to This Run",
     .tip = "Copy a link that repeats this run",
     .mediaType = "text/uri-list",
     .shortcut = "",
     .group = OutputGroup::kRepeat,
     .needsRepeatableRun = true,
     .needsPageAddress = true,
     .make = &RunLinkOf},
}};

}  // namespace

// The four file rows come before the two that repeat a run, so a walk in table order keeps each
// group together.
std::span<const OutputRow> Outputs() { return kOutputs; }

// Returns a pointer into the static table, valid for the whole program, or null for an unknown
// name. Names must match exactly, and if two rows shared one, the first would win.
const OutputRow* FindOutput(std::string_view name) {
  for (const OutputRow& row : kOutputs) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

// The caller passes its own wording for the seed command, which goes into the parentheses: "Seed"
// gives "choose a fixed seed (Seed) and start a new run". The new run is part of the advice
// because a chosen seed counts from the next set-up, not for the run on screen.
std::string CannotRepeatReason(std::string_view seedCommand) {
  return "This run took its seeds from the clock and cannot be repeated: choose a fixed seed (" +
         std::string(seedCommand) + ") and start a new run.";
}

}  // namespace vellamir::session
