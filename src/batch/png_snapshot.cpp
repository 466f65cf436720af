/*
 * Encodes the batch pictures as PNG into a stream. The plot and the heat map differ only in their
 * layout and share one encoding step; the lattice goes straight from the model to its own writer.
 */
#include "batch/png_snapshot.h"

#include "export/embedded_font.h"
#include "export/plot_picture.h"
#include "export/png_encoding.h"

namespace vellamir::batch {

namespace {

std::string WriteLaidOut(const chart::PlotLayout& layout, std::ostream& out) {
  const std::optional<std::string> png = exporting::PlotPng(layout, exporting::EmbeddedFont());
  // Returns before touching `out`, so a failed encoding adds no bytes. A failed write is not
  // reported here.
  if (!png) return "cannot encode the PNG";
  out << *png;
  return {};
}

}  // namespace

std::string WriteSnapshot(const GrowthModel& model, int scale, std::ostream& out) {
  return exporting::WriteLatticePng(out, model, scale) ? std::string() : "cannot encode the PNG";
}

std::string WritePlot(const experiment::PlotSamples& samples, std::ostream& out) {
  return WriteLaidOut(chart::LayoutPlot(samples.Data()), out);
}

std::string WriteHeatmap(const experiment::PlotSamples& samples, std::ostream& out) {
  return WriteLaidOut(chart::LayoutHeatmap(samples.Heatmap()), out);
}

}  // namespace vellamir::batch
