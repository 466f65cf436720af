// Where an experiment's plot puts its parts: per setting, the mean of each
// shown count over the steps as a line, with a band of one standard
// deviation around it, in the setting's colour; the counts told apart by the
// line's dashes; scales with ticks and labels; a legend naming each setting
// and each count. Every front end draws from this layout (the page on its
// canvas, the PNG writer into its raster), so all pictures agree.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/chart_layout.h"

namespace vellamir::chart {

inline constexpr int kPlotWidth = 800;
inline constexpr int kPlotHeight = 500;
inline constexpr int kPlotCounts = 3;  // total, state 2, state 1

// One setting's means and deviations at the plot's sample steps, for each
// count in the order total, state 2, state 1.
struct PlotSeries {
  std::string name;
  std::array<std::vector<double>, kPlotCounts> mean;
  std::array<std::vector<double>, kPlotCounts> deviation;
};

struct PlotData {
  std::uint64_t steps = 0;         // the last step; the x scale ends there
  std::vector<std::uint64_t> at;   // the sample steps, rising
  std::vector<PlotSeries> series;  // one per setting
  std::array<bool, kPlotCounts> shown{true, true, true};
  // A measure's name when the plot shows that measure instead of the
  // counts: its means and deviations are each series' first, its name the
  // y axis's title, the caption's and the legend's.
  std::string measure;
};

// At most `most` steps of 1 .. steps, evenly spread, the first and the last
// always among them: enough for one sample a pixel column.
std::vector<std::uint64_t> SampleSteps(std::uint64_t steps, std::size_t most);

// A line through points, drawn `width` pixels wide with a dash pattern:
// lengths in pixels along the line, drawn and skipped in turn (empty: solid).
struct PlotLine {
  std::vector<PixelPoint> points;
  Color color = 0;
  int width = 1;
  std::vector<int> dashes;
};

// A filled polygon; `alpha` of 255 is opaque.
struct PlotBand {
  std::vector<PixelPoint> points;
  Color color = 0;
  int alpha = 255;
};

struct PlotLayout {
  int width = kPlotWidth;
  int height = kPlotHeight;
  PixelBox area;                  // white, with a black border
  std::vector<PlotBand> bands;    // drawn first, clipped to the area
  std::vector<PlotLine> lines;    // then the means, clipped to the area
  std::vector<PixelLine> ticks;   // black
  std::vector<PlotLine> keys;     // the legend's samples, outside the area
  std::vector<PlacedText> texts;  // caption, labels, axis titles, legend
};

// The colour of setting i (repeating after eight) and the dashes of count c.
Color SettingColor(std::size_t setting);
std::vector<int> CountDashes(int count);
const char* CountName(int count);

PlotLayout LayoutPlot(const PlotData& data);

}  // namespace vellamir::chart
