// Piecewise linear fit: each step and the whole fit against worked vectors, plus the
// inputs that must be refused or must end quickly.

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <climits>
#include <cmath>
#include <limits>

#include "c_piecewise_linear_fit.h"

using PointList = QList<QPoint>;
using IntList = QList<int>;
using DoubleList = QList<double>;

namespace {

// y = x * x / 20 at x = 0, 10, ..., 60.
const PointList kParabola{{0, 0}, {10, 5}, {20, 20}, {30, 45}, {40, 80}, {50, 125}, {60, 180}};
// A saturating curve.
const PointList kSaturating{{0, 0},    {5, 40},   {10, 77},  {15, 108}, {20, 136}, {25, 158},
                            {30, 177}, {35, 190}, {40, 201}, {45, 207}, {50, 212}, {55, 214}};

// 63 points of repeated concave steps; at tolerance 1.5 they take 31 segments.
PointList concaveSteps()
{
    // Within each group of four points the steps shrink from 9 to 5 to 3, and then the next group
    // starts 20 higher. Over two steps the raw chord misses the middle by 2: it passes at 7 where
    // the point is at 9. Tolerance 1.5 therefore needs a shifted end point.
    static const int rise[4] = {0, 9, 14, 17};
    PointList points;
    for (int i = 0; i < 63; ++i)
        points.append(QPoint(i * 10, (i / 4) * 20 + rise[i % 4]));
    return points;
}

// QList compares doubles exactly, while results such as 7.666... depend on rounding in the last
// digits. The size is checked first, so a list of the wrong length fails without being indexed.
bool sameDoubles(const DoubleList& a, const DoubleList& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (qAbs(a[i] - b[i]) > 1e-9)
            return false;
    return true;
}

} // namespace

// The steps are tested singly and then together through AnalyseData, which raises the tolerance
// until the greedy pass needs no more segments than allowed and then splits the worst segments
// until the limit is reached. The tests read the members directly, so the state after each step is
// part of the contract.
class TestPiecewiseLinearFit : public QObject
{
    Q_OBJECT
private slots:
    void constructorSetsEveryMember();
    void setRawDataCopiesAndCounts();
    void preSegmentation_data();
    void preSegmentation();
    void analyseData_data();
    void analyseData();
    void failureIsConsistentWhenSignalled();
    void analyseDataRefusesUnusableInput_data();
    void analyseDataRefusesUnusableInput();
    void calDeterioration_data();
    void calDeterioration();
    void calStddevLastOpt_data();
    void calStddevLastOpt();
    void calStddevLastOptWidestToleranceIsQuick_data();
    void calStddevLastOptWidestToleranceIsQuick();
    void addSeg_data();
    void addSeg();
    void addSegLeavesUnsplittableSegments();
    void findWorstSegIndexFollowsSplits();
    void stepsOnEmptyStateReturnZero();
    void straightLine();
    void toleranceKeptPastSegment31();
};

void TestPiecewiseLinearFit::constructorSetsEveryMember()
{
    c_piecewise_linear_fit fit;
    QCOMPARE(fit.numPoints, 0);
    // Until AnalyseData sets a limit, INT_MAX means that a direct call of Pre_segmentation is not
    // restricted in its number of segments.
    QCOMPARE(fit.segmentLimit, INT_MAX);
    QCOMPARE(fit.thresholdLimit, 0.0);
    QCOMPARE(fit.segmentCount, 0);
    QCOMPARE(fit.worstDeterioration, 0.0);
    QCOMPARE(fit.fitDone, false);
    QVERIFY(fit.rawData.isEmpty());
    QVERIFY(fit.breakpoints.isEmpty());
    QVERIFY(fit.breakIndex.isEmpty());
    QVERIFY(fit.segmentDeterioration.isEmpty());
}

void TestPiecewiseLinearFit::setRawDataCopiesAndCounts()
{
    c_piecewise_linear_fit fit;
    PointList data = kParabola;
    fit.setRawData(&data);
    // Changing the caller's list afterwards must not reach the fit, so the data has to be copied.
    data[0] = QPoint(-1, -1);
    QCOMPARE(fit.rawData, kParabola);
    QCOMPARE(fit.numPoints, 7);
    // A null pointer is ignored, and the seven points set before stay in place.
    fit.setRawData(nullptr);
    QCOMPARE(fit.numPoints, 7);
}

void TestPiecewiseLinearFit::preSegmentation_data()
{
    QTest::addColumn<PointList>("raw");
    QTest::addColumn<double>("tol");
    QTest::addColumn<int>("segments");
    QTest::addColumn<PointList>("breakpoints");
    QTest::addColumn<IntList>("breakIndex");
    // Two steps of the parabola are already too curved here: the chord from (0,0) to (20,20)
    // passes at 10 where the point is at 5. Lowering the end to 18, as far as tolerance 2.5
    // allows, still leaves 4. Every segment is therefore a single step.
    QTest::newRow("parabola 0.5") << kParabola << 0.5 << 6 << kParabola << IntList{0, 1, 2, 3, 4, 5, 6};
    QTest::newRow("parabola 2.5") << kParabola << 2.5 << 6 << kParabola << IntList{0, 1, 2, 3, 4, 5, 6};
    // A segment grows while a line within the tolerance exists, and its end is then moved to the
    // best height. Ending at (20,17) leaves 3.5 at x = 10 and 3 at the end, which beats the 5 of
    // the raw end (20,20). The last end stays at the raw 180, because the line from (40,78) misses
    // (50,125) by only 4.
    QTest::newRow("parabola 5.5") << kParabola << 5.5 << 3
                                  << PointList{{0, 0}, {20, 17}, {40, 78}, {60, 180}} << IntList{0, 2, 4, 6};
    QTest::newRow("parabola 12.5") << kParabola << 12.5 << 2 << PointList{{0, 0}, {30, 38}, {60, 180}}
                                   << IntList{0, 3, 6};
    // The fitted end point closes the curve.
    QTest::newRow("parabola 30.5") << kParabola << 30.5 << 1 << PointList{{0, 0}, {60, 150}} << IntList{0, 6};
    // The raw end point is tried first: its deviation of 45 is within 46, so 180 is kept although
    // 150 would fit better. At 30.5 the raw end fails and the fitted one is used.
    QTest::newRow("parabola 46") << kParabola << 46.0 << 1 << PointList{{0, 0}, {60, 180}} << IntList{0, 6};
    // The tolerance is inclusive. From (40,201) to (50,212) the line passes at 206.5 where the
    // point is at 207, a deviation of exactly 0.5, so index 9 is left out.
    QTest::newRow("saturating 0.5")
        << kSaturating << 0.5 << 10
        << PointList{{0, 0},    {5, 40},   {10, 77},  {15, 108}, {20, 136}, {25, 158},
                     {30, 177}, {35, 190}, {40, 201}, {50, 212}, {55, 214}}
        << IntList{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11};
    QTest::newRow("saturating 1.5")
        << kSaturating << 1.5 << 6
        << PointList{{0, 0}, {10, 78}, {20, 136}, {30, 178}, {40, 201}, {50, 212}, {55, 214}}
        << IntList{0, 2, 4, 6, 8, 10, 11};
    QTest::newRow("saturating 2.5") << kSaturating << 2.5 << 5
                                    << PointList{{0, 0}, {10, 78}, {20, 136}, {30, 178}, {45, 209}, {55, 214}}
                                    << IntList{0, 2, 4, 6, 9, 11};
    QTest::newRow("saturating 4.5") << kSaturating << 4.5 << 4
                                    << PointList{{0, 0}, {15, 111}, {30, 179}, {50, 215}, {55, 214}}
                                    << IntList{0, 3, 6, 10, 11};
    QTest::newRow("saturating 10.5") << kSaturating << 10.5 << 2 << PointList{{0, 0}, {25, 168}, {55, 214}}
                                     << IntList{0, 5, 11};
}

void TestPiecewiseLinearFit::preSegmentation()
{
    QFETCH(PointList, raw);
    QFETCH(double, tol);
    QFETCH(int, segments);
    QFETCH(PointList, breakpoints);
    QFETCH(IntList, breakIndex);
    c_piecewise_linear_fit fit;
    fit.setRawData(&raw);
    QCOMPARE(fit.Pre_segmentation(tol), segments);
    QCOMPARE(fit.segmentCount, segments);
    QCOMPARE(fit.breakpoints, breakpoints);
    // breakIndex holds the raw index of each breakpoint. Both lists have one entry more than there
    // are segments and must stay in step.
    QCOMPARE(fit.breakIndex, breakIndex);
}

void TestPiecewiseLinearFit::analyseData_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("maxTol");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<PointList>("breakpoints");
    QTest::addColumn<IntList>("breakIndex");
    QTest::addColumn<int>("segments");
    QTest::addColumn<bool>("done");
    QTest::addColumn<DoubleList>("deterioration");
    QTest::addColumn<double>("worst");
    // One segment over the whole parabola needs a tolerance of at least 30, which is the best that
    // moving the end point can reach, so the end is fitted to 150.
    QTest::newRow("limit 1") << 1 << 100 << true << PointList{{0, 0}, {60, 150}} << IntList{0, 6} << 1 << true
                             << DoubleList{30} << 30.0;
    QTest::newRow("limit 2") << 2 << 100 << true << PointList{{0, 0}, {30, 38}, {60, 180}} << IntList{0, 3, 6}
                             << 2 << true << DoubleList{7.666666666666666, 7.666666666666686}
                             << 7.666666666666686;
    // Found at tolerance 3.5. The raw end (60,180) would leave 4 at x = 50, so the end is lowered
    // to 177, where the largest deviation is the 3 at the end itself.
    QTest::newRow("limit 3") << 3 << 100 << true << PointList{{0, 0}, {20, 17}, {40, 78}, {60, 177}}
                             << IntList{0, 2, 4, 6} << 3 << true << DoubleList{3.5, 3, 3} << 3.5;
    // Tolerance 3.5 gives three segments; one split brings the fourth, and the
    // deviations are those of the final four.
    QTest::newRow("limit 4 with a split")
        << 4 << 100 << true << PointList{{0, 0}, {10, 4}, {20, 17}, {40, 78}, {60, 177}}
        << IntList{0, 1, 2, 4, 6} << 4 << true << DoubleList{0, 0, 3, 3} << 3.0;
    // A maximum tolerance of 0 still allows the first pass at 0.5, which is enough when the limit
    // permits one segment per step.
    QTest::newRow("limit 6 at the first tolerance")
        << 6 << 0 << true << kParabola << IntList{0, 1, 2, 3, 4, 5, 6} << 6 << true
        << DoubleList{0, 0, 0, 0, 0, 0} << 0.0;
    QTest::newRow("limit 1 fails below 30") << 1 << 5 << false << PointList{{0, 0}, {60, 180}} << IntList{0, 6}
                                            << 1 << false << DoubleList{} << 0.0;
    // At tolerance 3.5 the curve still takes three segments. On failure the result is cut to the
    // limit: the starts (0,0) and (20,17) are kept and the curve is closed at the last raw point
    // (60,180).
    QTest::newRow("limit 2 fails below 12") << 2 << 3 << false << PointList{{0, 0}, {20, 17}, {60, 180}}
                                            << IntList{0, 2, 6} << 2 << false << DoubleList{} << 0.0;
}

void TestPiecewiseLinearFit::analyseData()
{
    QFETCH(int, limit);
    QFETCH(int, maxTol);
    QFETCH(bool, ok);
    QFETCH(PointList, breakpoints);
    QFETCH(IntList, breakIndex);
    QFETCH(int, segments);
    QFETCH(bool, done);
    QFETCH(DoubleList, deterioration);
    QFETCH(double, worst);

    c_piecewise_linear_fit fit;
    QSignalSpy okSpy(&fit, &c_piecewise_linear_fit::fit_OK);
    QSignalSpy failSpy(&fit, &c_piecewise_linear_fit::fit_fail);
    PointList raw = kParabola;
    fit.setRawData(&raw);
    fit.AnalyseData(limit, maxTol);

    QCOMPARE(okSpy.count(), ok ? 1 : 0);
    QCOMPARE(failSpy.count(), ok ? 0 : 1);
    QCOMPARE(fit.segmentLimit, limit);
    QCOMPARE(fit.thresholdLimit, double(maxTol));
    QCOMPARE(fit.numPoints, 7);
    QCOMPARE(fit.breakpoints, breakpoints);
    QCOMPARE(fit.breakIndex, breakIndex);
    QCOMPARE(fit.segmentCount, segments);
    QCOMPARE(fit.fitDone, done);
    // After a failure the deviations are not part of the result, so they are compared only for a
    // successful fit.
    if (ok) {
        QVERIFY2(sameDoubles(fit.segmentDeterioration, deterioration), "segment deterioration");
        QVERIFY(qAbs(fit.worstDeterioration - worst) < 1e-9);
    }
}

void TestPiecewiseLinearFit::failureIsConsistentWhenSignalled()
{
    c_piecewise_linear_fit fit;
    PointList raw = kParabola;
    fit.setRawData(&raw);
    int seenCount = -1;
    PointList seenPoints;
    IntList seenIndex;
    // The lambda runs directly inside the emit, so it records what a listener sees at that moment.
    // The count and both lists must already be cut to the limit when the signal goes out, not only
    // when AnalyseData returns.
    connect(&fit, &c_piecewise_linear_fit::fit_fail, &fit, [&] {
        seenCount = fit.segmentCount;
        seenPoints = fit.breakpoints;
        seenIndex = fit.breakIndex;
    });
    fit.AnalyseData(2, 3);
    QCOMPARE(seenCount, 2);
    QCOMPARE(seenPoints, (PointList{{0, 0}, {20, 17}, {60, 180}}));
    QCOMPARE(seenIndex, (IntList{0, 2, 6}));
}

void TestPiecewiseLinearFit::analyseDataRefusesUnusableInput_data()
{
    QTest::addColumn<PointList>("raw");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("maxTol");
    QTest::newRow("no points") << PointList{} << 1 << 10;
    QTest::newRow("one point") << PointList{{0, 0}} << 1 << 10;
    // Two points with the same x give a segment of zero width and no slope, so x has to rise
    // strictly.
    QTest::newRow("repeated x") << PointList{{0, 0}, {1, 5}, {1, 7}, {2, 9}} << 2 << 10;
    QTest::newRow("falling x") << PointList{{0, 0}, {2, 5}, {1, 7}, {3, 9}} << 2 << 10;
    // These kept splitting for ever, or raised the tolerance for ever.
    QTest::newRow("fewer points than limit + 1") << PointList{{0, 0}, {1, 3}, {2, 4}, {3, 9}} << 4 << 10;
    // Four points have three steps and can form at most three segments. A higher limit can never
    // be reached by splitting.
    QTest::newRow("many segments, four points") << PointList{{0, 0}, {1, 3}, {2, 4}, {3, 9}} << 100 << 10;
    // Even the widest tolerance leaves one segment, so a limit of 0 cannot be met. With INT_MAX as
    // the maximum the search would have practically no end.
    QTest::newRow("limit 0") << PointList{{0, 0}, {1, 3}, {2, 4}, {3, 9}} << 0 << INT_MAX;
    QTest::newRow("negative limit") << PointList{{0, 0}, {1, 3}, {2, 4}, {3, 9}} << -3 << INT_MAX;
}

void TestPiecewiseLinearFit::analyseDataRefusesUnusableInput()
{
    QFETCH(PointList, raw);
    QFETCH(int, limit);
    QFETCH(int, maxTol);

    c_piecewise_linear_fit fit;
    // A previous good fit, which must survive the refusal.
    PointList good = kParabola;
    fit.setRawData(&good);
    fit.AnalyseData(3, 100);
    QVERIFY(fit.fitDone);
    const PointList points = fit.breakpoints;
    const IntList index = fit.breakIndex;
    const DoubleList det = fit.segmentDeterioration;

    QSignalSpy okSpy(&fit, &c_piecewise_linear_fit::fit_OK);
    QSignalSpy failSpy(&fit, &c_piecewise_linear_fit::fit_fail);
    // From here the raw data and the kept breakpoints belong to different curves. The refusal
    // leaves the old result readable but clears fitDone, so fitDone has to be checked before the
    // lists are used.
    fit.setRawData(&raw);
    QElapsedTimer clock;
    clock.start();
    fit.AnalyseData(limit, maxTol);
    // A generous bound: a refusal takes place before any search, so only a loop that fails to end
    // would come near it.
    QVERIFY(clock.elapsed() < 1000);
    QCOMPARE(failSpy.count(), 1);
    QCOMPARE(okSpy.count(), 0);
    QCOMPARE(fit.fitDone, false);
    QCOMPARE(fit.breakpoints, points);
    QCOMPARE(fit.breakIndex, index);
    QCOMPARE(fit.segmentDeterioration, det);
    QCOMPARE(fit.segmentCount, 3);
}

void TestPiecewiseLinearFit::calDeterioration_data()
{
    QTest::addColumn<int>("seg");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<double>("expected");
    // Breakpoints after the tolerance 5.5 pass: (0,0) (20,17) (40,78) (60,180).
    QTest::newRow("whole range") << 1 << 0 << 6 << 45.0;
    QTest::newRow("first half") << 1 << 0 << 3 << 10.0;
    // The line starts at the fitted (20,17) and not at the raw (20,20). At x = 40 it passes at
    // 98.5 where the point is at 80.
    QTest::newRow("from breakpoint 1") << 2 << 2 << 6 << 18.5;
    QTest::newRow("from breakpoint 2") << 3 << 4 << 6 << 4.0;
    // The line runs from (40,78) to (50,125), but the deviation is measured from index 2 on. At x
    // = 30 the line, extended backwards, passes at 31 where the point is at 45, giving 14. The
    // point at the start index itself is not measured: it would give 36.
    QTest::newRow("wider measure") << 3 << 2 << 5 << 14.0;
    QTest::newRow("start after the first point") << 1 << 1 << 6 << 45.0;
    QTest::newRow("one step") << 2 << 2 << 3 << 0.0;
    QTest::newRow("no points") << 1 << 0 << 0 << 0.0;
    // Segment 0 has no breakpoint before it and segment 5 would need a fifth one, while there are
    // only four. Such calls return 0 and read nothing outside the lists.
    QTest::newRow("segment 0") << 0 << 0 << 6 << 0.0;
    QTest::newRow("segment past the breakpoints") << 5 << 0 << 6 << 0.0;
    QTest::newRow("end past the data") << 1 << 0 << 7 << 0.0;
    QTest::newRow("negative start") << 1 << -1 << 6 << 0.0;
}

void TestPiecewiseLinearFit::calDeterioration()
{
    QFETCH(int, seg);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(double, expected);
    c_piecewise_linear_fit fit;
    PointList raw = kParabola;
    fit.setRawData(&raw);
    fit.Pre_segmentation(5.5);
    const PointList before = fit.breakpoints;
    QCOMPARE(fit.Cal_Deterioration(seg, start, end), expected);
    // Measuring must not change the fit, since the same breakpoints serve for the next call.
    QCOMPARE(fit.breakpoints, before);
}

void TestPiecewiseLinearFit::calStddevLastOpt_data()
{
    QTest::addColumn<int>("seg");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<double>("tol");
    QTest::addColumn<double>("expected");
    QTest::addColumn<QPoint>("best");
    // Marks the result point, so that a refused call can be told from one that wrote a best point.
    const QPoint untouched(99, 99);
    // The end point is moved in whole units up to the tolerance in each direction. Below 1 no move
    // is possible and the raw end is the only candidate.
    QTest::newRow("below 1: raw y only") << 1 << 0 << 6 << 0.9 << 45.0 << QPoint(60, 180);
    // Moving the end from 180 to 178 lowers the line at x = 30 from 90 to 89, so the largest
    // deviation falls from 45 to 44.
    QTest::newRow("m 2") << 1 << 0 << 6 << 2.5 << 44.0 << QPoint(60, 178);
    // At an end of 150 the deviation is 30 at x = 20, at x = 30 and at the end point itself.
    // Moving further down would make the end worse and moving up would make the inside worse, so
    // the optimum lies inside the window.
    QTest::newRow("m 40, best inside") << 1 << 0 << 6 << 40.0 << 30.0 << QPoint(60, 150);
    // Wider windows only add candidates that cannot be better.
    QTest::newRow("tolerance 1e12") << 1 << 0 << 6 << 1e12 << 30.0 << QPoint(60, 150);
    QTest::newRow("tolerance INT_MAX") << 1 << 0 << 6 << double(INT_MAX) << 30.0 << QPoint(60, 150);
    QTest::newRow("tolerance infinite") << 1 << 0 << 6 << std::numeric_limits<double>::infinity() << 30.0
                                        << QPoint(60, 150);
    // With an end of 122 the line from (20,17) has slope 3.5 and passes 7 above the points at x =
    // 30 and x = 40. Here the optimum is cut off by the window, which reaches only 3 units.
    QTest::newRow("from breakpoint 1") << 2 << 2 << 5 << 3.5 << 7.0 << QPoint(50, 122);
    QTest::newRow("m 1") << 3 << 4 << 6 << 1.2 << 3.5 << QPoint(60, 179);
    QTest::newRow("exact fit wins") << 2 << 2 << 4 << 7.9 << 2.5 << QPoint(40, 78);
    QTest::newRow("negative tolerance: raw y") << 1 << 0 << 3 << -2.0 << 10.0 << QPoint(30, 45);
    QTest::newRow("one step") << 2 << 2 << 3 << 5.0 << 0.0 << untouched;
    QTest::newRow("segment 0") << 0 << 0 << 6 << 5.0 << 0.0 << untouched;
    QTest::newRow("segment past the breakpoints") << 5 << 0 << 6 << 5.0 << 0.0 << untouched;
    QTest::newRow("end past the data") << 1 << 0 << 9 << 5.0 << 0.0 << untouched;
}

void TestPiecewiseLinearFit::calStddevLastOpt()
{
    QFETCH(int, seg);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(double, tol);
    QFETCH(double, expected);
    QFETCH(QPoint, best);
    c_piecewise_linear_fit fit;
    PointList raw = kParabola;
    fit.setRawData(&raw);
    fit.Pre_segmentation(5.5);
    QPoint result(99, 99);
    QCOMPARE(fit.Cal_STDDEV_lastOpt(seg, start, end, tol, &result), expected);
    // Refused calls return 0 and leave the point alone. A return of 0 is therefore no proof that
    // the point was written.
    QCOMPARE(result, best);
}

void TestPiecewiseLinearFit::calStddevLastOptWidestToleranceIsQuick_data()
{
    QTest::addColumn<double>("tol");
    QTest::newRow("1e12") << 1e12;
    QTest::newRow("INT_MAX") << double(INT_MAX);
    QTest::newRow("largest double") << std::numeric_limits<double>::max();
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
}

void TestPiecewiseLinearFit::calStddevLastOptWidestToleranceIsQuick()
{
    // A noisy saturating calibration curve of 500 points on the 0..16384 scale, one
    // segment over all of it: the widest window gives the same end point as a window
    // just wide enough to hold every candidate that can win, and returns at once.
    QFETCH(double, tol);
    PointList raw;
    // A fixed start value makes the noise the same in each run, and the unsigned 32-bit arithmetic
    // wraps around in a defined way. The noise added to each point lies between -20 and 20.
    quint32 noise = 12345;
    for (int i = 0; i < 500; ++i) {
        noise = noise * 1103515245u + 12345u;
        // The division scales the curve so that it reaches exactly 16384 at the last index, 499.
        const double y = 16384.0 * (1.0 - std::exp(-3.0 * i / 499.0)) / (1.0 - std::exp(-3.0));
        raw.append(QPoint(i * 32, int(y) + int((noise >> 16) % 41) - 20));
    }
    c_piecewise_linear_fit fit;
    fit.setRawData(&raw);
    // A huge tolerance gives one segment, so that breakpoint 0 exists as the start of the lines
    // measured below.
    QCOMPARE(fit.Pre_segmentation(1e9), 1);
    QPoint atRawY;
    const double rawDeviation = fit.Cal_STDDEV_lastOpt(1, 0, 499, 0, &atRawY);
    QPoint enough;
    // The end point counts in the deviation. An end moved by more than the raw deviation would by
    // itself be worse than not moving at all, so a window slightly wider than that holds every
    // candidate that can win.
    const double enoughDeviation = fit.Cal_STDDEV_lastOpt(1, 0, 499, rawDeviation + 2, &enough);
    QVERIFY(enoughDeviation < rawDeviation);

    QPoint best;
    QElapsedTimer clock;
    clock.start();
    const double deviation = fit.Cal_STDDEV_lastOpt(1, 0, 499, tol, &best);
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(deviation, enoughDeviation);
    QCOMPARE(best, enough);
    // Trying each height in a window of INT_MAX units over 500 points would take far longer than
    // this, so the search has to limit the window by itself.
    QVERIFY2(elapsed < 500, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
}

void TestPiecewiseLinearFit::addSeg_data()
{
    QTest::addColumn<int>("seg");
    QTest::addColumn<int>("index");
    QTest::addColumn<PointList>("breakpoints");
    QTest::addColumn<IntList>("breakIndex");
    // AddSeg counts segments from 0, unlike the two measuring functions. It returns the raw index
    // of the new breakpoint. The height inserted at that index is not the raw one: (10,4), where
    // the data has (10,5).
    QTest::newRow("segment 0") << 0 << 1 << PointList{{0, 0}, {10, 4}, {20, 17}, {40, 78}, {60, 180}}
                               << IntList{0, 1, 2, 4, 6};
    QTest::newRow("segment 1") << 1 << 3 << PointList{{0, 0}, {20, 17}, {30, 44}, {40, 78}, {60, 180}}
                               << IntList{0, 2, 3, 4, 6};
    QTest::newRow("segment 2") << 2 << 5 << PointList{{0, 0}, {20, 17}, {40, 78}, {50, 124}, {60, 180}}
                               << IntList{0, 2, 4, 5, 6};
}

void TestPiecewiseLinearFit::addSeg()
{
    QFETCH(int, seg);
    QFETCH(int, index);
    QFETCH(PointList, breakpoints);
    QFETCH(IntList, breakIndex);
    c_piecewise_linear_fit fit;
    PointList raw = kParabola;
    fit.setRawData(&raw);
    fit.Pre_segmentation(5.5);
    QCOMPARE(fit.AddSeg(seg), index);
    QCOMPARE(fit.breakpoints, breakpoints);
    QCOMPARE(fit.breakIndex, breakIndex);
    QCOMPARE(fit.segmentCount, 4);
}

void TestPiecewiseLinearFit::addSegLeavesUnsplittableSegments()
{
    c_piecewise_linear_fit fit;
    PointList raw = kParabola;
    fit.setRawData(&raw);
    fit.Pre_segmentation(5.5);
    // This split leaves segments 0 and 1 with one index step each, so there is no raw point inside
    // them at which they could be split again.
    QCOMPARE(fit.AddSeg(0), 1);
    const PointList points = fit.breakpoints;
    const IntList index = fit.breakIndex;
    for (int seg : {0, 1, -1, 4, 100}) {
        // 0 can serve as the failure value because raw index 0 is the start of the curve and never
        // the place of a split.
        QCOMPARE(fit.AddSeg(seg), 0); // one index step, or no such segment
        QCOMPARE(fit.breakpoints, points);
        QCOMPARE(fit.breakIndex, index);
        QCOMPARE(fit.segmentCount, 4);
    }
}

void TestPiecewiseLinearFit::findWorstSegIndexFollowsSplits()
{
    c_piecewise_linear_fit fit;
    PointList raw = kParabola;
    fit.setRawData(&raw);
    fit.Pre_segmentation(5.5);
    QCOMPARE(fit.FindWorstSegIndex(), 2);
    // The segment's own ends count as well. The middle segment starts at (20,17) where the data
    // has 20, and this 3 is larger than the 2.5 at x = 30.
    QVERIFY(sameDoubles(fit.segmentDeterioration, {3.5, 3, 4}));
    QCOMPARE(fit.worstDeterioration, 4.0);

    // Splitting segment 0 moves all later segments up by one, so the worst segment, previously 2,
    // is found as 3. An index kept from before a split no longer fits.
    fit.AddSeg(0);
    // Segments of one step count as 0 and are never chosen after segment 0.
    QCOMPARE(fit.FindWorstSegIndex(), 3);
    QVERIFY(sameDoubles(fit.segmentDeterioration, {0, 0, 3, 4}));
    QCOMPARE(fit.worstDeterioration, 4.0);

    fit.AddSeg(3);
    QCOMPARE(fit.FindWorstSegIndex(), 2);
    // Splitting the worst segment leaves two single steps that count as 0, and the next worst,
    // with 3, takes its place. Repeating this is how the fit reaches its segment limit.
    QVERIFY(sameDoubles(fit.segmentDeterioration, {0, 0, 3, 0, 0}));
    QCOMPARE(fit.worstDeterioration, 3.0);
    QCOMPARE(fit.breakIndex, (IntList{0, 1, 2, 4, 5, 6}));
}

void TestPiecewiseLinearFit::stepsOnEmptyStateReturnZero()
{
    c_piecewise_linear_fit fit;
    QPoint best(5, 5);
    QCOMPARE(fit.Pre_segmentation(0.5), 0);
    QCOMPARE(fit.Cal_Deterioration(1, 0, 1), 0.0);
    QCOMPARE(fit.Cal_STDDEV_lastOpt(1, 0, 2, 3.0, &best), 0.0);
    QCOMPARE(best, QPoint(5, 5));
    QCOMPARE(fit.AddSeg(0), 0);
    QCOMPARE(fit.FindWorstSegIndex(), 0);
    QVERIFY(fit.breakpoints.isEmpty());
    QVERIFY(fit.breakIndex.isEmpty());
    QCOMPARE(fit.segmentCount, 0);

    PointList one{{3, 4}};
    fit.setRawData(&one);
    // One point has no step to form a segment from. The negative tolerance must not change that
    // result.
    QCOMPARE(fit.Pre_segmentation(-5), 0);
    QVERIFY(fit.breakpoints.isEmpty());
}

void TestPiecewiseLinearFit::straightLine()
{
    c_piecewise_linear_fit fit;
    PointList raw{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    fit.setRawData(&raw);
    QCOMPARE(fit.Pre_segmentation(0.5), 1);
    QCOMPARE(fit.breakpoints, (PointList{{0, 0}, {4, 4}}));
    QCOMPARE(fit.breakIndex, (IntList{0, 4}));

    QSignalSpy okSpy(&fit, &c_piecewise_linear_fit::fit_OK);
    // The first tolerance already gives one segment, fewer than the limit of 3, so the other two
    // come from splits even though the line fits exactly.
    fit.AnalyseData(3, 10);
    QCOMPARE(okSpy.count(), 1);
    // Every split ties at 0, so the first free raw index wins each time.
    QCOMPARE(fit.breakpoints, (PointList{{0, 0}, {1, 1}, {2, 2}, {4, 4}}));
    QCOMPARE(fit.breakIndex, (IntList{0, 1, 2, 4}));
    QCOMPARE(fit.segmentCount, 3);
    QCOMPARE(fit.fitDone, true);
    QCOMPARE(fit.segmentDeterioration, (DoubleList{0, 0, 0}));
}

void TestPiecewiseLinearFit::toleranceKeptPastSegment31()
{
    c_piecewise_linear_fit fit;
    PointList raw = concaveSteps();
    fit.setRawData(&raw);
    // 63 points have 62 steps, and each segment takes two of them. That makes 31 segments and
    // breakpoints at every even index up to 62.
    QCOMPARE(fit.Pre_segmentation(1.5), 31);
    IntList index;
    for (int i = 0; i <= 62; i += 2)
        index.append(i);
    QCOMPARE(fit.breakIndex, index);
    // Breakpoint 31 is the end point whose deviation was accepted, not raw y - 1.
    QCOMPARE(fit.breakpoints.mid(28),
             (PointList{{560, 280}, {580, 295}, {600, 300}, {620, 315}}));
    fit.FindWorstSegIndex();
    QCOMPARE(fit.segmentDeterioration.size(), 31);
    QCOMPARE(fit.worstDeterioration, 1.5);
    // Each segment by itself has to keep the tolerance the greedy pass was given, the last one
    // included.
    for (double d : fit.segmentDeterioration)
        QVERIFY(d <= 1.5);

    QPoint best;
    // From (600,300) to (620,315) the line passes at 307.5 where the point is at 309, and the end
    // is 1 above the raw 314. This confirms the stored end point independently of the greedy pass.
    QCOMPARE(fit.Cal_STDDEV_lastOpt(31, 60, 62, 1.5, &best), 1.5);
    QCOMPARE(best, QPoint(620, 315));

    QSignalSpy okSpy(&fit, &c_piecewise_linear_fit::fit_OK);
    // The limit equals the number of segments at tolerance 1.5, so no split follows and the end
    // point from the greedy pass must come through unchanged.
    fit.AnalyseData(31, 10);
    QCOMPARE(okSpy.count(), 1);
    QCOMPARE(fit.fitDone, true);
    QCOMPARE(fit.breakpoints.last(), QPoint(620, 315));
    QCOMPARE(fit.worstDeterioration, 1.5);
}

// The fit needs signals but no windows, so a main without GUI is enough and the test runs without
// a display.
QTEST_GUILESS_MAIN(TestPiecewiseLinearFit)
#include "tst_piecewise_linear_fit.moc"
