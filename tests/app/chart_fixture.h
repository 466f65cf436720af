// A chart as the window configures it (0 .. 300 by 0 .. 10301), and a
// whole run's worth of segments, for the chart widget tests.
#pragma once

#include <QImage>

#include "app/form/t_line_chart.h"
#include "core/model/canvas.h"

namespace vellamir::app::testing {

struct ChartFixture {
  ChartFixture() {
    chart.resize(369, 320);
    chart.Scale1X().SetRangeHigh(300.0);
    chart.Scale1Y().SetRangeHigh(10301.0);
    chart.ScalesChanged();
    chart.MoveTo(0, 0);
  }
  // A pixel of the kept picture (a device pixel on a high-density screen).
  QRgb At(int x, int y) const { return chart.Picture().pixel(x, y); }
  TLineChart chart;
};

// Steps 1 .. 299 of a run, each selecting layer 1 and adding one segment,
// red and blue in turn.
inline void PlotRun(TLineChart& chart) {
  for (int step = 1; step < 300; ++step) {
    chart.SelectLayer(1);
    chart.SetDataColor(step % 2 ? clRed : clBlue);
    chart.Line(step - 1, (step - 1) * 30, step, step * 30);
  }
}

// The same segments drawn two ways must give the same picture: one chart
// drew them as they came, the other redraws everything from scratch.
inline bool IncrementalEqualsFullRedraw() {
  ChartFixture incremental;
  ChartFixture full;
  PlotRun(incremental.chart);
  PlotRun(full.chart);
  incremental.chart.SelectLayer(1);
  full.chart.ScalesChanged();  // forces a redraw from scratch
  full.chart.SelectLayer(1);
  return incremental.chart.Picture() == full.chart.Picture() && incremental.chart.Elements().Count() == 300U;
}

}  // namespace vellamir::app::testing
