#include "session/outputs.h"

#include <array>
#include <sstream>
#include <utility>

#include "export/png_encoding.h"
#include "session/run_link.h"

namespace vellamir::session {

namespace {

std::optional<std::string> CountsCsvOf(const OutputSources& sources) { return CountsCsv(sources.history); }

std::optional<std::string> LatticePngOf(const OutputSources& sources) {
  return exporting::EncodePng(sources.model.Raster());
}

std::optional<std::string> SitesPngOf(const OutputSources& sources) {
  std::ostringstream png;
  if (!exporting::WriteLatticePng(png, sources.model, exporting::kMinPictureScale)) return std::nullopt;
  return std::move(png).str();
}

std::optional<std::string> ChartPngOf(const OutputSources& sources) {
  const DrawnPicture& chart = sources.chart;
  return exporting::EncodeRgbaPng(chart.width, chart.height, chart.rgba);
}

std::optional<std::string> BatchCommandOf(const OutputSources& sources) {
  if (!sources.repeatableRun) return std::nullopt;
  return BatchCommand(*sources.repeatableRun);
}

std::optional<std::string> RunLinkOf(const OutputSources& sources) {
  if (!sources.repeatableRun || sources.pageAddress.empty()) return std::nullopt;
  const RunDescription& run = *sources.repeatableRun;
  return std::string(sources.pageAddress) + "?" + RunLinkQuery(run.seed, sources.speed, run.settings);
}

constexpr std::array<OutputRow, 6> kOutputs{{
    {"saveLattice", "Save &Lattice Picture", "Save the lattice as a PNG, the pixels of vellamir-batch --snapshot",
     "lattice.png", "image/png", "PNG pictures", "pictures", "Ctrl+S", OutputGroup::kFiles, false, false, false,
     &LatticePngOf},
    {"saveSites", "Save Lattice &Sites", "Save the lattice with one pixel a site, the pixels of --snapshot-scale 1",
     "sites.png", "image/png", "PNG pictures", "pictures", "Ctrl+Alt+S", OutputGroup::kFiles, false, false, false,
     &SitesPngOf},
    {"saveChart", "Save &Chart Picture", "Save the chart as drawn, as a PNG", "chart.png", "image/png", "PNG pictures",
     "pictures", "Ctrl+Shift+S", OutputGroup::kFiles, false, false, true, &ChartPngOf},
    {"exportCounts", "&Export Counts", "Save the counts of every step of this run as CSV", "counts.csv", "text/csv",
     "CSV files", "counts", "Ctrl+E", OutputGroup::kFiles, false, false, false, &CountsCsvOf},
    {"copyCommand", "Copy &Batch Command", "Copy the vellamir-batch command that repeats this run", nullptr,
     "text/plain", nullptr, nullptr, "Ctrl+Shift+C", OutputGroup::kRepeat, true, false, false, &BatchCommandOf},
    {"copyLink", "Copy Link to This Run", "Copy a link that repeats this run", nullptr, "text/uri-list", nullptr,
     nullptr, "", OutputGroup::kRepeat, true, true, false, &RunLinkOf},
}};

}  // namespace

std::span<const OutputRow> Outputs() { return kOutputs; }

const OutputRow* FindOutput(std::string_view name) {
  for (const OutputRow& row : kOutputs) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

std::string CannotRepeatReason(std::string_view seedCommand) {
  return "This run took its seeds from the clock and cannot be repeated: choose a fixed seed (" +
         std::string(seedCommand) + ") and start a new run.";
}

}  // namespace vellamir::session
