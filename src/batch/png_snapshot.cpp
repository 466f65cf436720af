#include "batch/png_snapshot.h"

#include "export/embedded_font.h"
#include "export/plot_picture.h"
#include "export/png_encoding.h"
#include "platform/pending_file.h"

namespace vellamir::batch {

std::string WriteSnapshot(const GrowthModel& model, int scale, const std::string& path) {
  platform::PendingFile file(path);
  if (!file.OpenError().empty()) return file.OpenError();
  if (!exporting::WriteLatticePng(file.Stream(), model, scale)) return "cannot encode the PNG";
  return file.Commit();
}

namespace {

std::string WriteLaidOut(const chart::PlotLayout& layout, const std::string& path) {
  const std::optional<std::string> png = exporting::PlotPng(layout, exporting::EmbeddedFont());
  if (!png) return "cannot encode the PNG";
  platform::PendingFile file(path);
  if (!file.OpenError().empty()) return file.OpenError();
  file.Stream() << *png;
  return file.Commit();
}

}  // namespace

std::string WritePlot(const experiment::PlotSamples& samples, const std::string& path) {
  return WriteLaidOut(chart::LayoutPlot(samples.Data()), path);
}

std::string WriteHeatmap(const experiment::PlotSamples& samples, const std::string& path) {
  return WriteLaidOut(chart::LayoutHeatmap(samples.Heatmap()), path);
}

}  // namespace vellamir::batch
