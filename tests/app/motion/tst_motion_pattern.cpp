// Pattern settings from the motion table's value row and the set-point each pattern
// gives at a time of its cycle, with the formulas' own precision.

#include <QtTest>

#include <cmath>
#include <limits>

#include "CKestro_RV.h"
#include "MotionPattern.h"
#include "MotionTableRow.h"

namespace {

} // namespace


// Checks the pattern arithmetic without a clock, a drive or an event loop. The text cells of a
// table row become settings in fromTableRow(), step() turns a time within the cycle into an
// action, and cutSetPoint() reduces its value to the integer to be sent. The tests follow that
// path in the same order. Most expected numbers come from the default row: positions 0 and 2000,
// interval 2000 ms, period 5000 ms, 20 cycles.
class TestMotionPattern : public QObject
{
    Q_OBJECT
private slots:
    void fromTableRow_data();
    void fromTableRow();
    void periodSeconds_data();
    void periodSeconds();
    void step_data();
    void step();
    void cutSetPoint_data();
    void cutSetPoint();
    void nonFiniteSetPoints_data();
    void nonFiniteSetPoints();
};

void TestMotionPattern::fromTableRow_data()
{
    QTest::addColumn<MotionPattern::TableRow>("row");
    QTest::addColumn<int>("pattern");
    QTest::addColumn<float>("posA");
    QTest::addColumn<float>("posB");
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<bool>("raised");
    // The interval in seconds, after it has been raised if need be: 2000 ms gives 2, 50 ms gives
    // 0.1.
    QTest::addColumn<float>("pause");
    QTest::addColumn<float>("waveTime");
    // This and the next four columns hold 0 where a pattern has no use for the setting.
    QTest::addColumn<float>("slope");
    QTest::addColumn<float>("omega");
    QTest::addColumn<float>("rampTime");
    QTest::addColumn<float>("accel");
    QTest::addColumn<float>("hold");
    QTest::addColumn<int>("cyclesWanted");

    QTest::newRow("reciprocating, default row")
        << tableRow(0) << 0 << 0.f << 2000.f << 2000 << false << 2.f << 5.f << 0.f << 0.f << 0.f << 0.f << 0.f << 20;
    // The way up takes half the period, so the slope is 2 * 2000 / 5 = 800.
    QTest::newRow("triangle, default row: 800 units/s")
        << tableRow(1) << 1 << 0.f << 2000.f << 2000 << false << 2.f << 5.f << 800.f << 0.f << 0.f << 0.f << 0.f << 20;
    // Here posA and posB are no end positions: (2000 + 0) / 2 is the centre and (2000 - 0) / 2 the
    // amplitude. Omega is 2 pi / 5.
    QTest::newRow("sine, default row: centre and amplitude 1000")
        << tableRow(2) << 2 << 1000.f << 1000.f << 2000 << false << 2.f << 5.f << 0.f << 6.283185f / 5.f << 0.f << 0.f << 0.f << 20;
    // Half of 2001 is 1000.5 in both fields; an integer division would lose the half.
    QTest::newRow("sine, odd span: halves of the integer sum and difference")
        << tableRow(2, "2001", "0") << 2 << 1000.5f << 1000.5f << 2000 << false << 2.f << 5.f << 0.f << 6.283185f / 5.f << 0.f << 0.f << 0.f << 20;
    // For the parabola the period cell is the time of one ramp. The wave lasts 2 * 5 + 2 = 12 s,
    // the acceleration is 4 * 2000 / 5^2 = 320 and the top speed 320 * 2.5 = 800.
    QTest::newRow("parabola, default row: a 5 s, c 2 s, accel 320, slope 800")
        << tableRow(3) << 3 << 0.f << 2000.f << 2000 << false << 2.f << 12.f << 800.f << 0.f << 5.f << 320.f << 2.f << 20;
    QTest::newRow("interval 50 is raised to 100")
        << tableRow(0, "2000", "0", "50") << 0 << 0.f << 2000.f << 100 << true << 0.1f << 5.f << 0.f << 0.f << 0.f << 0.f << 0.f << 20;
    QTest::newRow("interval text reads 0 and is raised to 100")
        << tableRow(1, "2000", "0", "abc") << 1 << 0.f << 2000.f << 100 << true << 0.1f << 5.f << 800.f << 0.f << 0.f << 0.f << 0.f << 20;
    // The lower limit itself is allowed, so the raised flag stays false.
    QTest::newRow("interval exactly 100 stays")
        << tableRow(0, "2000", "0", "100") << 0 << 0.f << 2000.f << 100 << false << 0.1f << 5.f << 0.f << 0.f << 0.f << 0.f << 0.f << 20;
    // The dwell is the raised 0.1 s, not 0.02 s, which makes the wave 2 * 5 + 0.1 = 10.1 s long.
    QTest::newRow("parabola dwell and rest follow the raised interval")
        << tableRow(3, "2000", "0", "20") << 3 << 0.f << 2000.f << 100 << true << 0.1f << 10.1f << 800.f << 0.f << 5.f << 320.f << 0.1f << 20;
    // Positions are kept as signed 16-bit numbers: 40000 - 65536 = -25536.
    QTest::newRow("max 40000 is cut to -25536")
        << tableRow(0, "40000", "0") << 0 << 0.f << -25536.f << 2000 << false << 2.f << 5.f << 0.f << 0.f << 0.f << 0.f << 0.f << 20;
    // 65536 has nothing in its low 16 bits, so 0 is left.
    QTest::newRow("min 65536 is cut to 0")
        << tableRow(0, "2000", "65536") << 0 << 0.f << 2000.f << 2000 << false << 2.f << 5.f << 0.f << 0.f << 0.f << 0.f << 0.f << 20;
    QTest::newRow("text positions and count read as 0")
        << tableRow(0, "x", "y", "2000", "5000", "many") << 0 << 0.f << 0.f << 2000 << false << 2.f << 5.f << 0.f << 0.f << 0.f << 0.f << 0.f << 0;
    // The count is read as an integer or not at all; 2.5 does not become 2.
    QTest::newRow("fractional count text reads as 0")
        << tableRow(0, "2000", "0", "2000", "5000", "2.5") << 0 << 0.f << 2000.f << 2000 << false << 2.f << 5.f << 0.f << 0.f << 0.f << 0.f << 0.f << 0;
    // The fraction of a millisecond is kept: 2500.5 ms are 2.5005 s, and the slope 4000 / 2.5005
    // follows from it.
    QTest::newRow("fractional period is read as a float")
        << tableRow(1, "2000", "0", "2000", "2500.5") << 1 << 0.f << 2000.f << 2000 << false << 2.f << 2.5005f << 4000.f / 2.5005f << 0.f << 0.f << 0.f << 0.f << 20;
}

void TestMotionPattern::fromTableRow()
{
    QFETCH(MotionPattern::TableRow, row);
    // Set to false beforehand, so a true below can come only from fromTableRow().
    bool raised = false;
    const MotionPattern p = MotionPattern::fromTableRow(row, &raised);
    QTEST(int(p.pattern), "pattern");
    // For floats QTEST compares with a small relative tolerance, which is why omega may be written
    // in the rows with 6.283185.
    QTEST(p.posA, "posA");
    QTEST(p.posB, "posB");
    QTEST(p.intervalMs, "intervalMs");
    QTEST(raised, "raised");
    QTEST(p.pause, "pause");
    QTEST(p.waveTime, "waveTime");
    QTEST(p.slope, "slope");
    QTEST(p.omega, "omega");
    QTEST(p.rampTime, "rampTime");
    QTEST(p.accel, "accel");
    QTEST(p.hold, "hold");
    QTEST(p.cyclesWanted, "cyclesWanted");
}

void TestMotionPattern::periodSeconds_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<float>("seconds");
    QTest::newRow("5000") << "5000" << 5.f;
    QTest::newRow("fraction") << "2500.5" << 2.5005f;
    QTest::newRow("blanks around") << " 3000 " << 3.f;
    QTest::newRow("zero") << "0" << 0.f;
    // Minus zero compares equal to zero and also passes the check for values not below 0.
    QTest::newRow("minus zero") << "-0" << 0.f;
    // 3e38 still fits into a float, unlike 1e40 further down, and becomes 3e35 on the way from
    // milliseconds to seconds.
    QTest::newRow("largest float") << "3e38" << 3e35f;
    QTest::newRow("text") << "abc" << 0.f;
    QTest::newRow("empty") << "" << 0.f;
    QTest::newRow("inf") << "inf" << 0.f;
    QTest::newRow("-inf") << "-inf" << 0.f;
    QTest::newRow("nan") << "nan" << 0.f;
    QTest::newRow("beyond float: 1e40") << "1e40" << 0.f;
    QTest::newRow("beyond float: -1e40") << "-1e40" << 0.f;
    QTest::newRow("negative") << "-5000" << 0.f;
    // However small, a negative period counts as none.
    QTest::newRow("barely negative") << "-0.001" << 0.f;
}

void TestMotionPattern::periodSeconds()
{
    QFETCH(QString, cell);
    QFETCH(float, seconds);
    const float read = MotionPattern::periodSeconds(cell);
    // Rules out nan, both infinities and negative values for whatever text the cell holds, before
    // the exact value is compared.
    QVERIFY(std::isfinite(read) && read >= 0);
    QCOMPARE(read, seconds);
    // Both uses of the cell read it so.
    QCOMPARE(MotionPattern::fromTableRow(tableRow(1, "2000", "0", "2000", cell)).waveTime, seconds);
    // For pattern 3 the cell gives the ramp time; its waveTime also contains the second ramp and
    // the dwell, so it could not be compared with the cell directly.
    QCOMPARE(MotionPattern::fromTableRow(tableRow(3, "2000", "0", "2000", cell)).rampTime, seconds);
}

void TestMotionPattern::step_data()
{
    QTest::addColumn<MotionPattern::TableRow>("row");
    QTest::addColumn<qint64>("ms");
    // Whether posB has already been sent in this cycle. It matters to the reciprocating pattern;
    // the rows of the others leave it false.
    QTest::addColumn<bool>("highPointSent");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("value");   // after the cut; set-points only
    // True on the step that closes the cycle. The wave patterns send nothing then, while the
    // reciprocating one sends posA in the same step.
    QTest::addColumn<bool>("endsCycle");

    const int status = MotionPattern::Step::Status;
    const int setPoint = MotionPattern::Step::SetPoint;
    const int repeat = MotionPattern::Step::RepeatLast;
    const int nothing = MotionPattern::Step::Nothing;
    const int pos = CKestro_RV::CMD_POS;
    const int servo = CKestro_RV::CMD_SERVO;
    // Fills the code column where there is no motion command; step() does not compare the code for
    // those kinds.
    const int none = CKestro_RV::CMD_STATUS;

    // Triangle: up from A to B in T/2, back to A at T, then the rest.
    QTest::newRow("triangle t 0") << tableRow(1) << qint64(0) << false << setPoint << servo << 0 << false;
    QTest::newRow("triangle t 1 s: 800") << tableRow(1) << qint64(1000) << false << setPoint << servo << 800 << false;
    QTest::newRow("triangle t 2.5 s: 2000") << tableRow(1) << qint64(2500) << false << setPoint << servo << 2000 << false;
    // One second before the end of the wave, so 800 * (5 - 4) = 800, the same height as at 1 s.
    QTest::newRow("triangle t 4 s: 800 on the way down") << tableRow(1) << qint64(4000) << false << setPoint << servo << 800 << false;
    // The end of the wave already belongs to the rest: at exactly T no set-point is given.
    QTest::newRow("triangle t 5 s: rest") << tableRow(1) << qint64(5000) << false << status << none << 0 << false;
    QTest::newRow("triangle t 6.999 s: rest") << tableRow(1) << qint64(6999) << false << status << none << 0 << false;
    // 5 s of wave and 2 s of rest: the cycle ends at 7 s, not one step later.
    QTest::newRow("triangle t 7 s: next cycle, nothing sent") << tableRow(1) << qint64(7000) << false << nothing << none << 0 << true;
    // With no period there is no wave part, so even time 0 falls into the rest.
    QTest::newRow("triangle period 0: only the rest") << tableRow(1, "2000", "0", "2000", "0") << qint64(0) << false << status << none << 0 << false;
    // A period that is no finite number, or is negative, reads as 0.
    for (const char* period : {"inf", "nan", "1e40", "-5000", "-inf"}) {
        QTest::addRow("triangle period %s: only the rest", period)
            << tableRow(1, "2000", "0", "2000", period) << qint64(0) << false << status << none << 0 << false;
        // 1999 is the last millisecond of the 2 s rest, which here is the whole cycle; the row
        // after this one takes the next millisecond.
        QTest::addRow("sine period %s: only the rest", period)
            << tableRow(2, "2000", "0", "2000", period) << qint64(1999) << false << status << none << 0 << false;
        QTest::addRow("sine period %s: the rest ends the cycle", period)
            << tableRow(2, "2000", "0", "2000", period) << qint64(2000) << false << nothing << none << 0 << true;
        // Without a ramp the dwell begins at time 0. The step asks to repeat the last set-point
        // and carries no value of its own.
        QTest::addRow("parabola ramp %s: dwell from the start", period)
            << tableRow(3, "2000", "0", "2000", period) << qint64(0) << false << repeat << servo << 0 << false;
    }

    // Sine: B sin(omega t) + A, truncated.
    QTest::newRow("sine t 0: centre 1000") << tableRow(2) << qint64(0) << false << setPoint << servo << 1000 << false;
    // The sine comes out a hair under its peak, and the sum just below 2000 loses its fraction in
    // the cut.
    QTest::newRow("sine t T/4: 1999, not 2000") << tableRow(2) << qint64(1250) << false << setPoint << servo << 1999 << false;
    QTest::newRow("sine t 3T/4: 0") << tableRow(2) << qint64(3750) << false << setPoint << servo << 0 << false;
    QTest::newRow("sine t T: rest at the centre") << tableRow(2) << qint64(5000) << false << status << none << 0 << false;
    QTest::newRow("sine t T + rest: next cycle") << tableRow(2) << qint64(7000) << false << nothing << none << 0 << true;

    // Parabola: a 5 s, c 2 s; up, dwell, down, rest.
    QTest::newRow("parabola t 1 s: 160") << tableRow(3) << qint64(1000) << false << setPoint << servo << 160 << false;
    // Halfway up, where speeding up turns into slowing down: 320 * 2.5^2 / 2 = 1000.
    QTest::newRow("parabola t 2.5 s: 1000") << tableRow(3) << qint64(2500) << false << setPoint << servo << 1000 << false;
    // Measured back from the top: 2000 - 320 * 0.02^2 / 2 = 1999.936, cut to 1999.
    QTest::newRow("parabola t 4.98 s: 1999") << tableRow(3) << qint64(4980) << false << setPoint << servo << 1999 << false;
    QTest::newRow("parabola t 5 s: dwell") << tableRow(3) << qint64(5000) << false << repeat << servo << 0 << false;
    QTest::newRow("parabola t 6.99 s: dwell") << tableRow(3) << qint64(6990) << false << repeat << servo << 0 << false;
    // The way down starts at 7 s, after ramp and dwell. One second into it, 2000 - 320 * 1^2 / 2 =
    // 1840.
    QTest::newRow("parabola t 8 s: 1840") << tableRow(3) << qint64(8000) << false << setPoint << servo << 1840 << false;
    QTest::newRow("parabola t 9.5 s: 1000") << tableRow(3) << qint64(9500) << false << setPoint << servo << 1000 << false;
    // One second before the end of the wave at 12 s: 320 * 1^2 / 2 = 160.
    QTest::newRow("parabola t 11 s: 160 on the way down") << tableRow(3) << qint64(11000) << false << setPoint << servo << 160 << false;
    QTest::newRow("parabola t 12 s: rest") << tableRow(3) << qint64(12000) << false << status << none << 0 << false;
    QTest::newRow("parabola t 13.99 s: rest") << tableRow(3) << qint64(13990) << false << status << none << 0 << false;
    QTest::newRow("parabola t 14 s: next cycle") << tableRow(3) << qint64(14000) << false << nothing << none << 0 << true;
    QTest::newRow("parabola ramp 0: dwell from the start") << tableRow(3, "2000", "0", "2000", "0") << qint64(0) << false << repeat << servo << 0 << false;

    // Reciprocating: posB within 29 ms of the interval, posA after twice the interval.
    QTest::newRow("reciprocating 1970 ms: status") << tableRow(0) << qint64(1970) << false << status << none << 0 << false;
    // The first millisecond of the window: 2000 - 1971 = 29. Inside the window posB is given again
    // even if it has been sent.
    QTest::newRow("reciprocating 1971 ms: posB") << tableRow(0) << qint64(1971) << false << setPoint << pos << 2000 << false;
    QTest::newRow("reciprocating 2000 ms, posB sent: posB again") << tableRow(0) << qint64(2000) << true << setPoint << pos << 2000 << false;
    QTest::newRow("reciprocating 2029 ms, posB sent: posB again") << tableRow(0) << qint64(2029) << true << setPoint << pos << 2000 << false;
    QTest::newRow("reciprocating 2030 ms, posB sent: status") << tableRow(0) << qint64(2030) << true << status << none << 0 << false;
    // Past the window posB is still owed if no tick has sent it, so a late tick makes up for it.
    QTest::newRow("reciprocating 2030 ms, posB not sent yet: posB") << tableRow(0) << qint64(2030) << false << setPoint << pos << 2000 << false;
    QTest::newRow("reciprocating 3999 ms, posB not sent yet: posB") << tableRow(0) << qint64(3999) << false << setPoint << pos << 2000 << false;
    // Exactly twice the interval is still too early for posA; it takes one millisecond more.
    QTest::newRow("reciprocating 4000 ms: status") << tableRow(0) << qint64(4000) << true << status << none << 0 << false;
    QTest::newRow("reciprocating 4001 ms: posA, next cycle") << tableRow(0) << qint64(4001) << true << setPoint << pos << 0 << true;
    // Once twice the interval is over, going back to posA comes before making up for a missed
    // posB.
    QTest::newRow("reciprocating overrun, posB never sent: posA, next cycle") << tableRow(0) << qint64(60000) << false << setPoint << pos << 0 << true;
    // The times follow the raised interval, so 100 ms lies in the middle of the window.
    QTest::newRow("reciprocating interval 50 reads 100: posB at 100 ms")
        << tableRow(0, "2000", "0", "50") << qint64(100) << false << setPoint << pos << 2000 << false;
    QTest::newRow("reciprocating interval 50 reads 100: posA after 200 ms")
        << tableRow(0, "2000", "0", "50") << qint64(201) << true << setPoint << pos << 0 << true;
    QTest::newRow("reciprocating max 40000: posB -25536")
        << tableRow(0, "40000", "0") << qint64(2000) << false << setPoint << pos << -25536 << false;
}

void TestMotionPattern::step()
{
    QFETCH(MotionPattern::TableRow, row);
    QFETCH(qint64, ms);
    QFETCH(bool, highPointSent);
    QFETCH(int, kind);
    QFETCH(int, value);

    const MotionPattern p = MotionPattern::fromTableRow(row);
    const MotionPattern::Step s = p.step(ms, highPointSent);
    QCOMPARE(int(s.kind), kind);
    // Status and Nothing steps have no motion code to check.
    if (s.kind == MotionPattern::Step::SetPoint || s.kind == MotionPattern::Step::RepeatLast)
        QTEST(s.code, "code");
    if (s.kind == MotionPattern::Step::SetPoint) {
        int cut = 0;
        // The value is compared after the cut because that integer is what gets sent; 1999.936 and
        // 1999 count as the same here.
        QVERIFY(MotionPattern::cutSetPoint(s.value, &cut));
        QCOMPARE(cut, value);
    }
    QTEST(s.endsCycle, "endsCycle");
}

void TestMotionPattern::cutSetPoint_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("cut");

    QTest::newRow("whole") << 800.0 << 800;
    QTest::newRow("truncated, not rounded") << 1999.999 << 1999;
    QTest::newRow("toward zero below zero") << -0.9 << 0;
    QTest::newRow("negative") << -300.5 << -300;
    // The fraction goes first, then 40000 - 65536 = -25536.
    QTest::newRow("above 32767: low 16 bits, signed") << 40000.7 << -25536;
    QTest::newRow("65541: 5") << 65541.0 << 5;
    // 2^31 - 1 is 0x7FFFFFFF; its low 16 bits are 0xFFFF, which read as a signed number are -1.
    QTest::newRow("beyond 32 bits: clamped to 2^31-1, then cut") << 1e12 << -1;
    // -2^31 is 0x80000000, whose low 16 bits are all zero.
    QTest::newRow("below 32 bits: clamped to -2^31, then cut") << -1e12 << 0;
    // Huge but finite, so it is accepted and clamped like any other large value; only infinities
    // and nan are refused.
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << -1;
}

void TestMotionPattern::cutSetPoint()
{
    QFETCH(double, value);
    // A value that no row expects, so a cut that returned true without writing its result would be
    // noticed.
    int cut = 12345;
    QVERIFY(MotionPattern::cutSetPoint(value, &cut));
    QTEST(cut, "cut");
}

void TestMotionPattern::nonFiniteSetPoints_data()
{
    QTest::addColumn<MotionPattern::TableRow>("row");
    QTest::addColumn<qint64>("ms");

    // A ramp time too short to square in single precision makes the acceleration
    // infinite; the parabola's first point is then 0 x infinity.
    QTest::newRow("parabola with a vanishing ramp time") << tableRow(3, "2000", "0", "2000", "1e-20") << qint64(0);
    // 1e-40 ms is tiny but still above zero as a float, so it is not read as 0. The slope 4000 /
    // 1e-43 overflows to infinity, and at time 0 it is multiplied by 0.
    QTest::newRow("triangle with a vanishing period") << tableRow(1, "2000", "0", "2000", "1e-40") << qint64(0);
}

void TestMotionPattern::nonFiniteSetPoints()
{
    QFETCH(MotionPattern::TableRow, row);
    QFETCH(qint64, ms);
    const MotionPattern p = MotionPattern::fromTableRow(row);
    const MotionPattern::Step s = p.step(ms, false);
    // step() itself does not sort such values out; it hands them on as a set-point, and the
    // refusal is left to cutSetPoint().
    QCOMPARE(int(s.kind), int(MotionPattern::Step::SetPoint));
    QVERIFY(!std::isfinite(s.value));
    int cut = 12345;
    QVERIFY(!MotionPattern::cutSetPoint(s.value, &cut));
    QVERIFY(!MotionPattern::cutSetPoint(std::numeric_limits<double>::infinity(), &cut));
    QVERIFY(!MotionPattern::cutSetPoint(-std::numeric_limits<double>::infinity(), &cut));
    // A refused value leaves the caller's variable untouched, after three refusals in a row.
    QCOMPARE(cut, 12345);
}

// Plain calculation, so no application object is created.
QTEST_APPLESS_MAIN(TestMotionPattern)
#include "tst_motion_pattern.moc"
