// Feed, batching, retention, pause, scroll, go, reset and zoom of the live chart.

#include "CChart_Kst.h"
#include "ProgramChart.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

using namespace QtCharts;

namespace {

// Every test counts its times from this fixed instant, so no result depends on the real clock.
// Milliseconds of this size are well below 2^53, so a double x value holds them without loss.
const qint64 kT0 = 1700000000000LL;

QDateTime at(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms);
}

// Fixed clock for the window that show draws.
QDateTime startClock()
{
    // One second before the first sample, so the window drawn by show cannot be mistaken for one
    // that the data has moved.
    return at(kT0 - 1000);
}

// Reads the axis itself, not viewStart, so a test can tell whether the drawn range follows the
// chart's own idea of the window.
qint64 axisMinMs(const CChart_Kst* c)
{
    return c->timeAxisX->min().toMSecsSinceEpoch();
}

qint64 axisMaxMs(const CChart_Kst* c)
{
    return c->timeAxisX->max().toMSecsSinceEpoch();
}

} // namespace

// Each test builds its own ProgramChart, feeds it samples with made-up times and reads the chart's
// members directly. Samples first collect in dataBuffer; a refresh, due every batch + 2 calls,
// moves them into the series, drops old points and moves the time window. With the batch of 10
// that is every 12th call, and set_numPointRefresh(1) makes it every third. Many sample counts
// below are multiples of 12 or 3 so that the feed ends exactly on a refresh.
class TestChartFeed : public QObject
{
    Q_OBJECT
private slots:
    void firstRefreshOnTwelfthCall();
    void refreshMovesWindowWhileSeriesEmpty();
    void labelFormat_data();
    void labelFormat();
    void shortListChangesNothing();
    void twoChartsRefreshIndependently();
    void retentionTenSeconds();
    void capAtFiveThousandPoints();
    void pruneCountsEachSeries();
    void pauseKeepsNewestSamples();
    void pauseWindowAndScrollModel();
    void scrollMovesWindow_data();
    void scrollMovesWindow();
    void scrollNeedsOneSecondHidden();
    void scrollNeverDividesByZero_data();
    void scrollNeverDividesByZero();
    void goFollowsNewest();
    void resetWhilePaused_data();
    void resetWhilePaused();
    void resetWhileRunning();
    void resetRestoresUnroundedZoom();
    void zoomExactNumbers();
    void zoomWhilePausedStays();
    void spanBoxLengthensWindow();
    void serialFeed();
    void serialFeedIgnoresBadIndices();
    void serialFeedBufferCapped();
    void pointFeeds();
    void reRecordClearsSeries();
    void resetSlot();
};

void TestChartFeed::firstRefreshOnTwelfthCall()
{
    ProgramChart p(startClock, false);
    CChart_Kst* c = p.chart;
    qint64 t = kT0;
    for (int call = 1; call <= 11; ++call, t += 10) {
        c->Update_data_Slot(t, ProgramChart::sample(call));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(c->seriesAt(i)->count(), 0);
    }
    // Still the bare name: the value is added to the label by a refresh, not by a sample.
    QCOMPARE(c->p_checkBox[0]->text(), QStringLiteral("目标位置"));
    c->Update_data_Slot(t, ProgramChart::sample(12));
    for (int i = 0; i < 5; ++i) {
        QLineSeries* s = c->seriesAt(i);
        QCOMPARE(s->count(), 12);
        for (int k = 0; k < 12; ++k) {
            QCOMPARE(s->at(k).x(), double(kT0 + 10 * k));
            // Sample k was made with base k + 1, and series i takes the i-th value of the list,
            // here base + i.
            QCOMPARE(s->at(k).y(), double(k + 1 + i));
        }
        QVERIFY(c->dataBuffer[i].isEmpty());
    }
    // t is the time of the twelfth call, kT0 + 110, so the window starts at kT0 - 4890, before any
    // data.
    QCOMPARE(c->latestTime, at(t));
    QCOMPARE(axisMaxMs(c), t);
    QCOMPARE(axisMinMs(c), t - 5000);
    QCOMPARE(int(c->refreshCounter), 0);

    // Eleven more calls show that the count started again from zero; the next one completes the
    // second batch.
    t = p.feed(t + 10, 11);
    QCOMPARE(c->seriesAt(0)->count(), 12);
    p.feed(t, 1);
    QCOMPARE(c->seriesAt(0)->count(), 24);
    QCOMPARE(c->seriesAt(4)->count(), 24);   // hidden series follow the data too
}

// Qt Charts lays a series out on every change of its points and of the X range: a refresh
// hands each series its points once, after the window has moved over the emptied series.
void TestChartFeed::refreshMovesWindowWhileSeriesEmpty()
{
    ProgramChart p(startClock, false);
    CChart_Kst* c = p.chart;
    qint64 t = p.feed(kT0, 3 * 12);  // three refreshes: the series hold points
    QList<int> countsAtMove;
    // Records how many points each series holds at the moment the range changes.
    QObject::connect(c->timeAxisX, &QDateTimeAxis::rangeChanged, [&] {
        for (int i = 0; i < 5; ++i)
            countsAtMove << c->seriesAt(i)->count();
    });
    QList<int> replaced;
    for (int i = 0; i < 5; ++i)
        QObject::connect(c->seriesAt(i), &QXYSeries::pointsReplaced, [&replaced, i] { replaced << i; });
    p.feed(t, 12);
    // Exactly five entries also means that the range changed just once during the refresh.
    QCOMPARE(countsAtMove, (QList<int>{0, 0, 0, 0, 0}));
    // One entry for each series, in order: points appended one by one, or replaced twice, would
    // show up here.
    QCOMPARE(replaced, (QList<int>{0, 1, 2, 3, 4}));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(c->seriesAt(i)->count(), 48);
}

void TestChartFeed::labelFormat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("suffix");
    // The number is right-aligned in ten characters with one decimal: "1000.0" has six, so four
    // spaces follow the colon. In the last row the number needs eleven and is written in full, not
    // cut.
    QTest::newRow("1000") << 1000.0 << QStringLiteral(":    1000.0");
    QTest::newRow("rounded") << 12.34 << QStringLiteral(":      12.3");
    QTest::newRow("negative") << -5.06 << QStringLiteral(":      -5.1");
    QTest::newRow("wide") << 123456789.0 << QStringLiteral(":123456789.0");
}

void TestChartFeed::labelFormat()
{
    QFETCH(double, value);
    QFETCH(QString, suffix);
    ProgramChart p(startClock, false);
    // With a batch of 1 the third call refreshes, so the three samples below are enough to write
    // the label.
    p.chart->set_numPointRefresh(1);
    for (int k = 0; k < 3; ++k)
        p.chart->Update_data_Slot(kT0 + k, {value, 0, 0, 0, 0});
    QCOMPARE(p.chart->p_checkBox[0]->text(), QStringLiteral("目标位置") + suffix);
    QCOMPARE(p.chart->p_checkBox[1]->text(), QStringLiteral("实际位置:       0.0"));
}

void TestChartFeed::shortListChangesNothing()
{
    ProgramChart p(startClock, false);
    CChart_Kst* c = p.chart;
    // Four values for five series: the whole call is dropped. Twenty such calls would have caused
    // a refresh if they were counted.
    for (int k = 0; k < 20; ++k)
        c->Update_data_Slot(kT0 + k, {1, 2, 3, 4});
    QCOMPARE(int(c->refreshCounter), 0);
    for (int i = 0; i < 5; ++i)
        QVERIFY(c->dataBuffer[i].isEmpty());
    // Eleven full calls still do not refresh; extra values are ignored.
    for (int k = 0; k < 11; ++k)
        c->Update_data_Slot(kT0 + 100 + k, {1, 2, 3, 4, 5, 6, 7});
    QCOMPARE(c->seriesAt(0)->count(), 0);
    // Index 5 is the first one past the chart's series, so the sixth value must not land there.
    QVERIFY(c->dataBuffer[5].isEmpty());
    c->Update_data_Slot(kT0 + 200, {1, 2, 3, 4, 5, 6, 7});
    QCOMPARE(c->seriesAt(0)->count(), 12);
    QCOMPARE(c->seriesAt(4)->at(0).y(), 5.0);
}

void TestChartFeed::twoChartsRefreshIndependently()
{
    ProgramChart a(startClock, false);
    ProgramChart b(startClock, false);
    // The calls alternate on purpose. With a counter shared by both charts, refreshes would come
    // after six samples each and the counts would not be 12.
    for (int k = 0; k < 12; ++k) {
        a.chart->Update_data_Slot(kT0 + 10 * k, ProgramChart::sample(k));
        b.chart->Update_data_Slot(kT0 + 10 * k, ProgramChart::sample(k));
    }
    QCOMPARE(a.chart->seriesAt(0)->count(), 12);
    QCOMPARE(b.chart->seriesAt(0)->count(), 12);
    // Eleven calls on one chart alone leave it one short of its next refresh, and the other chart
    // is not affected.
    for (int k = 12; k < 23; ++k)
        a.chart->Update_data_Slot(kT0 + 10 * k, ProgramChart::sample(k));
    QCOMPARE(a.chart->seriesAt(0)->count(), 12);
    QCOMPARE(b.chart->seriesAt(0)->count(), 12);
}

void TestChartFeed::retentionTenSeconds()
{
    ProgramChart p(startClock, false);
    CChart_Kst* c = p.chart;
    // 15 s at 100 samples/s; 1500 calls end on a refresh.
    qint64 t = kT0;
    int maxCount = 0;
    for (int k = 0; k < 1500; ++k, t += 10) {
        c->Update_data_Slot(t, ProgramChart::sample(k));
        // Taken after every call, so growth between refreshes would be noticed too.
        maxCount = qMax(maxCount, c->seriesAt(0)->count());
    }
    const qint64 newest = t - 10;
    QCOMPARE(axisMaxMs(c), newest);
    for (int i = 0; i < 5; ++i) {
        QLineSeries* s = c->seriesAt(i);
        QCOMPARE(s->at(s->count() - 1).x(), double(newest));
        QCOMPARE(s->at(0).x(), double(newest - 10000));
        // Both ends of the 10 s are kept: 10000 / 10 + 1 = 1001 points.
        QCOMPARE(s->count(), 1001);
    }
    QVERIFY(maxCount <= 1012);
}

void TestChartFeed::capAtFiveThousandPoints()
{
    ProgramChart p(startClock, false);
    CChart_Kst* c = p.chart;
    // 1 ms apart: 6000 samples in 6 s, all inside the 10 s kept.
    int previous = 0;
    for (int k = 0; k < 6000; ++k) {
        c->Update_data_Slot(kT0 + k, ProgramChart::sample(k));
        const int count = c->seriesAt(0)->count();
        if (count != previous) {
            // The old points are cut to the limit first and the new batch is added after that. The
            // count climbs by 12 to 5004, then goes to 5000 + 12 = 5012 and stays there.
            QCOMPARE(count, qMin(previous, CChart_Kst::kMaxSeriesPoints) + 12);
            previous = count;
        }
    }
    for (int i = 0; i < 5; ++i) {
        QLineSeries* s = c->seriesAt(i);
        QCOMPARE(s->count(), 5012);
        QCOMPARE(s->at(s->count() - 1).x(), double(kT0 + 5999));
        // 5012 points 1 ms apart span 5011 ms.
        QCOMPARE(s->at(0).x(), double(kT0 + 5999 - 5011));
    }
}

void TestChartFeed::pruneCountsEachSeries()
{
    ProgramChart p(startClock, false);
    CChart_Kst* c = p.chart;
    QList<QPointF> old;
    // These points lie 20 s to about 19 s before kT0, outside the 10 s kept, while the three
    // recent ones lie inside.
    for (int k = 0; k < 100; ++k)
        old << QPointF(double(kT0 - 20000 + 10 * k), 1);
    QList<QPointF> recent{QPointF(double(kT0 - 1000), 2), QPointF(double(kT0 - 900), 2),
                          QPointF(double(kT0 - 800), 2)};
    // This feed writes straight into the series, without the buffer or a refresh, so the old
    // points stay until the next refresh prunes them.
    c->Update_data_value_Slot(0, &old);
    c->Update_data_value_Slot(1, &recent);
    p.feed(kT0, 12);
    QCOMPARE(c->seriesAt(0)->count(), 12);
    // 3 + 12: the number of points to drop is worked out for each series. Using the 100 of series
    // 0 here would have emptied this one.
    QCOMPARE(c->seriesAt(1)->count(), 15);
    QCOMPARE(c->seriesAt(1)->at(0).x(), double(kT0 - 1000));
    QCOMPARE(c->seriesAt(2)->count(), 12);
}

void TestChartFeed::pauseKeepsNewestSamples()
{
    ProgramChart p(startClock, false);
    CChart_Kst* c = p.chart;
    const auto time = [](int call) { return kT0 + 10 * qint64(call - 1); };
    for (int call = 1; call <= 12; ++call)
        c->Update_data_Slot(time(call), ProgramChart::sample(call));
    QCOMPARE(c->seriesAt(0)->count(), 12);
    c->slot_pause();
    const qint64 shownMin = axisMinMs(c);
    const qint64 shownMax = axisMaxMs(c);
    for (int call = 13; call <= 112; ++call)
        c->Update_data_Slot(time(call), ProgramChart::sample(call));
    for (int i = 0; i < 5; ++i) {
        // While paused nothing leaves the buffers, so they are held to batch + 10 = 20 entries,
        // and the oldest go first: calls 93 to 112 remain.
        QCOMPARE(c->dataBuffer[i].size(), 20);
        QCOMPARE(c->dataBuffer[i].first().time, time(93));
        QCOMPARE(c->dataBuffer[i].last().time, time(112));
        QCOMPARE(c->seriesAt(i)->count(), 12);
    }
    QCOMPARE(axisMinMs(c), shownMin);
    QCOMPARE(axisMaxMs(c), shownMax);
    // Labels kept following: the last refresh was on call 108.
    QCOMPARE(c->p_checkBox[0]->text(), QStringLiteral("目标位置:     108.0"));

    c->slot_go();
    int call = 113;
    // The limit of 200 only keeps the loop from running forever if no refresh comes.
    while (c->seriesAt(0)->count() == 12 && call < 200) {
        c->Update_data_Slot(time(call), ProgramChart::sample(call));
        ++call;
    }
    // The refresh count runs on during a pause, so the next one is due at call 120 = 10 * 12, not
    // twelve calls after go.
    QCOMPARE(call, 121);   // the refresh came with call 120
    QLineSeries* s = c->seriesAt(0);
    // The 12 points from before the pause plus the 20 buffered ones, by now calls 101 to 120.
    // Calls 13 to 100 leave a gap in the curve.
    QCOMPARE(s->count(), 32);
    QCOMPARE(s->at(12).x(), double(time(101)));
    QCOMPARE(s->at(31).x(), double(time(120)));
    QCOMPARE(axisMaxMs(c), time(120));
}

void TestChartFeed::pauseWindowAndScrollModel()
{
    ProgramChart p(startClock, false);
    CChart_Kst* c = p.chart;
    c->set_numPointRefresh(1);   // refresh every third call
    // 801 = 267 * 3, and the last sample is at kT0 + 8000.
    p.feed(kT0, 801);            // 8 s of data, ending on a refresh
    QCOMPARE(c->seriesAt(0)->count(), 801);
    QVERIFY(!c->scrollBar->isEnabled() || c->scrollBar->maximum() == 0);

    c->slot_pause();
    QVERIFY(!c->isRunning);
    QCOMPARE(c->dataFirst, at(kT0));
    QCOMPARE(c->dataLast, at(kT0 + 8000));
    QCOMPARE(c->viewStart, at(kT0 + 3000));
    QCOMPARE(c->viewEnd, at(kT0 + 8000));
    QCOMPARE(axisMinMs(c), kT0 + 3000);
    QCOMPARE(axisMaxMs(c), kT0 + 8000);
    QCOMPARE(c->hiddenBefore, qint64(3000));
    QCOMPARE(c->shownSpan, qint64(5000));
    QCOMPARE(c->hiddenAfter, qint64(0));
    QCOMPARE(c->totalSpan, qint64(8000));
    // The bar works in thousandths of the recorded time: 5000 * 1000 / 8000 = 625 are visible, and
    // the hidden 3000 ms give the maximum of 375. Standing at the maximum means that the newest
    // data is shown.
    QCOMPARE(c->scrollBar->pageStep(), 625);
    QCOMPARE(c->scrollBar->minimum(), 0);
    QCOMPARE(c->scrollBar->maximum(), 375);
    QCOMPARE(c->scrollBar->value(), 375);
    QVERIFY(c->scrollBar->isEnabled());
    QVERIFY(c->button_go->isEnabled());
    QVERIFY(!c->button_pause->isEnabled());

    // Pausing twice does not connect the bar twice (one scroll step, one move).
    c->slot_pause();
    c->scrollBar->setValue(0);
    QCOMPARE(c->viewStart, at(kT0));
}

void TestChartFeed::scrollMovesWindow_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::newRow("0") << 0 << qint64(0) << qint64(5000);
    // 8000 ms in 1000 parts make one step 8 ms: 187 * 8 = 1496, and the window keeps its 5000 ms.
    QTest::newRow("187") << 187 << qint64(1496) << qint64(6496);
    QTest::newRow("375") << 375 << qint64(3000) << qint64(8000);
}

void TestChartFeed::scrollMovesWindow()
{
    QFETCH(int, value);
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    ProgramChart p(startClock, false);
    CChart_Kst* c = p.chart;
    c->set_numPointRefresh(1);
    p.feed(kT0, 801);
    c->slot_pause();
    // A scroll bar reports only a change of value. Pausing leaves it at 375, so that row has to
    // move away first or the slot would not run.
    if (value == c->scrollBar->value())
        c->scrollBar->setValue(value - 1);
    c->scrollBar->setValue(value);
    QCOMPARE(c->viewStart, at(kT0 + start));
    QCOMPARE(c->viewEnd, at(kT0 + end));
    QCOMPARE(axisMinMs(c), kT0 + start);
    QCOMPARE(axisMaxMs(c), kT0 + end);
}

void TestChartFeed::scrollNeedsOneSecondHidden()
{
    ProgramChart p(startClock, false);
    CChart_Kst* c = p.chart;
    c->set_numPointRefresh(1);
    p.feed(kT0, 552);  // 5.51 s of data: 510 ms hidden
    c->slot_pause();
    QCOMPARE(c->viewStart, at(kT0 + 510));
    // Called directly, so the outcome does not depend on the bar's range. Position 0 would show
    // kT0 if the move were allowed, but less than 1000 ms are hidden.
    c->slot_Scroll(0);
    QCOMPARE(c->viewStart, at(kT0 + 510));
    QCOMPARE(c->viewEnd, at(kT0 + 5510));
}

void TestChartFeed::scrollNeverDividesByZero_data()
{
    // Offsets from kT0 of dataFirst, viewStart, viewEnd, dataLast.
    QTest::addColumn<QList<qint64>>("times");
    // 3000 ms count as hidden before the window, enough to get past the one-second rule, while
    // first and last sample coincide.
    QTest::newRow("total span 0") << QList<qint64>{0, 3000, 0, 0};
    // Hidden before and after add up to 2001999 - 2000000 = 1999 ms, and 1999 * 1000 / -2000000 is
    // cut to 0 in integer arithmetic: a scale can be zero although the total span is not.
    QTest::newRow("scale 0") << QList<qint64>{0, 2001999, 0, -2000000};
}

void TestChartFeed::scrollNeverDividesByZero()
{
    QFETCH(QList<qint64>, times);
    ProgramChart p(startClock, false);
    CChart_Kst* c = p.chart;
    c->slot_pause();
    // Written straight into the members because fed samples would not produce times in this order.
    c->dataFirst = at(kT0 + times[0]);
    c->viewStart = at(kT0 + times[1]);
    c->viewEnd = at(kT0 + times[2]);
    c->dataLast = at(kT0 + times[3]);
    c->slot_Scroll(5);
    QCOMPARE(c->viewStart, at(kT0 + times[1]));
    QCOMPARE(c->viewEnd, at(kT0 + times[2]));
    // These two work from the same odd times. Nothing is compared afterwards; an integer division
    // by zero would end the test program.
    c->AxisX_set();
    c->slot_reset();
}

void TestChartFeed::goFollowsNewest()
{
    ProgramChart p(startClock, false);
    CChart_Kst* c = p.chart;
    c->set_numPointRefresh(1);
    p.feed(kT0, 801);
    c->slot_pause();
    c->scrollBar->setValue(0);
    QCOMPARE(c->viewStart, at(kT0));
    // Go takes its window length from the box once it has been changed: 8000 - 3000 gives the
    // start at 5000.
    c->spinBox_range->setValue(3000);
    c->slot_go();
    QVERIFY(c->isRunning);
    QCOMPARE(c->viewEnd, at(kT0 + 8000));
    QCOMPARE(c->viewStart, at(kT0 + 5000));
    QCOMPARE(axisMinMs(c), kT0 + 5000);
    QVERIFY(!c->scrollBar->isEnabled());
    QVERIFY(!c->button_go->isEnabled());
    QVERIFY(c->button_pause->isEnabled());
    // The bar is no longer connected.
    c->scrollBar->setValue(c->scrollBar->maximum() / 2);
    QCOMPARE(c->viewStart, at(kT0 + 5000));
    // The next refresh carries on.
    p.feed(kT0 + 8010, 3);
    // Three calls make one refresh at this batch, as the 801 before ended on one.
    QCOMPARE(c->seriesAt(0)->count(), 804);
    QCOMPARE(c->viewEnd, at(kT0 + 8030));
}

void TestChartFeed::resetWhilePaused_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<qint64>("newStart");
    QTest::addColumn<qint64>("newEnd");
    // The window grows by 2000 ms on both sides.
    QTest::newRow("middle") << qint64(10000) << qint64(11000) << qint64(8000) << qint64(13000);
    // The same widening, but the end would be 22000 and is held at the last sample.
    QTest::newRow("near end") << qint64(19000) << qint64(20000) << qint64(17000) << qint64(20000);
    // The start would be -1000 and is held at the first sample, while the end moves on by 4000 ms,
    // so the window gets longer than in the other rows.
    QTest::newRow("near start") << qint64(1000) << qint64(3000) << qint64(0) << qint64(7000);
}

void TestChartFeed::resetWhilePaused()
{
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    ProgramChart p(startClock, false);
    CChart_Kst* c = p.chart;
    // The usual 10 s would have pruned half of the 20 s that the rows refer to.
    c->setTimeAxis_recordSpan(30000);
    c->set_numPointRefresh(1);
    p.feed(kT0, 2001);  // 20 s of data
    c->slot_pause();
    c->viewStart = at(kT0 + start);
    c->viewEnd = at(kT0 + end);
    c->slot_reset();
    QFETCH(qint64, newStart);
    QFETCH(qint64, newEnd);
    QCOMPARE(c->viewStart, at(kT0 + newStart));
    QCOMPARE(c->viewEnd, at(kT0 + newEnd));
    QCOMPARE(axisMinMs(c), kT0 + newStart);
    QCOMPARE(axisMaxMs(c), kT0 + newEnd);
    // The scroll model follows the new window and stays connected.
    const qint64 shown = newEnd - newStart;
    QCOMPARE(c->scrollBar->pageStep(), int(shown * 1000 / 20000));
    QVERIFY(!c->isRunning);
    // In the "near start" row the bar already stands at 0, so setting it again would move nothing.
    if (newStart > 0) {
        c->scrollBar->setValue(0);
        QCOMPARE(c->viewStart, at(kT0));
        QCOMPARE(c->viewEnd, at(kT0 + shown));
    }
}

void TestChartFeed::resetWhileRunning()
{
    ProgramChart p(startClock, false);
    CChart_Kst* c = p.chart;
    p.feed(kT0, 24);
    c->chart_zoomChange_Slot(0.25, 0.25, 0.75, 0.75);
    // One box is changed by hand after the zoom, so the reset has to undo both kinds of change.
    c->p_slider_axis_Max[3]->setValue(100);
    c->slot_reset();
    for (int i = 0; i < 4; ++i) {
        const YAxis_Config r = ProgramChart::axisRecord(i);
        QCOMPARE(c->YAxisAt(i)->max(), r.defaultMax);
        QCOMPARE(c->YAxisAt(i)->min(), r.defaultMin);
        QCOMPARE(c->p_slider_axis_Max[i]->value(), r.defaultMax);
        QCOMPARE(c->p_slider_axis_Min[i]->value(), r.defaultMin);
        QCOMPARE(c->axisMax[i], r.defaultMax);
    }
    QCOMPARE(c->dataFirst, at(kT0));
    QCOMPARE(c->dataLast, at(kT0 + 230));
    QCOMPARE(c->viewEnd, at(kT0 + 230));
    // While running, the window keeps its full 5000 ms even though only 230 ms of data exist, so
    // it begins before dataFirst.
    QCOMPARE(c->viewStart, at(kT0 + 230 - 5000));
    QCOMPARE(axisMinMs(c), kT0 + 230 - 5000);
    QVERIFY(c->isRunning);
}

void TestChartFeed::resetRestoresUnroundedZoom()
{
    ProgramChart p(startClock, false);
    CChart_Kst* c = p.chart;
    // A zoom so small that the rounded spin boxes still read 2000 and 0.
    c->chart_zoomChange_Slot(0.0, 0.0001, 1.0, 0.9999);
    QVERIFY(c->YAxisAt(0)->max() < 2000);
    QCOMPARE(c->p_slider_axis_Max[0]->value(), 2000.0);
    QCOMPARE(c->p_slider_axis_Min[0]->value(), 0.0);
    // The boxes already hold the default values, and setting a spin box to the value it has sends
    // no signal. The reset must therefore write the axes itself.
    c->slot_reset();
    QCOMPARE(c->YAxisAt(0)->max(), 2000.0);
    QCOMPARE(c->YAxisAt(0)->min(), 0.0);
    QCOMPARE(c->axisMax[0], 2000.0);
    // A fifth of the range: 2000 / 5 = 400.
    QCOMPARE(c->YAxisAt(0)->tickInterval(), 400.0);
}

void TestChartFeed::zoomExactNumbers()
{
    ProgramChart p(startClock, false);
    CChart_Kst* c = p.chart;
    p.feed(kT0, 12);
    const QDateTime start = c->viewStart;
    QCOMPARE(start.msecsTo(c->viewEnd), qint64(5000));
    c->chart_zoomChange_Slot(0.25, 0.25, 0.75, 0.75);
    // The fractions cut a quarter off each end: 0 to 2000 becomes 500 to 1500, and -20 to 20
    // becomes -10 to 10.
    const double expected[4][2] = {{500, 1500}, {500, 1500}, {1500, 2500}, {-10, 10}};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(c->YAxisAt(i)->min(), expected[i][0]);
        QCOMPARE(c->YAxisAt(i)->max(), expected[i][1]);
        QCOMPARE(c->axisMin[i], expected[i][0]);
        QCOMPARE(c->axisMax[i], expected[i][1]);
        QCOMPARE(c->p_slider_axis_Min[i]->value(), expected[i][0]);
        QCOMPARE(c->p_slider_axis_Max[i]->value(), expected[i][1]);
        // Ticks are counted from the top of the range, so the anchor has to move along with the
        // maximum.
        QCOMPARE(c->YAxisAt(i)->tickAnchor(), expected[i][1]);
    }
    QCOMPARE(c->YAxisAt(0)->tickInterval(), 200.0);
    QCOMPARE(c->YAxisAt(3)->tickInterval(), 4.0);
    // The time window is cut in the same way: 5000 * 0.25 = 1250 and 5000 * 0.75 = 3750.
    QCOMPARE(c->viewStart, start.addMSecs(1250));
    QCOMPARE(c->viewEnd, start.addMSecs(3750));
    QCOMPARE(c->timeAxisX->min(), start.addMSecs(1250));

    // Running: the next refresh brings the window back, the Y ranges stay.
    p.feed(kT0 + 120, 12);
    QCOMPARE(c->viewEnd, at(kT0 + 230));
    QCOMPARE(c->viewStart, at(kT0 + 230 - 5000));
    QCOMPARE(c->YAxisAt(0)->max(), 1500.0);

    // Bad fractions are refused.
    c->chart_zoomChange_Slot(qQNaN(), 0, 1, 1);
    QCOMPARE(c->YAxisAt(0)->max(), 1500.0);
}

void TestChartFeed::zoomWhilePausedStays()
{
    ProgramChart p(startClock, false);
    CChart_Kst* c = p.chart;
    c->set_numPointRefresh(1);
    p.feed(kT0, 801);
    c->slot_pause();
    c->chart_zoomChange_Slot(0.0, 0.0, 0.5, 0.5);
    // Half of the window from 3000 to 8000 is left. The vertical fractions count from the top, so
    // 0 to 0.5 keeps the upper half of the first axis, 1000 to 2000.
    QCOMPARE(c->viewStart, at(kT0 + 3000));
    QCOMPARE(c->viewEnd, at(kT0 + 5500));
    // Ten refreshes fall due in these 30 calls, and none may move the paused window.
    p.feed(kT0 + 8010, 30);
    QCOMPARE(c->viewEnd, at(kT0 + 5500));
    QCOMPARE(axisMaxMs(c), kT0 + 5500);
    QCOMPARE(c->YAxisAt(0)->min(), 1000.0);
}

void TestChartFeed::spanBoxLengthensWindow()
{
    ProgramChart p(startClock, false);
    CChart_Kst* c = p.chart;
    p.feed(kT0, 12);
    // The box does not describe the window at first: it reads 2000 while 5000 ms are shown. Its
    // value counts only after a change, and then from the next refresh.
    QCOMPARE(c->spinBox_range->value(), 2000);
    QCOMPARE(c->viewStart.msecsTo(c->viewEnd), qint64(5000));
    c->spinBox_range->setValue(3000);
    QCOMPARE(c->viewStart.msecsTo(c->viewEnd), qint64(5000));
    p.feed(kT0 + 120, 12);
    QCOMPARE(c->viewStart.msecsTo(c->viewEnd), qint64(3000));
    QCOMPARE(axisMaxMs(c) - axisMinMs(c), qint64(3000));
}

void TestChartFeed::serialFeed()
{
    ProgramChart p(startClock, false);
    CChart_Kst* c = p.chart;
    // Two indices but one value: the call is dropped as a whole, although its first argument asks
    // for drawing.
    c->Update_serial_Slot(true, {0, 1}, kT0, {1.0});  // lengths differ
    QVERIFY(c->dataBuffer[0].isEmpty());
    QCOMPARE(c->seriesAt(0)->count(), 0);

    // With false the values are only buffered. A later call with true draws what all the buffers
    // hold, not just the series it names.
    c->Update_serial_Slot(false, {0, 2}, kT0, {10.0, 20.0});
    c->Update_serial_Slot(false, {0}, kT0 + 10, {11.0});
    QCOMPARE(c->dataBuffer[0].size(), 2);
    QCOMPARE(c->seriesAt(0)->count(), 0);
    c->Update_serial_Slot(true, {2}, kT0 + 20, {21.0});
    QCOMPARE(c->seriesAt(0)->count(), 2);
    QCOMPARE(c->seriesAt(2)->count(), 2);
    QCOMPARE(c->seriesAt(1)->count(), 0);
    QCOMPARE(c->seriesAt(2)->at(1), QPointF(double(kT0 + 20), 21.0));
    QCOMPARE(c->p_checkBox[0]->text(), QStringLiteral("目标位置:      11.0"));
    QCOMPARE(c->p_checkBox[2]->text(), QStringLiteral("电流/mA:      21.0"));
    // No value has arrived for this series, so its label stays the bare name.
    QCOMPARE(c->p_checkBox[1]->text(), QStringLiteral("实际位置"));
    QCOMPARE(c->viewEnd, at(kT0 + 20));
    QCOMPARE(c->viewStart, at(kT0 + 20 - 5000));
    QCOMPARE(c->latestTime, at(kT0 + 20));

    // Points older than the kept span go.
    c->Update_serial_Slot(true, {0}, kT0 + 10005, {12.0});
    QCOMPARE(c->seriesAt(0)->count(), 2);
    QCOMPARE(c->seriesAt(0)->at(0).x(), double(kT0 + 10));
    QCOMPARE(c->seriesAt(2)->count(), 1);

    // Paused: buffered only.
    c->slot_pause();
    c->Update_serial_Slot(true, {1}, kT0 + 10010, {5.0});
    QCOMPARE(c->seriesAt(1)->count(), 0);
    QCOMPARE(c->dataBuffer[1].size(), 1);
}

void TestChartFeed::serialFeedIgnoresBadIndices()
{
    ProgramChart p(startClock, false);
    CChart_Kst* c = p.chart;
    // An index outside the chart's five series is skipped by itself. Each value stays with its own
    // position, so series 1 receives the fifth value, 5.
    c->Update_serial_Slot(true, {-1, 5, 19, 99, 1}, kT0, {1, 2, 3, 4, 5});
    for (int i = 0; i < CChart_Kst::kMaxSeries; ++i)
        QCOMPARE(c->dataBuffer[i].size(), 0);
    QCOMPARE(c->seriesAt(1)->count(), 1);
    QCOMPARE(c->seriesAt(1)->at(0).y(), 5.0);
}

void TestChartFeed::serialFeedBufferCapped()
{
    ProgramChart p(startClock, false);
    CChart_Kst* c = p.chart;
    for (int k = 0; k < 100; ++k)
        c->Update_serial_Slot(false, {0, 3}, kT0 + k, {double(k), double(k)});
    QCOMPARE(c->dataBuffer[0].size(), 20);
    // The newest 20 of the values 0 to 99 are 80 to 99.
    QCOMPARE(c->dataBuffer[0].first().value, 80.0);
    c->slot_pause();
    for (int k = 0; k < 100; ++k)
        c->Update_serial_Slot(true, {3}, kT0 + 100 + k, {double(k)});
    // A true flag does not empty the buffer during a pause, so the limit has to hold on this path
    // as well.
    QCOMPARE(c->dataBuffer[3].size(), 20);
    // A smaller batch trims the buffers at the next sample.
    c->set_numPointRefresh(1);
    c->Update_data_Slot(kT0 + 300, ProgramChart::sample(0));
    // The limit is batch + 10, now 11, and it includes the sample just added.
    QCOMPARE(c->dataBuffer[3].size(), 11);
    c->Update_serial_Slot(false, {0}, kT0 + 301, {1.0});
    QCOMPARE(c->dataBuffer[0].size(), 11);
}

void TestChartFeed::pointFeeds()
{
    ProgramChart p(startClock, false);
    CChart_Kst* c = p.chart;
    const QList<QPointF> set{{1, 10}, {2, 20}};
    const QList<QPointF> act{{1, 11}};
    // This overload fills series 0 and 1 directly, from the first and second list.
    c->Update_data_Slot(set, act);
    QCOMPARE(c->seriesAt(0)->count(), 2);
    QCOMPARE(c->seriesAt(1)->count(), 1);
    QCOMPARE(c->seriesAt(2)->count(), 0);
    c->slot_pause();
    c->Update_data_Slot(set, act);
    // The paused call is ignored; had its points been appended, there would be 4.
    QCOMPARE(c->seriesAt(0)->count(), 2);

    QList<QPointF> more{{3, 30}, {4, 40}, {5, 50}};
    c->Update_data_value_Slot(4, &more);   // paused or not
    QCOMPARE(c->seriesAt(4)->count(), 3);
    // An index past the last series, a negative one and a null list are each ignored.
    c->Update_data_value_Slot(5, &more);
    c->Update_data_value_Slot(-1, &more);
    c->Update_data_value_Slot(0, nullptr);
    QCOMPARE(c->seriesAt(0)->count(), 2);

    // A chart with one series takes only the first list.
    QFrame frame;
    QWidget owner;
    // Declared after the frame and the owner, so it is destroyed before both.
    CChart_Kst single(&owner, &frame, 1, 0, true, true);
    const Series_Config r = ProgramChart::seriesRecord(0);
    single.setSeriesConfig(0, &r, false);
    single.show();
    single.Update_data_Slot(set, act);
    QCOMPARE(single.seriesAt(0)->count(), 2);
}

void TestChartFeed::reRecordClearsSeries()
{
    // The lambda below holds a reference to this variable, so assigning to it moves the chart's
    // clock. It is declared before the chart in order to outlive it.
    QDateTime now = at(kT0 + 50000);
    ProgramChart p([&now] { return now; }, false);
    CChart_Kst* c = p.chart;
    // Twelve samples are drawn and the thirteenth waits in the buffer. It must survive the restart
    // below, which clears only the series.
    p.feed(kT0, 13);
    QCOMPARE(c->dataBuffer[0].size(), 1);
    now = at(kT0 + 60000);
    c->chart_ReRecord();
    for (int i = 0; i < 5; ++i)
        QCOMPARE(c->seriesAt(i)->count(), 0);
    QCOMPARE(c->dataBuffer[0].size(), 1);
    QCOMPARE(c->latestTime, now);
    // With no points left, the window ends at the clock's time and not at the last sample.
    QCOMPARE(c->viewEnd, now);
    QCOMPARE(c->viewStart, now.addMSecs(-5000));
    QCOMPARE(c->timeAxisX->max(), now);
    QCOMPARE(c->scrollBar->maximum(), 0);
    QCOMPARE(c->scrollBar->value(), 0);
    // A page of 1000 out of 1000 with a maximum of 0: everything is in view and there is nothing
    // to scroll.
    QCOMPARE(c->scrollBar->pageStep(), 1000);
}

void TestChartFeed::resetSlot()
{
    ProgramChart p(startClock, false);
    CChart_Kst* c = p.chart;
    p.feed(kT0, 12);
    c->chart_zoomChange_Slot(0.25, 0.25, 0.75, 0.75);
    const QDateTime start = c->viewStart;
    const QDateTime end = c->viewEnd;
    // Changes only the axis, so it no longer agrees with viewStart and viewEnd.
    c->timeAxisX->setRange(at(0), at(1000));
    c->Reset();
    // Reset() puts the axis back on the stored window, which is still the zoomed one, while the Y
    // axes return to their defaults.
    QCOMPARE(c->timeAxisX->min(), start);
    QCOMPARE(c->timeAxisX->max(), end);
    QCOMPARE(c->YAxisAt(0)->max(), 2000.0);
    QCOMPARE(c->YAxisAt(3)->min(), -20.0);
}

QTEST_MAIN(TestChartFeed)
#include "tst_chart_feed.moc"
