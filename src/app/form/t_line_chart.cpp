#include "app/form/t_line_chart.h"

#include <QPaintEvent>
#include <QPainter>

#include "app/form/window_font.h"
#include "session/form_controls.h"

namespace vellamir::app {

namespace {

QColor FromColor(chart::Color color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

QPoint ToPoint(chart::PixelPoint point) { return {point.x, point.y}; }

// The rectangle Qt lays a text into so that it sits at its anchor as the
// layout says.
QRect TextRect(const chart::PlacedText& text, const QFontMetrics& metrics) {
  const chart::PixelPoint at = text.anchor;
  switch (text.how) {
    case chart::TextAnchor::kTopCentre: {
      const int width = metrics.horizontalAdvance(QString::fromStdString(text.text));
      return {at.x - width, at.y, 2 * width + 1, metrics.height()};
    }
    case chart::TextAnchor::kMiddleRight:
      return {0, at.y - metrics.height() / 2, at.x, metrics.height()};
    case chart::TextAnchor::kTopRight:
      return {0, at.y, at.x, chart::kCaptionHeight};
    case chart::TextAnchor::kMiddleLeft:
      return {at.x + 1, at.y - metrics.height() / 2, metrics.horizontalAdvance(QString::fromStdString(text.text)) + 1,
              metrics.height()};
  }
  return {};
}

Qt::Alignment TextAlignment(chart::TextAnchor how) {
  switch (how) {
    case chart::TextAnchor::kTopCentre:
      return Qt::AlignHCenter | Qt::AlignTop;
    case chart::TextAnchor::kMiddleRight:
      return Qt::AlignRight | Qt::AlignVCenter;
    case chart::TextAnchor::kTopRight:
      return Qt::AlignRight | Qt::AlignTop;
    case chart::TextAnchor::kMiddleLeft:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
  return {};
}

}  // namespace

TLineChart::TLineChart(QWidget* parent) : QWidget(parent), caption_(QString::fromLatin1(session::kChartCaption)) {
  Scale2X().Visible = false;
  Scale2Y().Visible = false;
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

QRect TLineChart::ChartArea() const {
  const chart::PixelBox area = chart::ChartAreaOf(width(), height());
  return QRect(QPoint(area.left, area.top), QPoint(area.right, area.bottom));
}

QPoint TLineChart::Map(int layer, double x, double y) const {
  const int pair = layer == 2 ? 2 : 0;
  return ToPoint(chart::MapPoint(chart::ChartAreaOf(width(), height()), scales_[pair], scales_[pair + 1], x, y));
}

void TLineChart::Redisplay() {
  if (!pictureCurrent_) {
    RenderAll();
  } else {
    QPainter painter(&picture_);
    RenderChartArea(painter);
    RenderElements(painter, 0);
    drawn_ = elements_.Count();
  }
  update(ChartArea().adjusted(0, 0, 1, 1));
}

void TLineChart::SetRanges(double xLow, double xHigh, double yLow, double yHigh) {
  Scale1X().SetRangeLow(xLow);
  Scale1X().SetRangeHigh(xHigh);
  Scale1Y().SetRangeLow(yLow);
  Scale1Y().SetRangeHigh(yHigh);
  ScalesChanged();
  Redisplay();
}

void TLineChart::Clear() {
  elements_.Clear();
  pictureCurrent_ = false;  // the next repaint starts from an empty chart area
}

void TLineChart::SelectLayer(int layer) {
  if (!elements_.SelectLayer(layer)) return;
  BringPictureUpToDate();
  layerRepaintPending_ = true;
  update();
}

bool TLineChart::PictureFitsTheScreen() const {
  return picture_.devicePixelRatio() == devicePixelRatioF() && picture_.deviceIndependentSize() == QSizeF(size());
}

void TLineChart::BringPictureUpToDate() {
  // A new size or a screen of another pixel density needs a new picture.
  if (!pictureCurrent_ || !PictureFitsTheScreen()) {
    RenderAll();
    return;
  }
  QPainter painter(&picture_);
  RenderElements(painter, drawn_);
  drawn_ = elements_.Count();
}

void TLineChart::paintEvent(QPaintEvent* event) {
  // A repaint that a layer selection asked for shows the picture made at
  // that moment; any other comes from the window system and shows all.
  if (!layerRepaintPending_) BringPictureUpToDate();
  layerRepaintPending_ = false;
  // The picture has the screen's pixel density: copy the device pixels of
  // the region one to one.
  const QRect region = event->rect();
  const qreal ratio = picture_.devicePixelRatio();
  const QRectF source(region.x() * ratio, region.y() * ratio, region.width() * ratio, region.height() * ratio);
  QPainter painter(this);
  painter.drawImage(QRectF(region), picture_, source);
}

void TLineChart::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  pictureCurrent_ = false;
}

void TLineChart::RenderAll() {
  // Drawn at the screen's pixel density, so that lines, ticks and letters
  // are as sharp as a direct paint: the painter works in widget coordinates
  // and a one-pixel pen stays one device pixel wide.
  const qreal ratio = devicePixelRatioF();
  picture_ = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
  picture_.setDevicePixelRatio(ratio);
  QPainter painter(&picture_);
  RenderFrame(painter);
  RenderChartArea(painter);
  RenderElements(painter, 0);
  drawn_ = elements_.Count();
  pictureCurrent_ = true;
}

void TLineChart::RenderFrame(QPainter& painter) {
  painter.fillRect(rect(), palette().color(QPalette::Button));
  painter.setFont(TahomaFont(11));
  painter.setPen(Qt::black);
  const chart::ChartFrame frame = chart::LayoutFrame(width(), height(), Scale1X(), Scale1Y(), caption_.toStdString());
  const QFontMetrics metrics(painter.font());
  painter.drawText(TextRect(frame.caption, metrics), TextAlignment(frame.caption.how), caption_);
  for (const chart::PixelLine& tick : frame.ticks) painter.drawLine(ToPoint(tick.from), ToPoint(tick.to));
  for (const chart::PlacedText& label : frame.labels) {
    painter.drawText(TextRect(label, metrics), TextAlignment(label.how), QString::fromStdString(label.text));
  }
}

void TLineChart::RenderChartArea(QPainter& painter) {
  const QRect area = ChartArea();
  painter.fillRect(area, Qt::white);
  painter.setPen(QPen(Qt::black, 0));
  painter.setBrush(Qt::NoBrush);
  // A stroked rectangle covers its size plus the pen's one pixel.
  painter.drawRect(area.adjusted(0, 0, -1, -1));
}

void TLineChart::RenderElements(QPainter& painter, std::size_t from) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setClipRect(ChartArea());
  for (const chart::PixelLine& line :
       chart::ElementLines(chart::ChartAreaOf(width(), height()), scales_, elements_.All(), from)) {
    painter.setPen(QPen(FromColor(line.color), 0, Qt::SolidLine));
    if (line.from == line.to) {
      painter.drawPoint(ToPoint(line.from));
    } else {
      painter.drawLine(ToPoint(line.from), ToPoint(line.to));
    }
  }
  painter.setClipping(false);
}

}  // namespace vellamir::app
