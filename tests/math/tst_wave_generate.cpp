// Wave generator: start phases and first set-points of every wave form, the period
// count, stopping, refused set-ups and late calls.

#include <QElapsedTimer>
#include <QtTest>

#include <cmath>
#include <limits>

#include "wave_generate.h"

// Drives wave_generate in real time and compares its public fields and set-points with worked
// values. The usual path is ini_para, which sets the wave form and leaves it idle, then
// enble_move, which limits the start position and picks the phase, then repeated get_wave_pos
// calls, which advance the wave, count periods and stop it. Each test builds its own generator, so
// no state passes between them. Sleeps can last longer than asked, so tests that wait check ranges
// or lower bounds and not exact times.
Q_DECLARE_METATYPE(WAVE_TYPE)

namespace {

// The tolerance is absolute, while QCOMPARE on doubles is relative and becomes exact when the
// expected value is 0. A NaN on either side makes the comparison false, so the check fails.
bool closeTo(double a, double b, double eps = 1e-9)
{
    return std::fabs(a - b) <= eps;
}

// Polls until the wave stops or the time runs out; checks every set-point on the way.
bool runUntilStopped(wave_generate& wave, int limitMs, double low, double high)
{
    // The limit uses a monotonic clock, so a change of the system time cannot cut the wait short
    // or prolong it.
    QElapsedTimer clock;
    clock.start();
    while (wave.moving && clock.elapsed() < limitMs) {
        // This call is what advances the wave and finally clears moving, so the loop could not end
        // early without it. The last value, the rest position, is range-checked too.
        const double p = wave.get_wave_pos();
        if (p < low - 1e-9 || p > high + 1e-9)
            return false;
        QTest::qSleep(3);
    }
    // False here means that the time ran out with the wave still running; a set-point outside the
    // range has already returned false above.
    return !wave.moving;
}

} // namespace

class TestWaveGenerate : public QObject
{
    Q_OBJECT
private slots:
    void initialValues();
    void firstValues_data();
    void firstValues();
    void startsRising_data();
    void startsRising();
    void arcSineArgumentIsClamped_data();
    void arcSineArgumentIsClamped();
    void iniParaRefusesBadValues_data();
    void iniParaRefusesBadValues();
    void enbleMoveRefusesNonFinitePositions_data();
    void enbleMoveRefusesNonFinitePositions();
    void zeroAmplitudeStaysAtCentre_data();
    void zeroAmplitudeStaysAtCentre();
    void iniParaDerivesTimings();
    void iniParaStopsRunningWave();
    void idleReturnsRestPosition();
    void setCyclesEndAtRestPosition();
    void cyclesBelowOneStopAtOnce_data();
    void cyclesBelowOneStopAtOnce();
    void disableMoveStops();
    void restartWhileRunningKeepsTiming();
    void lateCallCountsEveryPeriod_data();
    void lateCallCountsEveryPeriod();
    void lateCallEndsSetCycles();
    void dateTimesAreKeptForInformation();
};

void TestWaveGenerate::initialValues()
{
    wave_generate wave;
    QCOMPARE(wave.moving, false);
    QCOMPARE(wave.wasMoving, false);
    QCOMPARE(wave.waveType, WAVE_SINE);
    QCOMPARE(wave.position, 500.0);
    QCOMPARE(wave.setCycles, -1);
    QCOMPARE(wave.doneCycles, 0);
    QCOMPARE(wave.amplitude, 500.0);
    QCOMPARE(wave.frequency, 0.5);
    QCOMPARE(wave.wavePeriod, 2.0);
    QCOMPARE(wave.halfPeriod, 1.0);
    // The slope is the full travel over half a period: 2 * 500 / 1 s = 1000 units per second.
    QCOMPARE(wave.slope, 1000.0);
    QCOMPARE(wave.centre, 500.0);
    QCOMPARE(wave.restPosition, 500.0);
    QCOMPARE(wave.phaseTime, 0.0);
    QCOMPARE(wave.overrunTime, 0.0);
    QVERIFY(!wave.now.isValid());
    QVERIFY(!wave.cycleStartTime.isValid());
    QCOMPARE(wave.isFinishedSetCycle(), false);
}

void TestWaveGenerate::firstValues_data()
{
    // A column of this type works because WAVE_TYPE is declared as a metatype near the top; QFETCH
    // reads it back from the row by type.
    QTest::addColumn<WAVE_TYPE>("type");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("rest");
    QTest::addColumn<double>("phase");
    QTest::addColumn<double>("first");
    // Centre 500, amplitude 500, 0.5 Hz. The first call sees the phase truncated to ms.
    QTest::newRow("sine 500") << WAVE_SINE << 500.0 << 500.0 << 0.0 << 500.0;
    // The sine phases lie about 8.5e-9 s off the exact 0.5 and 1.5 s. That is far more than the
    // 1e-12 tolerance in firstValues, so a change in how the phase is calculated fails these rows.
    QTest::newRow("sine 1000") << WAVE_SINE << 1000.0 << 1000.0 << 0.5000000085290806 << 999.9999999999998;
    QTest::newRow("sine 0") << WAVE_SINE << 0.0 << 0.0 << 1.4999999914709194 << 0.0024675252561223715;
    // The arc sine of -0.5 is a negative phase of about -0.1667 s, so one period of 2 s is added
    // to give 1.8333 s. Cut to 1.833 s on the rising side, the first set-point falls just short of
    // 250.
    QTest::newRow("sine 250") << WAVE_SINE << 250.0 << 250.0 << 1.8333333304903063 << 249.54664481050898;
    QTest::newRow("sine 750") << WAVE_SINE << 750.0 << 750.0 << 0.16666666950969355 << 749.0925488130558;
    // Positions beyond centre plus or minus amplitude are limited to 0 to 1000 first, so this row
    // matches the one for 1000.
    QTest::newRow("sine 2000") << WAVE_SINE << 2000.0 << 1000.0 << 0.5000000085290806 << 999.9999999999998;
    QTest::newRow("sine -100") << WAVE_SINE << -100.0 << 0.0 << 1.4999999914709194 << 0.0024675252561223715;
    QTest::newRow("triangle 500") << WAVE_TRIANGLE << 500.0 << 500.0 << 0.5 << 500.0;
    QTest::newRow("triangle 1000") << WAVE_TRIANGLE << 1000.0 << 1000.0 << 1.0 << 1000.0;
    QTest::newRow("triangle 0") << WAVE_TRIANGLE << 0.0 << 0.0 << 0.0 << 0.0;
    // The triangle starts its period at the bottom, so the phase is the height above it over the
    // slope: 250 / 1000 = 0.25 s.
    QTest::newRow("triangle 250") << WAVE_TRIANGLE << 250.0 << 250.0 << 0.25 << 250.0;
    QTest::newRow("triangle 750") << WAVE_TRIANGLE << 750.0 << 750.0 << 0.75 << 750.0;
    QTest::newRow("triangle 2000") << WAVE_TRIANGLE << 2000.0 << 1000.0 << 1.0 << 1000.0;
    QTest::newRow("triangle -100") << WAVE_TRIANGLE << -100.0 << 0.0 << 0.0 << 0.0;
    // The square wave is low in the first half of the period and high in the second. A start at or
    // above the centre takes the phase of the high half, here 1 s, so the first set-point jumps to
    // 1000 while the rest position stays 500.
    QTest::newRow("square 500") << WAVE_SQUARE << 500.0 << 500.0 << 1.0 << 1000.0;
    QTest::newRow("square 1000") << WAVE_SQUARE << 1000.0 << 1000.0 << 1.0 << 1000.0;
    QTest::newRow("square 0") << WAVE_SQUARE << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("square 250") << WAVE_SQUARE << 250.0 << 250.0 << 0.0 << 0.0;
    QTest::newRow("square 750") << WAVE_SQUARE << 750.0 << 750.0 << 1.0 << 1000.0;
    QTest::newRow("square 2000") << WAVE_SQUARE << 2000.0 << 1000.0 << 1.0 << 1000.0;
    QTest::newRow("square -100") << WAVE_SQUARE << -100.0 << 0.0 << 0.0 << 0.0;
    // The trapezoid rows start at phase 0 at the bottom whatever the start position, so only the
    // rest position follows it.
    QTest::newRow("trapezoid 500") << WAVE_TRAPEZOID << 500.0 << 500.0 << 0.0 << 0.0;
    QTest::newRow("trapezoid 1000") << WAVE_TRAPEZOID << 1000.0 << 1000.0 << 0.0 << 0.0;
    QTest::newRow("trapezoid 0") << WAVE_TRAPEZOID << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("trapezoid 250") << WAVE_TRAPEZOID << 250.0 << 250.0 << 0.0 << 0.0;
    QTest::newRow("trapezoid 2000") << WAVE_TRAPEZOID << 2000.0 << 1000.0 << 0.0 << 0.0;
}

void TestWaveGenerate::firstValues()
{
    QFETCH(WAVE_TYPE, type);
    QFETCH(double, start);
    QFETCH(double, rest);
    QFETCH(double, phase);
    QFETCH(double, first);
    wave_generate wave;
    QVERIFY(wave.ini_para(type, 500, 500, 0.5, 500, -1));
    wave.enble_move(start);
    QCOMPARE(wave.moving, true);
    QCOMPARE(wave.restPosition, rest);
    // The phase is read before the first get_wave_pos, while it still holds what enble_move chose.
    QVERIFY2(closeTo(wave.phaseTime, phase, 1e-12), qPrintable(QString::number(wave.phaseTime, 'g', 17)));
    const double p = wave.get_wave_pos();
    QVERIFY2(closeTo(p, first), qPrintable(QString::number(p, 'g', 17)));
    QCOMPARE(wave.position, p);
    QCOMPARE(wave.wasMoving, true);
}

void TestWaveGenerate::startsRising_data()
{
    QTest::addColumn<WAVE_TYPE>("type");
    QTest::addColumn<double>("start");
    QTest::newRow("sine 500") << WAVE_SINE << 500.0;
    QTest::newRow("sine 250") << WAVE_SINE << 250.0;
    // The phase is just under 15 s and is cut to 14.999 s, so the first reading comes 1 ms before
    // the trough. After 50 ms the wave is well past it and rising.
    QTest::newRow("sine 0") << WAVE_SINE << 0.0;
    QTest::newRow("triangle 250") << WAVE_TRIANGLE << 250.0;
    QTest::newRow("triangle 0") << WAVE_TRIANGLE << 0.0;
}

void TestWaveGenerate::startsRising()
{
    QFETCH(WAVE_TYPE, type);
    QFETCH(double, start);
    wave_generate wave;
    // A slow wave keeps both readings on the same rising flank: the triangle moves 100 units per
    // second, so about 5 units in 50 ms.
    QVERIFY(wave.ini_para(type, 500, 500, 0.05, 500, -1)); // 20 s period
    wave.enble_move(start);
    const double first = wave.get_wave_pos();
    QTest::qSleep(50);
    const double second = wave.get_wave_pos();
    QVERIFY2(second > first, qPrintable(QStringLiteral("%1 then %2").arg(first).arg(second)));
}

void TestWaveGenerate::arcSineArgumentIsClamped_data()
{
    QTest::addColumn<double>("centre");
    QTest::addColumn<double>("amplitude");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("phase");
    QTest::addColumn<double>("first");
    // (c + A - c) / A comes out as 1.0000000000000002 here, and -1.0000000000000002 at
    // the bottom of the second row.
    QTest::newRow("top") << 0.1 << 0.2 << 1000.0 << 0.5000000085290806 << 0.29999999999999993;
    QTest::newRow("bottom") << 1.1 << 0.3 << -1e9 << 1.4999999914709194 << 0.8000014805151539;
}

void TestWaveGenerate::arcSineArgumentIsClamped()
{
    QFETCH(double, centre);
    QFETCH(double, amplitude);
    QFETCH(double, start);
    QFETCH(double, phase);
    QFETCH(double, first);
    wave_generate wave;
    QVERIFY(wave.ini_para(WAVE_SINE, amplitude, centre, 0.5, centre, -1));
    wave.enble_move(start);
    QVERIFY(std::isfinite(wave.phaseTime));
    QVERIFY(closeTo(wave.phaseTime, phase, 1e-12));
    const double p = wave.get_wave_pos();
    QVERIFY(std::isfinite(p));
    QVERIFY2(closeTo(p, first, 1e-12), qPrintable(QString::number(p, 'g', 17)));
}

void TestWaveGenerate::iniParaRefusesBadValues_data()
{
    QTest::addColumn<double>("amplitude");
    QTest::addColumn<double>("frequency");
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("frequency 0") << 100.0 << 0.0;
    QTest::newRow("negative frequency") << 100.0 << -1.0;
    QTest::newRow("frequency NaN") << 100.0 << nan;
    QTest::newRow("frequency infinite") << 100.0 << inf;
    QTest::newRow("negative amplitude") << -1.0 << 1.0;
    QTest::newRow("amplitude NaN") << nan << 1.0;
    QTest::newRow("amplitude infinite") << inf << 1.0;
}

void TestWaveGenerate::iniParaRefusesBadValues()
{
    QFETCH(double, amplitude);
    QFETCH(double, frequency);
    wave_generate wave;
    QVERIFY(wave.ini_para(WAVE_TRIANGLE, 200, 300, 2, 300, 5));
    wave.enble_move(300);
    wave.get_wave_pos();
    // Taken after the first get_wave_pos, because that call sets the start of the period.
    const QDateTime start = wave.cycleStartTime;

    // Every other argument differs from the running set-up, so a field written before the values
    // are checked would show up below.
    QCOMPARE(wave.ini_para(WAVE_SQUARE, amplitude, 10, frequency, 10, 1), false);
    QCOMPARE(wave.waveType, WAVE_TRIANGLE);
    QCOMPARE(wave.amplitude, 200.0);
    QCOMPARE(wave.frequency, 2.0);
    QCOMPARE(wave.wavePeriod, 0.5);
    QCOMPARE(wave.halfPeriod, 0.25);
    QCOMPARE(wave.slope, 1600.0);
    QCOMPARE(wave.centre, 300.0);
    QCOMPARE(wave.restPosition, 300.0);
    QCOMPARE(wave.setCycles, 5);
    QCOMPARE(wave.moving, true);
    QCOMPARE(wave.cycleStartTime, start);
}

void TestWaveGenerate::enbleMoveRefusesNonFinitePositions_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<bool>("running");
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each bad value is tried on an idle and on a running generator, since enble_move keeps
    // different state in the two cases.
    for (const bool running : {false, true}) {
        const char* state = running ? "running" : "idle";
        QTest::addRow("NaN, %s", state) << nan << running;
        QTest::addRow("infinite, %s", state) << inf << running;
        QTest::addRow("minus infinite, %s", state) << -inf << running;
    }
}

void TestWaveGenerate::enbleMoveRefusesNonFinitePositions()
{
    // Refused without a change: no NaN rest position, and so no NaN set-point later.
    QFETCH(double, position);
    QFETCH(bool, running);
    wave_generate wave;
    QVERIFY(wave.ini_para(WAVE_SINE, 200, 300, 2, 250, 3));
    if (running) {
        wave.enble_move(400);
        QVERIFY(std::isfinite(wave.get_wave_pos()));
        // The period is 0.5 s, so at least one is complete by the next call. doneCycles is then
        // above 0, and a reset by the refused call would be noticed.
        QTest::qSleep(600); // one period and a bit
        wave.get_wave_pos();
    }
    const double phase = wave.phaseTime;
    const int done = wave.doneCycles;
    wave.enble_move(position);
    QCOMPARE(wave.moving, running);
    // 400 comes from the accepted enble_move, 250 from ini_para; the refused position replaces
    // neither.
    QCOMPARE(wave.restPosition, running ? 400.0 : 250.0);
    QCOMPARE(wave.phaseTime, phase);
    QCOMPARE(wave.doneCycles, done);
    QVERIFY(std::isfinite(wave.get_wave_pos()));
    wave.disable_move();
    QCOMPARE(wave.get_wave_pos(), running ? 400.0 : 250.0);
}

void TestWaveGenerate::zeroAmplitudeStaysAtCentre_data()
{
    QTest::addColumn<WAVE_TYPE>("type");
    QTest::newRow("sine") << WAVE_SINE;
    QTest::newRow("triangle") << WAVE_TRIANGLE;
    QTest::newRow("square") << WAVE_SQUARE;
    QTest::newRow("trapezoid") << WAVE_TRAPEZOID;
}

void TestWaveGenerate::zeroAmplitudeStaysAtCentre()
{
    QFETCH(WAVE_TYPE, type);
    wave_generate wave;
    QVERIFY(wave.ini_para(type, 0, 300, 1, 300, -1));
    // With amplitude 0 the allowed range shrinks to the centre, so 1000 is limited to 300. The
    // slope is 0 as well, so a phase worked out by dividing by either one would not be finite.
    wave.enble_move(1000);
    QCOMPARE(wave.restPosition, 300.0);
    // The square wave is left out because a start at the centre counts as the high half, which
    // gives it a phase of half a period.
    if (type != WAVE_SQUARE)
        QCOMPARE(wave.phaseTime, 0.0);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(wave.get_wave_pos(), 300.0);
        QTest::qSleep(5);
    }
}

void TestWaveGenerate::iniParaDerivesTimings()
{
    wave_generate wave;
    QVERIFY(wave.ini_para(WAVE_TRAPEZOID, 250, 400, 4, 123, 7));
    QCOMPARE(wave.waveType, WAVE_TRAPEZOID);
    QCOMPARE(wave.amplitude, 250.0);
    QCOMPARE(wave.centre, 400.0);
    QCOMPARE(wave.frequency, 4.0);
    QCOMPARE(wave.wavePeriod, 0.25);
    QCOMPARE(wave.halfPeriod, 0.125);
    // 2 * 250 / 0.125 = 4000.
    QCOMPARE(wave.slope, 4000.0);
    // 123 lies below the wave's range of 150 to 650 and is still kept: ini_para does not limit the
    // rest position, while enble_move does.
    QCOMPARE(wave.restPosition, 123.0);
    QCOMPARE(wave.setCycles, 7);
    QVERIFY(wave.cycleStartTime.isValid());
    QCOMPARE(wave.get_wave_pos(), 123.0); // idle: the rest position
}

void TestWaveGenerate::iniParaStopsRunningWave()
{
    wave_generate wave;
    QVERIFY(wave.ini_para(WAVE_SINE, 500, 500, 0.5, 500, -1));
    wave.enble_move(500);
    wave.get_wave_pos();
    // A valid set-up made during a run replaces the parameters and also stops the wave, so
    // enble_move has to be called again before it moves.
    QVERIFY(wave.ini_para(WAVE_SINE, 100, 200, 1, 150, -1));
    QCOMPARE(wave.moving, false);
    QCOMPARE(wave.doneCycles, 0);
    QCOMPARE(wave.get_wave_pos(), 150.0);
    QCOMPARE(wave.wasMoving, false);
}

void TestWaveGenerate::idleReturnsRestPosition()
{
    wave_generate wave;
    QCOMPARE(wave.get_wave_pos(), 500.0);
    QCOMPARE(wave.position, 500.0);
    QCOMPARE(wave.moving, false);
    QCOMPARE(wave.wasMoving, false);
}

void TestWaveGenerate::setCyclesEndAtRestPosition()
{
    wave_generate wave;
    QVERIFY(wave.ini_para(WAVE_TRIANGLE, 100, 200, 10, 200, 3));
    // With the start at the bottom the phase is 0, so the three periods of 100 ms end about 300 ms
    // after the first call.
    wave.enble_move(20); // limited to 100
    QCOMPARE(wave.restPosition, 100.0);
    QCOMPARE(wave.isFinishedSetCycle(), false);
    QVERIFY(runUntilStopped(wave, 5000, 100, 300));
    // A late poll can count more than one period at once, so the count may pass 3.
    QVERIFY(wave.doneCycles >= 3);
    QCOMPARE(wave.position, 100.0);
    QCOMPARE(wave.wasMoving, false);
    QCOMPARE(wave.isFinishedSetCycle(), true);
    QCOMPARE(wave.get_wave_pos(), 100.0);
    wave.disable_move();
    // disable_move also clears the finished state, so callers must read isFinishedSetCycle before
    // they call it.
    QCOMPARE(wave.isFinishedSetCycle(), false);
}

void TestWaveGenerate::cyclesBelowOneStopAtOnce_data()
{
    QTest::addColumn<int>("cycles");
    QTest::newRow("0") << 0;
    // -1 runs without end, but other values below 1 do not: the first get_wave_pos returns the
    // rest position and stops.
    QTest::newRow("-2") << -2;
}

void TestWaveGenerate::cyclesBelowOneStopAtOnce()
{
    QFETCH(int, cycles);
    wave_generate wave;
    QVERIFY(wave.ini_para(WAVE_SINE, 500, 500, 0.5, 500, cycles));
    wave.enble_move(700);
    QCOMPARE(wave.get_wave_pos(), 700.0);
    QCOMPARE(wave.moving, false);
    // No period was completed, so this stop does not count as finishing the set cycles.
    QCOMPARE(wave.isFinishedSetCycle(), false);
}

void TestWaveGenerate::disableMoveStops()
{
    wave_generate wave;
    QVERIFY(wave.ini_para(WAVE_SINE, 500, 500, 0.5, 500, -1));
    wave.enble_move(2000);
    QCOMPARE(wave.restPosition, 1000.0);
    wave.get_wave_pos();
    QTest::qSleep(30);
    // The wave started at its crest and can only fall at first; after 30 ms it is about 2 units
    // lower.
    QVERIFY(wave.get_wave_pos() < 1000.0);
    wave.disable_move();
    QCOMPARE(wave.moving, false);
    QCOMPARE(wave.doneCycles, 0);
    // Stopping takes two steps: disable_move clears moving at once, but wasMoving stays set until
    // the next get_wave_pos returns the rest position.
    QCOMPARE(wave.wasMoving, true);
    QCOMPARE(wave.get_wave_pos(), 1000.0); // stopping
    QCOMPARE(wave.wasMoving, false);
    QCOMPARE(wave.get_wave_pos(), 1000.0); // idle
    QCOMPARE(wave.isFinishedSetCycle(), false);
}

void TestWaveGenerate::restartWhileRunningKeepsTiming()
{
    wave_generate wave;
    QVERIFY(wave.ini_para(WAVE_TRIANGLE, 500, 500, 0.05, 500, -1)); // 100 units/s
    wave.enble_move(0);
    QCOMPARE(wave.get_wave_pos(), 0.0);
    QTest::qSleep(100);
    // On a running wave enble_move changes only the rest position and leaves the phase alone.
    // After about 100 ms the triangle is near 10, while a new phase would give 1000.
    wave.enble_move(1000); // would start at the top if the period were fixed anew
    const double p = wave.get_wave_pos();
    // At 100 units per second the upper limit tolerates a delay of almost 9 s on a busy machine.
    QVERIFY2(p > 5 && p < 900, qPrintable(QString::number(p)));
    QCOMPARE(wave.doneCycles, 0);
    QCOMPARE(wave.restPosition, 1000.0);
}

void TestWaveGenerate::lateCallCountsEveryPeriod_data()
{
    QTest::addColumn<WAVE_TYPE>("type");
    QTest::newRow("sine") << WAVE_SINE;
    QTest::newRow("triangle") << WAVE_TRIANGLE;
    QTest::newRow("square") << WAVE_SQUARE;
    QTest::newRow("trapezoid") << WAVE_TRAPEZOID;
}

void TestWaveGenerate::lateCallCountsEveryPeriod()
{
    QFETCH(WAVE_TYPE, type);
    wave_generate wave;
    QVERIFY(wave.ini_para(type, 500, 500, 20, 500, -1)); // 50 ms period
    wave.enble_move(0);
    QElapsedTimer clock;
    // Started before the first get_wave_pos, which begins the timing, so elapsed is not shorter
    // than the time the wave has seen.
    clock.start();
    wave.get_wave_pos();
    QTest::qSleep(280);
    const double p = wave.get_wave_pos();
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(p >= 0.0 && p <= 1000.0, qPrintable(QString::number(p)));
    // 280 ms hold five full periods of 50 ms, and one call must count them all; counting one
    // period per call would give 1.
    QVERIFY2(wave.doneCycles >= 5, qPrintable(QString::number(wave.doneCycles)));
    // The extra 1 covers the start phase: a sine starting at 0 is already about 37 ms into its
    // period, so 280 ms complete six periods.
    QVERIFY(wave.doneCycles <= elapsed / 50 + 1);
    QVERIFY(wave.phaseTime > 0.0 && wave.phaseTime <= wave.wavePeriod);
    // The time left over after the last full period becomes the new phase, so a late call does not
    // shift the wave.
    QCOMPARE(wave.phaseTime, wave.overrunTime);
}

void TestWaveGenerate::lateCallEndsSetCycles()
{
    wave_generate wave;
    QVERIFY(wave.ini_para(WAVE_SINE, 500, 500, 20, 500, 3));
    wave.enble_move(800);
    wave.get_wave_pos();
    // Three periods take 150 ms, so the single call after this sleep has to count them, stop the
    // wave and return the rest position.
    QTest::qSleep(200);
    QCOMPARE(wave.get_wave_pos(), 800.0);
    QVERIFY(wave.doneCycles >= 3);
    QCOMPARE(wave.isFinishedSetCycle(), true);
}

void TestWaveGenerate::dateTimesAreKeptForInformation()
{
    wave_generate wave;
    QVERIFY(wave.ini_para(WAVE_SINE, 500, 500, 0.5, 500, -1));
    // The crest lies a quarter of the 2 s period in, so the phase is 0.5 s and the first call must
    // place cycleStartTime 500 ms before now.
    wave.enble_move(1000);
    const QDateTime before = QDateTime::currentDateTime();
    wave.get_wave_pos();
    QVERIFY(wave.now.isValid());
    QVERIFY(wave.now >= before);
    // The period began half a period before the first call.
    QCOMPARE(wave.cycleStartTime.msecsTo(wave.now), qint64(500));
}

// Supplies main with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestWaveGenerate)
#include "tst_wave_generate.moc"
