// The experiment's results in the window: the plot (drawn by the same code
// that writes its PNG, with the counts the user chooses), and the last
// step's means and deviations per setting as a table, which is the plot's
// text alternative.
#pragma once

#include <QWidget>
#include <array>

#include "chart/plot_layout.h"
#include "experiment/plot_samples.h"

class QCheckBox;
class QLabel;
class QTableWidget;

namespace vellamir::app {

class PlotView final : public QWidget {
  Q_OBJECT

 public:
  explicit PlotView(QWidget* parent);

  void Show(const experiment::PlotSamples& samples);
  void Clear();

 private:
  void Redraw();

  std::array<QCheckBox*, chart::kPlotCounts> counts_{};
  QLabel* picture_;
  QTableWidget* table_;
  const experiment::PlotSamples* samples_ = nullptr;
};

}  // namespace vellamir::app
