// DrawImage: shows the model's raster one to one. The raster is wrapped, not
// copied; paintEvent only draws the prepared image.
#pragma once

#include <QImage>
#include <QWidget>

#include "core/model/raster_canvas.h"

namespace vellamir::app {

class TImage final : public QWidget {
  Q_OBJECT

 public:
  TImage(const RasterCanvas& raster, QWidget* parent);

  const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};

}  // namespace vellamir::app
