/*
 * Shows one set of samples as a picture and a table. Show keeps a pointer to the caller's samples
 * and fills the table once, while Redraw lays out the picture from them again whenever a check box
 * changes. The samples must therefore live until Clear or the next Show. The boxes affect the
 * picture only; the table keeps every count. Without samples Redraw does nothing, and the label
 * keeps the text that Clear put there.
 */
#include "app/experiment/plot_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "export/embedded_font.h"
#include "export/plot_picture.h"
#include "session/experiment_report.h"

namespace vellamir::app {

PlotView::PlotView(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* choices = new QHBoxLayout;
  choices->addWidget(new QLabel(tr("Counts shown:"), this));
  for (int count = 0; count < chart::kPlotCounts; ++count) {
    auto* box = new QCheckBox(QString::fromLatin1(chart::CountName(count)), this);
    box->setObjectName(QStringLiteral("show-%1").arg(count));
    box->setChecked(true);
    connect(box, &QCheckBox::toggled, this, &PlotView::Redraw);
    choices->addWidget(box);
    // Kept by count number, so Redraw can pair each box with its place in the array of shown
    // counts.
    counts_[static_cast<std::size_t>(count)] = box;
  }
  choices->addStretch();
  layout->addLayout(choices);

  picture_ = new QLabel(this);
  picture_->setObjectName(QStringLiteral("plot"));
  picture_->setFixedSize(chart::kPlotWidth, chart::kPlotHeight);
  picture_->setAccessibleDescription(tr("Plot of the mean counts per setting; the table below gives the last step"));
  layout->addWidget(picture_);

  table_ = new QTableWidget(this);
  table_->setObjectName(QStringLiteral("finalStep"));
  table_->setAccessibleName(tr("Mean and standard deviation at the last step, per setting"));
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setMinimumHeight(250);  // eight settings without scrolling
  layout->addWidget(table_);
  // Comes last because it uses picture_ and table_, which have no value until they are made above.
  Clear();
}

void PlotView::Show(const experiment::PlotSamples& samples) {
  samples_ = &samples;
  const std::vector<std::string> headings = session::FinalStepHeadings();
  const std::vector<session::FinalStepRow> rows = session::FinalStepTable(samples.Data());
  // This removes items and headings but keeps the table's size, so both counts are set anew below.
  table_->clear();
  table_->setColumnCount(static_cast<int>(headings.size()));
  table_->setRowCount(static_cast<int>(rows.size()));
  for (std::size_t column = 0; column < headings.size(); ++column) {
    table_->setHorizontalHeaderItem(static_cast<int>(column),
                                    new QTableWidgetItem(QString::fromStdString(headings[column])));
  }
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const auto r = static_cast<int>(row);
    table_->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(rows[row].setting)));
    for (int count = 0; count < chart::kPlotCounts; ++count) {
      // Column 0 holds the setting, so count 0 goes to column 1. The headings must have one entry
      // more than kPlotCounts.
      table_->setItem(r, count + 1,
                      new QTableWidgetItem(QString::fromStdString(rows[row].counts[static_cast<std::size_t>(count)])));
    }
  }
  table_->resizeColumnsToContents();
  Redraw();
}

void PlotView::Clear() {
  samples_ = nullptr;
  table_->clear();
  table_->setRowCount(0);
  table_->setColumnCount(0);
  // Setting a text also removes the pixmap of an earlier plot.
  picture_->setText(tr("The plot shows here when the experiment is done."));
  picture_->setAlignment(Qt::AlignCenter);
}

void PlotView::Redraw() {
  if (samples_ == nullptr) return;
  std::array<bool, chart::kPlotCounts> shown{};
  for (std::size_t count = 0; count < shown.size(); ++count) shown[count] = counts_[count]->isChecked();
  // Drawn at the screen's density (a whole number of device pixels a
  // pixel), by the code that writes the PNG.
  const int scale = std::max(1, static_cast<int>(std::ceil(devicePixelRatioF())));
  const std::optional<exporting::PlotPixels> pixels =
      exporting::DrawPlot(chart::LayoutPlot(samples_->Data(shown)), exporting::EmbeddedFont(), scale);
  // If the drawing fails, the label keeps what it showed before.
  if (!pixels) return;
  // The image only wraps the drawn bytes, four to a pixel with no padding between rows, so pixels
  // must outlive it.
  QImage image(pixels->rgba.data(), pixels->width, pixels->height, pixels->width * 4, QImage::Format_RGBA8888);
  QPixmap pixmap = QPixmap::fromImage(image);  // a copy: the pixels go with this function
  // Brings the picture back to its logical size: at a screen ratio of 1.25 the scale is 2, so
  // twice the pixels each way fill the same label.
  pixmap.setDevicePixelRatio(scale);
  picture_->setPixmap(pixmap);
}

}  // namespace vellamir::app
