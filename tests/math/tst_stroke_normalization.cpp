// Line helpers and the stroke normalisation with its inverse, against worked vectors.

#include <QtTest>

#include <cmath>

#include "LineHelpers.h"
#include "StrokeNormalization.h"

using PointFList = QList<QPointF>;
using PointList = QList<QPoint>;

// Checks the line helpers, the stroke normalisation and its inverse against results worked by
// hand. Normalising extends the first segment down to y = 0, which gives the x origin, extends the
// last segment up to the y span, and scales both axes so that a full span becomes 16384. The
// inverse undoes the scale and adds the x origin back. The slots share no state: Qt Test runs a
// _data slot before the test of the same name and then calls that test once per row.
class TestStrokeNormalization : public QObject
{
    Q_OBJECT
private slots:
    void lineHelpers_data();
    void lineHelpers();
    void normalization_data();
    void normalization();
    void normalizationLeavesDegenerateInputEmpty_data();
    void normalizationLeavesDegenerateInputEmpty();
    void normalizationIgnoresMissingOutputs();
    void inverse_data();
    void inverse();
    void roundTripOfFullScale();
};

void TestStrokeNormalization::lineHelpers_data()
{
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("yAtX");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("xAtY");
    QTest::newRow("rising") << QPointF(0, 0) << QPointF(4, 2) << 3.0 << 1.5 << 1.5 << 3.0;
    // The slope is -6 / 2 = -3, so one step left of (1, 2) gives y = 5. Both results lie outside
    // the segment, so the helpers must extend the line and not limit it to its ends.
    QTest::newRow("falling, outside the ends") << QPointF(1, 2) << QPointF(3, -4) << 0.0 << 5.0
                                               << 5.0 << 0.0;
    QTest::newRow("negative x") << QPointF(-2.5, 1) << QPointF(0.5, 7) << -1.0 << 4.0 << 0.0 << -3.0;
    QTest::newRow("thirds") << QPointF(0, 0) << QPointF(3, 1) << 1.0 << 1.0 / 3 << 1.0 / 3 << 1.0;
}

void TestStrokeNormalization::lineHelpers()
{
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(double, x);
    QFETCH(double, yAtX);
    QFETCH(double, y);
    QFETCH(double, xAtY);
    QCOMPARE(get_y_at_x_corordinatesBothEnds(a, b, x), yAtX);
    QCOMPARE(get_x_at_y_corordinatesBothEnds(a, b, y), xAtY);
}

void TestStrokeNormalization::normalization_data()
{
    QTest::addColumn<PointFList>("points");
    QTest::addColumn<double>("ySpan");
    QTest::addColumn<double>("xSpan");
    QTest::addColumn<PointList>("expected");
    QTest::addColumn<double>("expectedOrigin");
    // (-4.7 + 1) = -3.7 on both axes: adding 0.5 and truncating gives -3, not -4.
    QTest::newRow("negative values truncate toward zero")
        << PointFList{{0, 10}, {1, 20}, {-4.7, -3.7}, {100, 1000}, {200, 2000}} << 16384.0 << 16384.0
        << PointList{{0, 0}, {2, 20}, {-3, -3}, {101, 1000}, {1639, 16384}} << -1.0;
    // The first segment rises 10 per unit and meets y = 0 at x = 1.5, the origin. The last rises
    // 3.2 per unit and meets y = 250 at x = 48.25, so its x becomes (48.25 - 1.5) / 50 * 16384 =
    // 15319.04, stored as 15319. The points between are only shifted and scaled.
    QTest::newRow("stroke curve")
        << PointFList{{2, 5}, {12, 105}, {22, 160}, {32, 198}, {42, 230}} << 250.0 << 50.0
        << PointList{{0, 0}, {3441, 6881}, {6717, 10486}, {9994, 12976}, {15319, 16384}} << 1.5;
    // One segment serves as both first and last. It meets y = 0 at x = 1.2 and y = 300 at x = 4.2,
    // and 3 / 10 * 16384 = 4915.2 is stored as 4915.
    QTest::newRow("two points") << PointFList{{1, -20}, {3, 180}} << 300.0 << 10.0
                                << PointList{{0, 0}, {4915, 16384}} << 1.2;
}

void TestStrokeNormalization::normalization()
{
    QFETCH(PointFList, points);
    QFETCH(double, ySpan);
    QFETCH(double, xSpan);
    QFETCH(PointList, expected);
    QFETCH(double, expectedOrigin);
    // The stale entry must be gone afterwards: results replace the old content of the list and are
    // not appended to it.
    PointList normalized{{7, 7}};
    double origin = 99;
    normalization_at_stroke(&points, &normalized, &origin, ySpan, xSpan);
    QCOMPARE(normalized, expected);
    QCOMPARE(origin, expectedOrigin);
}

void TestStrokeNormalization::normalizationLeavesDegenerateInputEmpty_data()
{
    QTest::addColumn<PointFList>("points");
    QTest::addColumn<double>("ySpan");
    QTest::addColumn<double>("xSpan");
    const PointFList good{{0, 10}, {1, 20}, {2, 30}};
    QTest::newRow("no points") << PointFList{} << 100.0 << 100.0;
    QTest::newRow("one point") << PointFList{{1, 1}} << 100.0 << 100.0;
    QTest::newRow("y span 0") << good << 0.0 << 100.0;
    QTest::newRow("x span 0") << good << 100.0 << 0.0;
    // A flat segment has no single crossing with y = 0, so there is no x origin to compute. The
    // next row has the same problem at the y span.
    QTest::newRow("flat first segment") << PointFList{{0, 10}, {1, 10}, {2, 30}} << 100.0 << 100.0;
    QTest::newRow("flat last segment") << PointFList{{0, 10}, {1, 20}, {2, 20}} << 100.0 << 100.0;
    QTest::newRow("flat two points") << PointFList{{0, 5}, {1, 5}} << 100.0 << 100.0;
}

void TestStrokeNormalization::normalizationLeavesDegenerateInputEmpty()
{
    QFETCH(PointFList, points);
    QFETCH(double, ySpan);
    QFETCH(double, xSpan);
    PointList normalized{{7, 7}};
    double origin = 99;
    normalization_at_stroke(&points, &normalized, &origin, ySpan, xSpan);
    QVERIFY(normalized.isEmpty());
    // The list is cleared on refusal, but the origin keeps its old value, so callers must look at
    // the list to tell whether the origin is new.
    QCOMPARE(origin, 99.0);
}

void TestStrokeNormalization::normalizationIgnoresMissingOutputs()
{
    PointFList points{{0, 10}, {1, 20}};
    PointList normalized;
    double origin = 0;
    normalization_at_stroke(nullptr, &normalized, &origin, 1, 1);
    normalization_at_stroke(&points, nullptr, &origin, 1, 1);
    // The points and spans are valid here, so an empty list afterwards shows that a null origin
    // stops the whole calculation.
    normalization_at_stroke(&points, &normalized, nullptr, 1, 1);
    inverse_normalization_at_stroke(nullptr, &normalized, 0, 1, 1);
    inverse_normalization_at_stroke(&points, nullptr, 0, 1, 1);
    QVERIFY(normalized.isEmpty());
    QCOMPARE(points.size(), 2);
}

void TestStrokeNormalization::inverse_data()
{
    QTest::addColumn<PointList>("normalized");
    QTest::addColumn<double>("xOrigin");
    QTest::addColumn<double>("ySpan");
    QTest::addColumn<double>("xSpan");
    QTest::addColumn<PointFList>("expected");
    QTest::newRow("origin -1")
        << PointList{{0, 0}, {16384, 16384}, {-3, -3}, {8192, 4096}, {1, 1}} << -1.0 << 250.0 << 50.0
        << PointFList{{-1, 0}, {49, 250}, {-1.0091552734375, -0.0457763671875}, {24, 62.5},
                      {-0.9969482421875, 0.0152587890625}};
    // The forward step dropped 0.2 of a count, so the inverse gives 4915 / 16384 * 10 + 1.2 =
    // 4.1998779296875 and not 4.2.
    QTest::newRow("two points") << PointList{{0, 0}, {4915, 16384}} << 1.2 << 300.0 << 10.0
                                << PointFList{{1.2, 0}, {4.1998779296875, 300}};
    QTest::newRow("empty") << PointList{} << 5.0 << 1.0 << 1.0 << PointFList{};
}

void TestStrokeNormalization::inverse()
{
    QFETCH(PointList, normalized);
    QFETCH(double, xOrigin);
    QFETCH(double, ySpan);
    QFETCH(double, xSpan);
    QFETCH(PointFList, expected);
    PointFList points{{123, 456}};
    inverse_normalization_at_stroke(&points, &normalized, xOrigin, ySpan, xSpan);
    // QCOMPARE leaves the test on failure, which keeps the loop from reading past the end of
    // expected.
    QCOMPARE(points.size(), expected.size());
    for (int i = 0; i < points.size(); ++i) {
        // The scale 1/16384 is exact, so the results are exact too.
        QVERIFY2(points[i].x() == expected[i].x() && points[i].y() == expected[i].y(),
                 qPrintable(QStringLiteral("point %1: (%2, %3)").arg(i).arg(points[i].x(), 0, 'g', 17)
                                .arg(points[i].y(), 0, 'g', 17)));
    }
}

void TestStrokeNormalization::roundTripOfFullScale()
{
    PointList normalized{{16384, 16384}};
    PointFList points;
    inverse_normalization_at_stroke(&points, &normalized, 3.25, 812.0, 40.0);
    // The extra parentheses keep the commas of the braced list from splitting the macro arguments.
    QCOMPARE(points, (PointFList{{40.0 + 3.25, 812.0}}));
}

QTEST_GUILESS_MAIN(TestStrokeNormalization)
#include "tst_stroke_normalization.moc"
