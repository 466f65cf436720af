#include "app/form/t_line_chart.h"

#include <QPaintEvent>
#include <QPainter>

#include "app/form/window_font.h"

namespace vellamir::app {

namespace {

QColor FromColor(chart::Color color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

constexpr int kMajorTick = 5;
constexpr int kMinorTick = 3;
constexpr int kLabelGap = 2;

}  // namespace

TLineChart::TLineChart(QWidget* parent)
    : QWidget(parent), caption_(QStringLiteral("number of cells : red = total | blue = gray | green : white  ")) {
  Scale2X().Visible = false;
  Scale2Y().Visible = false;
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

QRect TLineChart::ChartArea() const {
  return QRect(QPoint(LeftMargin, TopMargin), QPoint(width() - RightMargin, height() - BottomMargin));
}

QPoint TLineChart::Map(int layer, double x, double y) const {
  const int pair = layer == 2 ? 2 : 0;
  const QRect area = ChartArea();
  return {chart::MapToPixel(scales_[pair], x, area.left(), area.right()),
          chart::MapToPixel(scales_[pair + 1], y, area.bottom(), area.top())};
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
  // The title ends at the chart area's right edge, 16 pixels above its top.
  const QRect area = ChartArea();
  painter.drawText(QRect(0, area.top() - 16, area.right() + 1, 16), Qt::AlignRight | Qt::AlignTop, caption_);
  RenderScales(painter);
}

void TLineChart::RenderScales(QPainter& painter) {
  const QRect area = ChartArea();
  const QFontMetrics metrics(painter.font());
  painter.setPen(Qt::black);
  if (Scale1X().Visible) {
    for (const chart::Tick& tick : chart::TicksFor(Scale1X())) {
      const int x = chart::MapToPixel(Scale1X(), tick.value, area.left(), area.right());
      const bool major = !tick.label.empty();
      painter.drawLine(x, area.bottom() + 1, x, area.bottom() + (major ? kMajorTick : kMinorTick));
      if (!major) continue;
      const QString label = QString::fromStdString(tick.label);
      const int width = metrics.horizontalAdvance(label);
      painter.drawText(QRect(x - width, area.bottom() + kMajorTick + kLabelGap, 2 * width + 1, metrics.height()),
                       Qt::AlignHCenter | Qt::AlignTop, label);
    }
  }
  if (Scale1Y().Visible) {
    for (const chart::Tick& tick : chart::TicksFor(Scale1Y())) {
      const int y = chart::MapToPixel(Scale1Y(), tick.value, area.bottom(), area.top());
      const bool major = !tick.label.empty();
      painter.drawLine(area.left() - (major ? kMajorTick : kMinorTick), y, area.left() - 1, y);
      if (!major) continue;
      const QString label = QString::fromStdString(tick.label);
      const int right = area.left() - kMajorTick - kLabelGap;
      painter.drawText(QRect(0, y - metrics.height() / 2, right, metrics.height()), Qt::AlignRight | Qt::AlignVCenter,
                       label);
    }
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
  const auto& all = elements_.All();
  for (std::size_t i = from; i < all.size(); ++i) {
    const chart::ChartElement& element = all[i];
    if (element.kind != chart::ChartElement::Kind::Line) continue;
    painter.setPen(QPen(FromColor(element.color), 0, Qt::SolidLine));
    const QPoint start = Map(element.layer, element.x1, element.y1);
    const QPoint end = Map(element.layer, element.x2, element.y2);
    if (start == end) {
      painter.drawPoint(start);
    } else {
      painter.drawLine(start, end);
    }
  }
  painter.setClipping(false);
}

}  // namespace vellamir::app
