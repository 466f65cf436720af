// A chart scale: its data range, and how that range maps onto pixels and
// is divided into labelled and short ticks.
#pragma once

#include <string>
#include <vector>

namespace vellamir::chart {

struct ChartScale {
  double RangeLow = 0.0;
  double RangeHigh = 1.0;
  bool Visible = true;

  void SetRangeLow(double value) { RangeLow = value; }
  void SetRangeHigh(double value) { RangeHigh = value; }
};

// The pixel at which `value` falls when the range is spread linearly from
// pixel `from` (RangeLow) to pixel `to` (RangeHigh), rounded half to even.
// `to` may lie below `from`, as on a vertical scale that grows upwards.
int MapToPixel(const ChartScale& scale, double value, int from, int to);

struct Tick {
  double value = 0.0;
  std::string label;  // empty for a short tick
};

// Labelled ticks at a step of 1, 2 or 5 times a power of ten, the largest
// that leaves at least three intervals in the range; short ticks between
// them every fifth (steps of 1 and 5) or quarter (steps of 2) of the step.
std::vector<Tick> TicksFor(const ChartScale& scale);

}  // namespace vellamir::chart
