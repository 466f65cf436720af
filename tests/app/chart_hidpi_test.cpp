// The chart and the experiment's plot on a high-density screen (device
// pixel ratio 2): drawn at the screen's density, not drawn at 1x and doubled.
#include <QtTest>
#include <algorithm>
#include <initializer_list>

#include "app/experiment/experiment_window.h"
#include "app/form/t_form1.h"
#include "app/form/window_font.h"
#include "app/window_additions.h"
#include "chart/plot_layout.h"
#include "chart_fixture.h"

using vellamir::app::TLineChart;

namespace {

constexpr int kRatio = 2;

using Fixture = vellamir::app::testing::ChartFixture;

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

// The share of 2 x 2 device-pixel blocks that hold one colour, among those
// in `box` (device pixels) that are not all of one of the background colours.
double SingleColouredShare(const QImage& image, const QRect& box, std::initializer_list<QRgb> backgrounds) {
  int blocks = 0;
  int single = 0;
  for (int y = box.top(); y + 1 <= box.bottom(); y += 2) {
    for (int x = box.left(); x + 1 <= box.right(); x += 2) {
      const QRgb colours[] = {image.pixel(x, y), image.pixel(x + 1, y), image.pixel(x, y + 1),
                              image.pixel(x + 1, y + 1)};
      const bool oneColour =
          std::all_of(std::begin(colours), std::end(colours), [&](QRgb c) { return c == colours[0]; });
      if (oneColour && std::find(backgrounds.begin(), backgrounds.end(), colours[0]) != backgrounds.end()) continue;
      ++blocks;
      if (oneColour) ++single;
    }
  }
  return blocks == 0 ? 1.0 : static_cast<double>(single) / blocks;
}

}  // namespace

class ChartHighDensityTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    vellamir::app::RegisterTahoma();
    QCOMPARE(Fixture().chart.devicePixelRatioF(), qreal(kRatio));
  }

  void pictureHasTheScreensDensity() {
    Fixture f;
    f.chart.SelectLayer(1);
    QCOMPARE(f.chart.Picture().size(), QSize(369 * kRatio, 320 * kRatio));
    QCOMPARE(f.chart.Picture().devicePixelRatio(), qreal(kRatio));
  }

  void onePixelLinesAreOneDevicePixelWide() {
    Fixture f;
    f.chart.SetDataColor(vellamir::clRed);
    f.chart.Line(0, 5000, 300, 5000);
    f.chart.SelectLayer(1);
    // The chart area's frame: one device pixel, then the white area.
    QCOMPARE(f.At(50 * kRatio, 150 * kRatio), kBlack);
    QCOMPARE(f.At(50 * kRatio + 1, 150 * kRatio), kWhite);
    QCOMPARE(f.At(200 * kRatio, 20 * kRatio), kBlack);
    QCOMPARE(f.At(200 * kRatio, 20 * kRatio + 1), kWhite);
    // The segment covers one device row in every column.
    int redRows = 0;
    for (int y = 20 * kRatio; y < 280 * kRatio; ++y) redRows += f.At(200 * kRatio, y) == kRed ? 1 : 0;
    QCOMPARE(redRows, 1);
  }

  void isNotADoubledPictureOfTheOneAtRatioOne() {
    Fixture f;
    for (int step = 1; step < 300; ++step) {
      f.chart.SelectLayer(1);
      f.chart.SetDataColor(step % 3 == 0 ? vellamir::clRed : vellamir::clBlue);
      f.chart.Line(step - 1, (step * 37) % 10000, step, ((step + 1) * 37) % 10000);
    }
    f.chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.chart));
    f.chart.repaint();
    // What the screen shows, in device pixels.
    const QImage picture = f.chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.width(), 369 * kRatio);
    const QRgb surround = picture.pixel(0, 0);
    // At 1x doubled every such block would be single-coloured.
    const double share = SingleColouredShare(picture, picture.rect(), {kWhite, surround});
    QVERIFY2(share < 0.5, qPrintable(QString::number(share)));
  }

  void incrementalPictureEqualsAFullRedraw() { QVERIFY(vellamir::app::testing::IncrementalEqualsFullRedraw()); }

  void theScreenShowsThePictureOneToOne() {
    Fixture f;
    f.chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.chart));
    f.chart.SetDataColor(vellamir::clRed);
    f.chart.Line(0, 1000, 300, 1000);
    f.chart.repaint();
    const QImage shown = f.chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), f.chart.Picture().size());
    QCOMPARE(shown, f.chart.Picture().convertToFormat(QImage::Format_RGB32));
  }

  void experimentPlotHasTheScreensDensity() {
    vellamir::app::TForm1 form;
    vellamir::app::WindowAdditions additions(form, {});
    form.findChild<QAction*>(QStringLiteral("experiment"))->trigger();
    auto* window = form.findChild<vellamir::app::ExperimentWindow*>(QStringLiteral("experimentWindow"));
    window->findChild<QLineEdit*>(QStringLiteral("runsPerSetting"))->setText(QStringLiteral("2"));
    window->findChild<QLineEdit*>(QStringLiteral("steps"))->setText(QStringLiteral("20"));
    QSignalSpy ended(window, &vellamir::app::ExperimentWindow::JobEnded);
    window->findChild<QPushButton*>(QStringLiteral("runExperiment"))->click();
    QVERIFY(!ended.isEmpty() || ended.wait(-1));
    const QPixmap plot = window->findChild<QLabel*>(QStringLiteral("plot"))->pixmap();
    QCOMPARE(plot.devicePixelRatio(), qreal(kRatio));
    QCOMPARE(plot.size(), QSize(vellamir::chart::kPlotWidth * kRatio, vellamir::chart::kPlotHeight * kRatio));
  }
};

int main(int argc, char** argv) {
  // The screen's density must be set before the application starts.
  qputenv("QT_SCALE_FACTOR", QByteArray::number(kRatio));
  QApplication application(argc, argv);
  ChartHighDensityTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "chart_hidpi_test.moc"
