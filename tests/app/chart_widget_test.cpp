// The chart widget's picture: frame, scales, curves and when they appear.
#include <QtTest>

#include "app/form/window_font.h"
#include "chart_fixture.h"

using vellamir::app::TLineChart;

namespace {

using Fixture = vellamir::app::testing::ChartFixture;

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 128, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

// Both edges of the box count, since QRect::right() is left plus width minus 1: QRect(140, 287,
// 21, 14) covers columns 140 to 160. The box must lie inside the image. A grey limit of 100
// accepts softened glyph edges, but pure red has grey 87 and passes too, so use this only before
// any curve is drawn.
bool HasDarkPixel(const QImage& image, const QRect& box) {
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) {
      if (qGray(image.pixel(x, y)) < 100) return true;
    }
  }
  return false;
}

}  // namespace

// Qt Test runs the private slots as tests, except initTestCase, which runs once before them, and a
// slot ending in _data, which supplies rows to the slot of the same name.
class ChartWidgetTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { vellamir::app::RegisterTahoma(); }

  void emptyChartShowsFrameScalesAndTitle() {
    Fixture f;
    f.chart.SelectLayer(1);
    QCOMPARE(f.At(50, 20), kBlack);  // frame corners
    QCOMPARE(f.At(349, 280), kBlack);
    QCOMPARE(f.At(200, 150), kWhite);  // empty chart area
    QCOMPARE(f.At(51, 279), kWhite);
    QVERIFY(f.At(350, 150) != kWhite);  // surround
    // Labelled ticks are longer than short ones; labels stand below and left.
    QCOMPARE(f.At(50, 285), kBlack);  // x = 0, major
    QCOMPARE(f.At(70, 283), kBlack);  // x = 20, short
    // The short tick reaches row 283 but not row 285, where the major ticks at x = 0 and x = 100
    // are still black.
    QVERIFY(f.At(70, 285) != kBlack);
    QCOMPARE(f.At(150, 285), kBlack);                                   // x = 100
    QCOMPARE(f.At(45, 280), kBlack);                                    // y = 0, major
    // 500 * 260 / 10301 is 12.6, which rounds to 13, and 280 - 13 gives row 267.
    QCOMPARE(f.At(47, 267), kBlack);                                    // y = 500 maps to row 267, short
    QVERIFY(HasDarkPixel(f.chart.Picture(), QRect(140, 287, 21, 14)));  // "100"
    QVERIFY(HasDarkPixel(f.chart.Picture(), QRect(340, 287, 25, 14)));  // "300"
    QVERIFY(HasDarkPixel(f.chart.Picture(), QRect(10, 20, 33, 14)));    // "10000" near row 28
    // The scale's maximum, 10301, lies at row 20. The box takes rows 10 to 17 only, clear of the
    // "10000" label tested just above.
    QVERIFY(!HasDarkPixel(f.chart.Picture(), QRect(0, 10, 43, 8)));     // no label for 10301
    // The title ends at the chart area's right edge, above it.
    QVERIFY(HasDarkPixel(f.chart.Picture(), QRect(300, 4, 49, 14)));
    QVERIFY(!HasDarkPixel(f.chart.Picture(), QRect(350, 0, 19, 20)));
  }

  // The column names must match the QFETCH names in the test below, because the values are looked
  // up by name at run time.
  void segmentsAreMappedAndLaterElementsCoverEarlierOnes_data() {
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("y1");
    QTest::addColumn<double>("x2");
    QTest::addColumn<double>("y2");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("end");
    QTest::newRow("diagonal") << 0.0 << 0.0 << 300.0 << 10301.0 << QPoint(50, 280) << QPoint(349, 20);
    // 9 * 260 / 10301 is 0.23 and rounds to 0, so the end stays on row 280 while x moves one
    // column.
    QTest::newRow("step 1 to 9") << 0.0 << 0.0 << 1.0 << 9.0 << QPoint(50, 280) << QPoint(51, 280);
    // 10201 is 101 * 101. It maps to 257.5 short of rounding up (257.48), so the row is 280 - 257
    // = 23.
    QTest::newRow("full lattice") << 100.0 << 10201.0 << 101.0 << 10201.0 << QPoint(150, 23) << QPoint(151, 23);
    // Both ends are the same point, and a segment without length must still paint its pixel. 20 *
    // 260 / 10301 is 0.505, which rounds to 1 and gives row 279.
    QTest::newRow("count 20") << 10.0 << 20.0 << 10.0 << 20.0 << QPoint(60, 279) << QPoint(60, 279);
  }

  void segmentsAreMappedAndLaterElementsCoverEarlierOnes() {
    QFETCH(double, x1);
    QFETCH(double, y1);
    QFETCH(double, x2);
    QFETCH(double, y2);
    QFETCH(QPoint, start);
    QFETCH(QPoint, end);
    Fixture f;
    f.chart.SetDataColor(vellamir::clRed);
    f.chart.Line(x1, y1, x2, y2);
    f.chart.SelectLayer(1);
    QCOMPARE(f.At(start.x(), start.y()), kRed);
    QCOMPARE(f.At(end.x(), end.y()), kRed);
    // Two more segments go over the red one, and only the blue one, appended last, may show at the
    // ends.
    f.chart.SetDataColor(vellamir::clGreen);
    f.chart.Line(x1, y1, x2, y2);
    f.chart.SetDataColor(vellamir::clBlue);
    f.chart.Line(x1, y1, x2, y2);
    f.chart.SelectLayer(1);
    QCOMPARE(f.At(start.x(), start.y()), kBlue);
    QCOMPARE(f.At(end.x(), end.y()), kBlue);
  }

  void appendedSegmentsAppearAtTheNextLayerSelection() {
    Fixture f;
    f.chart.SelectLayer(1);
    f.chart.SetDataColor(vellamir::clGreen);
    f.chart.Line(100, 5000, 200, 5000);
    // The same mapping as the chart's: 5000 gives 126.2, rounded to 126, so the row is 154.
    const int row = 280 - qRound(5000 * 260.0 / 10301);
    QCOMPARE(f.At(150, row), kWhite);  // appending repaints nothing
    f.chart.SelectLayer(7);            // no such layer: nothing happens
    QCOMPARE(f.At(150, row), kWhite);
    f.chart.SelectLayer(1);
    QCOMPARE(f.At(150, row), kGreen);
    f.chart.Clear();  // clearing repaints nothing either
    QCOMPARE(f.At(150, row), kGreen);
    f.chart.SelectLayer(1);
    QCOMPARE(f.At(150, row), kWhite);
  }

  void incrementalPictureEqualsAFullRedraw() { QVERIFY(vellamir::app::testing::IncrementalEqualsFullRedraw()); }

  void systemRepaintShowsEveryElement() {
    Fixture f;
    f.chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.chart));
    f.chart.SelectLayer(1);
    // Letting the pending repaint run now means that it cannot be what shows the segment appended
    // below.
    QTest::qWait(20);  // the repaint that the selection asked for
    f.chart.SetDataColor(vellamir::clRed);
    f.chart.Line(0, 1000, 300, 1000);
    // No layer is selected after the append, so the segment has to come from the paint itself.
    // repaint() paints at once, without waiting for the event loop.
    f.chart.repaint();  // as when the window is uncovered
    const QImage shown = f.chart.grab().toImage();
    const int row = 280 - qRound(1000 * 260.0 / 10301);
    QCOMPARE(shown.pixel(200, row), kRed);
  }
};

QTEST_MAIN(ChartWidgetTest)
#include "chart_widget_test.moc"
