#include "app/form/t_image.h"

#include <QPaintEvent>
#include <QPainter>

namespace vellamir::app {

TImage::TImage(const RasterCanvas& raster, QWidget* parent)
    : QWidget(parent),
      // A QImage over const data shares the buffer: every repaint shows the
      // raster's current pixels without a copy.
      picture_(reinterpret_cast<const uchar*>(raster.Pixels()), raster.Width(), raster.Height(), raster.BytesPerLine(),
               QImage::Format_RGB32) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

void TImage::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect().topLeft(), picture_, event->rect());
}

}  // namespace vellamir::app
