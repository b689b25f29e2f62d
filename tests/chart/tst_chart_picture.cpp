// The live chart's picture on screen, at a fixed simulated time, against a twin that is
// drawn the plain way: minimal viewport updates over a filled background, each refresh's
// points replaced before the window moves, and a grid from every Y axis. Both windows are
// fed and painted sample by sample as the program's are, then read back from the screen.

#include "CChart_Kst.h"
#include "ChartView.h"
#include "ProgramChart.h"

#include <QCheckBox>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <cmath>

namespace {

const qint64 kT0 = 1700000000000LL;

QDateTime fixedNow()
{
    return QDateTime::fromMSecsSinceEpoch(kT0);
}

// What the screen shows of a chart's view.
QImage viewOnScreen(const ProgramChart& p)
{
    QWidget* view = p.chart->chartView;
    const QPoint at = view->mapTo(p.owner, QPoint(0, 0));
    return p.owner->windowHandle()->screen()
        ->grabWindow(p.owner->winId(), at.x(), at.y(), view->width(), view->height())
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

struct Difference
{
    int pixels = 0;
    int largest = 0;   // largest difference of one colour channel, 0..255
};

Difference compare(const QImage& a, const QImage& b)
{
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int channel = qMax(qMax(qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q))),
                                     qAbs(qBlue(p) - qBlue(q)));
            if (channel > 0) {
                ++d.pixels;
                d.largest = qMax(d.largest, channel);
            }
        }
    }
    return d;
}

void paintPending()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class TestChartPicture : public QObject
{
    Q_OBJECT
private slots:
    void pictureAsDrawnThePlainWay();
};

void TestChartPicture::pictureAsDrawnThePlainWay()
{
    ProgramChart chart(fixedNow);
    ProgramChart plain(fixedNow);
    QVERIFY(QTest::qWaitForWindowExposed(chart.owner));
    QVERIFY(QTest::qWaitForWindowExposed(plain.owner));
    QCOMPARE(chart.chart->chartView->viewportUpdateMode(), QGraphicsView::FullViewportUpdate);
    QVERIFY(chart.chart->chartView->viewport()->testAttribute(Qt::WA_OpaquePaintEvent));
    plain.chart->chartView->setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    plain.chart->chartView->viewport()->setAttribute(Qt::WA_OpaquePaintEvent, false);
    for (int i = 0; i < 4; ++i)
        plain.chart->YAxisAt(i)->setGridLineVisible(true);
    paintPending();

    // 12 s at 100 samples/s: the kept 10 s fill up and then slide. The twin gets what
    // each refresh of the chart gave, in the plain order: labels, points, window.
    qint64 t = kT0;
    for (int n = 0; n < 1200; ++n, t += 10) {
        const double phase = n * 0.01;
        const double pos = 1000 + 800 * std::sin(phase);
        const QDateTime before = chart.chart->latestTime;
        chart.chart->Update_data_Slot(t, {pos, pos - 5, 300 + 50 * std::cos(phase * 3), 2000, 5});
        if (chart.chart->latestTime != before) {
            for (int i = 0; i < 5; ++i)
                plain.chart->p_checkBox[i]->setText(chart.chart->p_checkBox[i]->text());
            for (int i = 0; i < 5; ++i)
                plain.chart->seriesAt(i)->replace(chart.chart->seriesAt(i)->pointsVector());
            plain.chart->timeAxisX->setRange(chart.chart->viewStart, chart.chart->viewEnd);
        }
        paintPending();
    }
    QCOMPARE(chart.chart->seriesAt(0)->count(), 1001);
    QCOMPARE(chart.chart->timeAxisX->max(), QDateTime::fromMSecsSinceEpoch(kT0 + 11990));
    QCOMPARE(plain.chart->timeAxisX->max(), chart.chart->timeAxisX->max());

    const QImage shown = viewOnScreen(chart);
    const QImage reference = viewOnScreen(plain);
    QCOMPARE(shown.size(), reference.size());
    QVERIFY(shown.width() > 500 && shown.height() > 300);

    // One Y grid for all: the same rows, only the faint edges of the antialiased lines,
    // drawn four times over in the twin, come out a little darker there.
    const Difference grids = compare(shown, reference);
    qInfo("one Y grid against four: %d pixels differ, by up to %d/255", grids.pixels, grids.largest);
    QVERIFY2(grids.largest <= 13, qPrintable(QStringLiteral("%1 pixels, up to %2/255")
                                                 .arg(grids.pixels).arg(grids.largest)));

    // With the same grid the two pictures are the same to the pixel.
    for (int i = 1; i < 4; ++i)
        plain.chart->YAxisAt(i)->setGridLineVisible(false);
    paintPending();
    const Difference rest = compare(shown, viewOnScreen(plain));
    QVERIFY2(rest.pixels == 0, qPrintable(QStringLiteral("%1 pixels, up to %2/255")
                                              .arg(rest.pixels).arg(rest.largest)));

    // And after the window has grown and shrunk again.
    for (const QSize& size : {QSize(1400, 800), QSize(1000, 600)}) {
        chart.owner->resize(size);
        plain.owner->resize(size);
        paintPending();
        const QImage resized = viewOnScreen(chart);
        const QImage plainResized = viewOnScreen(plain);
        QVERIFY(resized.size() != shown.size());
        QCOMPARE(resized.size(), plainResized.size());
        const Difference after = compare(resized, plainResized);
        QVERIFY2(after.pixels == 0, qPrintable(QStringLiteral("%1 pixels, up to %2/255")
                                                   .arg(after.pixels).arg(after.largest)));
    }

}

QTEST_MAIN(TestChartPicture)
#include "tst_chart_picture.moc"
