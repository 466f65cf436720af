// Chart1's control: a line chart with two layers, each mapped through its own
// pair of scales, and an ordered list of drawing elements.
//
// What it shows follows the chart's repaint rules: selecting a layer repaints
// the whole control at once, appending and clearing repaint nothing, and the
// window system's requests repaint it in full. The picture is kept between
// repaints, and a repaint adds only the elements appended since the last one
// when nothing else changed, which draws exactly what a full redraw would.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include "chart/chart_elements.h"
#include "chart/chart_layout.h"
#include "chart/chart_scale.h"
#include "chart/line_chart.h"

namespace vellamir::app {

class TLineChart final : public QWidget, public chart::LineChart {
  Q_OBJECT

 public:
  explicit TLineChart(QWidget* parent = nullptr);

  chart::ChartScale& Scale1X() { return scales_[0]; }
  chart::ChartScale& Scale1Y() { return scales_[1]; }
  chart::ChartScale& Scale2X() { return scales_[2]; }
  chart::ChartScale& Scale2Y() { return scales_[3]; }
  // Call after changing a scale's range.
  void ScalesChanged() { pictureCurrent_ = false; }

  // Redraws the chart area from the stored elements; margins, scales and
  // title follow at the next full repaint.
  void Redisplay();
  // Removes every element; repaints nothing.
  void Clear() override;
  // Append elements in the current DataColor and layer; repaint nothing.
  void MoveTo(double x, double y) override { elements_.MoveTo(x, y); }
  void Line(double x1, double y1, double x2, double y2) override { elements_.Line(x1, y1, x2, y2); }
  // Layer 1 or 2 becomes the active layer and the whole control is
  // repainted at once; other numbers change nothing.
  void SelectLayer(int layer) override;
  void SetDataColor(chart::Color color) override { elements_.SetDataColor(color); }
  // Sets Scale1X's and Scale1Y's ranges and redisplays.
  void SetRanges(double xLow, double xHigh, double yLow, double yHigh) override;

  const chart::ChartElements& Elements() const { return elements_; }
  const QString& Caption() const { return caption_; }
  // What the screen shows (or will show at the next paint), at the screen's
  // device pixel ratio.
  const QImage& Picture() const { return picture_; }
  QRect ChartArea() const;
  // The pixel of a data point on a layer.
  QPoint Map(int layer, double x, double y) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void RenderAll();
  void RenderFrame(QPainter& painter);
  void RenderChartArea(QPainter& painter);
  void RenderElements(QPainter& painter, std::size_t from);
  void BringPictureUpToDate();
  bool PictureFitsTheScreen() const;

  chart::ChartScale scales_[4];
  chart::ChartElements elements_;
  QString caption_;
  QImage picture_;
  bool pictureCurrent_ = false;  // frame, scales and elements [0, drawn_) are in picture_
  std::size_t drawn_ = 0;
  bool layerRepaintPending_ = false;
};

}  // namespace vellamir::app
