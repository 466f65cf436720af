// Where a heat map of a two-input sweep puts its parts: a grid with a cell
// per pair of values (the first input's down the side, the second's along
// the bottom), each coloured by its value on a colour scale that stays in
// order in grey and for colour-blind readers, with the value written in the
// cell when it fits; the scale as a bar with ticks beside the grid. Laid
// out as a plot is, so the same PNG writer draws it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/plot_layout.h"

namespace vellamir::chart {

struct HeatmapData {
  std::string quantity;    // "total", or a measure's name
  std::uint64_t step = 0;  // the step the values are of
  std::string rowInput;    // the first varied input, its values top to bottom
  std::vector<std::string> rowValues;
  std::string columnInput;  // the second, its values left to right
  std::vector<std::string> columnValues;
  std::vector<double> values;  // row by row, rowValues.size() x columnValues.size()
};

// The colour of a value at `t` of the way (0 to 1) from the lowest to the
// highest: from dark blue through teal and green to yellow, lighter all the
// way.
Color HeatColor(double t);

PlotLayout LayoutHeatmap(const HeatmapData& data);

}  // namespace vellamir::chart
