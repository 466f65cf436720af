// The page's session as JavaScript sees it: the front end set up from the
// address's query, and what the page draws (the lattice as RGBA bytes, the
// chart as lines and texts). Everything else is the session's own; this
// class only converts between it and JavaScript values.
#pragma once

#include <emscripten/val.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/line_pixels.h"
#include "core/model/growth_model.h"
#include "session/front_end.h"
#include "web/recorded_chart.h"

namespace vellamir::web {

class Page {
 public:
  // Reads the address's query (decoded [name, value] pairs) and sets up
  // the form; a link that cannot be read leaves the default form, paused,
  // and its problem. `address` is the page's address without its query.
  Page(const emscripten::val& parameters, const std::string& address);

  std::string LinkProblem() const { return problem_; }
  // The note on the link's parameters the page does not know; empty for none.
  std::string IgnoredNote() const { return ignoredNote_; }
  // The error report of the first set-up (a growth probability from the
  // link that does not convert); empty when it ran.
  std::string StartReport() const { return startReport_; }
  session::FrontEnd& Session() { return *session_; }
  const session::FrontEnd& Session() const { return *session_; }

  int TimeStep() const { return session_->Run().Model().TimeStep(); }

  // The lattice's pixels, R, G, B, A row by row, valid until the next call.
  emscripten::val LatticePixels();
  int LatticeWidth() const { return session_->Run().Model().Raster().Width(); }
  int LatticeHeight() const { return session_->Run().Model().Raster().Height(); }

  // The chart's frame (area, caption, ticks, labels); a new generation
  // means the chart is to be drawn afresh; the lines of the elements from
  // `from` on.
  emscripten::val ChartFrame() const;
  std::uint32_t ChartGeneration() const { return chart_.Generation(); }
  std::size_t ChartElementCount() const { return chart_.Elements().Count(); }
  // The chart's lines from element `from` on, at `scale` device pixels a
  // pixel, as [[colour, x, y, x, y, ...]]: every device pixel of each, by
  // the one line rule the plot's picture draws with too.
  emscripten::val ChartLinePixelsFrom(std::size_t from, double scale) const;
  // The device pixel of a chart pixel at `scale`, as the lines take it.
  int DevicePixel(int coordinate, double scale) const { return chart::DevicePixel(coordinate, scale); }

  // False, and nothing changes, for an unknown name.
  bool SetSpeed(const std::string& name);
  // "" for the clock.
  std::string ChosenSeed() const;

  // An output of the outputs table by its name: a file's bytes as a
  // Uint8Array, a copied text as a string, or null when it cannot be made
  // now. `drawn` is the chart as the page drew it ({width, height, data})
  // for the outputs made from it, else null.
  emscripten::val Output(const std::string& name, const emscripten::val& drawn) const;

 private:
  std::string problem_;
  std::string ignoredNote_;
  std::string startReport_;
  RecordedChart chart_;
  std::unique_ptr<session::FrontEnd> session_;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace vellamir::web
