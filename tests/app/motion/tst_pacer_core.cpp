// The pacer's tick logic alone: a clock moved by hand, a stand-in for the drive's
// answer to isAllowedToOperate and for the owner's patternRunning, and the commands
// each tick hands to the pacer's signal.

#include <QtTest>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include "CKestro_RV.h"
#include "MotionPattern.h"
#include "MotionTableRow.h"
#include "PacerCore.h"

namespace {

class ManualClock : public PacerClock
{
public:
    // The time that moves the patterns. The wall time below ends up in cycleStart as information.
    qint64 steadyMs() const override { return steady; }
    QDateTime localNow() const override { return wall; }
    // Both times move together, so they drift apart only where a test changes the wall time
    // itself.
    void advance(qint64 ms)
    {
        steady += ms;
        wall = wall.addMSecs(ms);
    }

    // Starts away from zero, so that times have to be taken relative to the start of the run.
    qint64 steady = 7000000;
    // Shortly before the change from summer to winter time.
    QDateTime wall{QDate(2024, 10, 27), QTime(2, 59, 0)};
};

struct Sent
{
    qint64 at;   // ms since the rig's origin
    int cmd;
    int val;
};

// The pacer's logic with its owner stood in for, ticked by hand.
class PacerRig
{
public:
    // Has to stay ahead of core and origin: members are initialised in the order of declaration,
    // and those two use the clock.
    ManualClock clock;
    PacerCore core{&clock};
    // Set to 1 by start(); the core sets it back to 0 through the owner's pointer when the last
    // cycle ends.
    std::atomic<quint16> running{0};
    bool allowed = true;
    int period = 10;
    QVector<Sent> sent;
    qint64 origin = clock.steady;

    // The slot is empty, as it is after the program's first tick.
    PacerRig() { core.emptyOneShot(); }

    PacerCore::Owner owner()
    {
        // The permission is looked up at each question, so a test can change it between ticks. The
        // flag goes in by address because the core also writes to it.
        return {[this] { return allowed; }, &running};
    }

    qint64 now() const { return clock.steady - origin; }

    PacerCore::Commands tick()
    {
        // A new Owner is handed over with each tick, along with the timer period the core is to
        // reckon with.
        const PacerCore::Commands c = core.tick(owner(), period);
        for (const PacerCore::Command& cmd : c)
            sent.append({now(), cmd.cmd, cmd.val});
        return c;
    }

    // Ticks every period for `ms`, the clock moving on after each tick.
    void run(qint64 ms)
    {
        // The first tick falls on the present moment and none on the end: run(100) at 10 ms ticks
        // at 0, 10 and so on up to 90, ten times in all.
        for (qint64 done = 0; done < ms; done += period) {
            tick();
            clock.advance(period);
        }
    }

    void start(const MotionPattern& p)
    {
        // Loads the settings but leaves the one-shot slot as it is, so a command put there before
        // the start keeps waiting.
        core.startPattern(p);
        running = 1;
        // Taken without moving the clock after startPattern(), so the recorded times equal the
        // time within the first cycle.
        origin = clock.steady;
        sent.clear();
    }
    void start(const MotionPattern::TableRow& r) { start(MotionPattern::fromTableRow(r)); }

    // Positions and servo points in the order sent. A position given as a one-shot would be among
    // them; output commands are not.
    QVector<Sent> setPoints() const
    {
        QVector<Sent> out;
        for (const Sent& s : sent)
            if (s.cmd == CKestro_RV::CMD_POS || s.cmd == CKestro_RV::CMD_SERVO)
                out.append(s);
        return out;
    }
    int countOf(int cmd) const
    {
        int n = 0;
        for (const Sent& s : sent)
            n += s.cmd == cmd;
        return n;
    }
};

using TimedValues = QList<QPair<int, int>>;   // (ms since the start, set-point)

} // namespace

// Lets a whole MotionPattern be a column of test data. It has to stand outside the unnamed
// namespace, as it specialises a Qt template.
Q_DECLARE_METATYPE(MotionPattern)

class TestPacerCore : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void slowPoll_data();
    void slowPoll();
    void oneShotWaitsForTheDriveAndTheLastWins();
    void twoQuestionsPerTick_data();
    void twoQuestionsPerTick();
    void noPatternSendsStatus();
    void setPointsOfARun_data();
    void setPointsOfARun();
    void triangleRunsTwentyCyclesAndStays();
    void parabolaDwellsAndRests();
    void wantedCounts_data();
    void wantedCounts();
    void countRunsPastInt16();
    void cycleOverrunWhileNotAllowedEndsAtOnce();
    void reciprocatingReachesPosBEveryCycle_data();
    void reciprocatingReachesPosBEveryCycle();
    void secondStartRestartsWithNewSettings();

    // Decisions
    void oneShotPairHandedOverWhole();
    void wallClockChangesDoNotMoveThePattern_data();
    void wallClockChangesDoNotMoveThePattern();
    void dwellRepeatsThePatternsOwnSetPoint();
    void nonFiniteSetPointsAreNeverSent_data();
    void nonFiniteSetPointsAreNeverSent();
    void noOwnerOnlyPolls();
    void emptiedSlotSendsNothingWaiting();
};

void TestPacerCore::init()
{
    // This static outlives the core objects; a rest left by one test would make the next one's
    // first slow poll come early.
    PacerCore::s_reCall_ms = 0;
}

void TestPacerCore::slowPoll_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("every");

    // The rate is not a fixed time: it comes to 120 ms at a period of 10, 80 ms at 20 and 200 ms
    // at 100.
    QTest::newRow("10 ms: every 12th tick") << 10 << 12;
    QTest::newRow("20 ms: every 4th tick") << 20 << 4;
    QTest::newRow("40 ms: every 2nd tick") << 40 << 2;
    QTest::newRow("50 ms: every 2nd tick") << 50 << 2;
    QTest::newRow("100 ms: every 2nd tick") << 100 << 2;
}

void TestPacerCore::slowPoll()
{
    QFETCH(int, period);
    QFETCH(int, every);

    PacerRig rig;
    rig.allowed = false;
    rig.period = period;
    // Put in before the pattern starts. Both then wait, and neither may show up among the slow
    // polls.
    rig.core.putOneShot(CKestro_RV::CMD_POS, 1000);
    rig.start(tableRow(1));
    QList<int> sendingTicks;
    // 48 divides by 12, 4 and 2, so each row ends on a polling tick, after 4, 12 or 24 polls.
    for (int n = 1; n <= 48; ++n) {
        const PacerCore::Commands c = rig.tick();
        rig.clock.advance(period);
        if (c.isEmpty())
            continue;
        QCOMPARE(c.size(), 1);
        QCOMPARE(c[0].cmd, int(CKestro_RV::CMD_STATUS));
        QCOMPARE(c[0].val, 0);
        sendingTicks.append(n);
    }
    QList<int> expected;
    for (int n = every; n <= 48; n += every)
        expected.append(n);
    QCOMPARE(sendingTicks, expected);
    // Neither the one-shot nor the pattern moved while the drive was not operable.
    QCOMPARE(rig.core.oneShot().cmd, int(CKestro_RV::CMD_POS));
}

void TestPacerCore::oneShotWaitsForTheDriveAndTheLastWins()
{
    PacerRig rig;
    rig.allowed = false;
    rig.core.putOneShot(CKestro_RV::CMD_POS, 100);
    rig.run(50);
    rig.core.putOneShot(CKestro_RV::CMD_POS, 200);
    rig.core.putOneShot(CKestro_RV::CMD_PWM, -7);
    rig.run(500);
    // As many status requests as commands altogether, which means nothing else was sent.
    QCOMPARE(rig.countOf(CKestro_RV::CMD_STATUS), rig.sent.size());

    rig.allowed = true;
    rig.sent.clear();
    rig.tick();
    rig.tick();
    // Two ticks, two commands: the output of -7, then a status request. The positions 100 and 200
    // were overwritten while waiting and are gone.
    QCOMPARE(rig.sent.size(), 2);
    QCOMPARE(rig.sent[0].cmd, int(CKestro_RV::CMD_PWM));
    QCOMPARE(rig.sent[0].val, -7);
    QCOMPARE(rig.sent[1].cmd, int(CKestro_RV::CMD_STATUS));
}

void TestPacerCore::twoQuestionsPerTick_data()
{
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("second");
    QTest::addColumn<QList<int>>("codes");

    QTest::newRow("no, no: the slow poll only") << false << false << QList<int>{0};
    // The drive becomes operable between the two questions, so one tick returns both commands, the
    // poll first.
    QTest::newRow("no, then yes: the slow poll and the one-shot") << false << true << QList<int>{0, 1};
    // The drive is lost between the two questions: the first answer rules out the slow poll and
    // the second holds back the one-shot.
    QTest::newRow("yes, then no: nothing") << true << false << QList<int>{};
    QTest::newRow("yes, yes: the one-shot") << true << true << QList<int>{1};
}

void TestPacerCore::twoQuestionsPerTick()
{
    QFETCH(bool, first);
    QFETCH(bool, second);
    QFETCH(QList<int>, codes);

    PacerCore core;
    core.putOneShot(CKestro_RV::CMD_POS, 500);
    // Set by hand so that a single tick is enough to see the poll.
    PacerCore::s_reCall_ms = 1000;   // the slow poll is due
    int asked = 0;
    PacerCore::Owner owner;
    // The first call gets one answer and any later call the other, which separates the question
    // before the poll from the one before the one-shot.
    owner.allowedToOperate = [&] { return ++asked == 1 ? first : second; };
    const PacerCore::Commands c = core.tick(owner, 10);
    QCOMPARE(asked, 2);
    QList<int> got;
    for (const PacerCore::Command& cmd : c)
        got.append(cmd.cmd);
    QCOMPARE(got, codes);
    if (codes.contains(1))
        QCOMPARE(c.back().val, 500);
}

void TestPacerCore::noPatternSendsStatus()
{
    // The slot holds (0, 0) at construction, so the first tick sends and empties it.
    PacerCore core;
    QCOMPARE(core.oneShot().cmd, int(CKestro_RV::CMD_STATUS));
    PacerRig rig;
    rig.run(100);
    // With an empty slot and no running pattern, each of the ten ticks asks for the status.
    QCOMPARE(rig.sent.size(), 10);
    for (const Sent& s : rig.sent) {
        QCOMPARE(s.cmd, int(CKestro_RV::CMD_STATUS));
        QCOMPARE(s.val, 0);
    }
}

void TestPacerCore::setPointsOfARun_data()
{
    QTest::addColumn<MotionPattern::TableRow>("row");
    QTest::addColumn<int>("offset");   // ms from the start to the first tick
    // A selection of the set-points, not the full list; others may lie between them.
    QTest::addColumn<TimedValues>("expected");

    QTest::newRow("triangle") << tableRow(1) << 0 << TimedValues{{0, 0}, {1000, 800}, {2500, 2000}, {4000, 800}};
    // A set-point takes one tick and its status request the next, so set-points are 20 ms apart.
    // From 0 they never fall on 1250 or 3750, which is why the next row starts 10 ms later.
    QTest::newRow("sine, ticks on whole 20 ms") << tableRow(2) << 0 << TimedValues{{0, 1000}, {2500, 1000}};
    QTest::newRow("sine, ticks on odd 10 ms") << tableRow(2) << 10 << TimedValues{{1250, 1999}, {3750, 0}};
    QTest::newRow("parabola") << tableRow(3) << 0
                              << TimedValues{{1000, 160}, {2500, 1000}, {4980, 1999}, {8000, 1840}, {9500, 1000}};
    // Ticks inside the window from 1971 to 2029 ms alternate: posB at 1980, 2000 and 2020, status
    // in between. The first tick after 4000 ms brings posA.
    QTest::newRow("reciprocating") << tableRow(0) << 0 << TimedValues{{1980, 2000}, {2000, 2000}, {2020, 2000}, {4010, 0}};
    QTest::newRow("triangle with max 40000") << tableRow(1, "40000", "0") << 0 << TimedValues{{0, 0}};
}

void TestPacerCore::setPointsOfARun()
{
    QFETCH(MotionPattern::TableRow, row);
    QFETCH(int, offset);
    QFETCH(TimedValues, expected);

    PacerRig rig;
    rig.start(row);
    // Moved after the start, so the cycle still begins at 0 and the first tick comes `offset` ms
    // into it.
    rig.clock.advance(offset);
    rig.run(10000);
    QMap<qint64, int> byTime;
    for (const Sent& s : rig.setPoints())
        byTime.insert(s.at, s.val);
    for (const auto& e : expected) {
        // Asked separately because value() returns 0 for a missing time, and 0 is a genuine
        // set-point in several rows.
        QVERIFY2(byTime.contains(e.first), qPrintable(QString("no set-point at %1 ms").arg(e.first)));
        QCOMPARE(byTime.value(e.first), e.second);
    }
    // Each set-point is followed on the next tick by a status request.
    for (int i = 0; i + 1 < rig.sent.size(); ++i) {
        if (rig.sent[i].cmd != CKestro_RV::CMD_POS && rig.sent[i].cmd != CKestro_RV::CMD_SERVO)
            continue;
        QCOMPARE(rig.sent[i + 1].cmd, int(CKestro_RV::CMD_STATUS));
        QCOMPARE(rig.sent[i + 1].at, rig.sent[i].at + rig.period);
    }
}

void TestPacerCore::triangleRunsTwentyCyclesAndStays()
{
    PacerRig rig;
    rig.start(tableRow(1));
    QList<qint16> counts;
    QList<qint64> cycleStarts{0};
    // Twenty cycles take 140 s of simulated time; the limit ends the loop if the run never stops.
    while (rig.running == 1 && rig.now() < 200000) {
        rig.tick();
        const qint16 c = rig.core.cycleCount;
        if (counts.isEmpty() || counts.back() != c) {
            counts.append(c);
            // The first count seen belongs to the cycle that began at 0, which is in the list
            // already.
            if (counts.size() > 1)
                cycleStarts.append(rig.now());
        }
        rig.clock.advance(rig.period);
    }
    QList<qint16> expected;
    for (qint16 c = 1; c <= 20; ++c)
        expected.append(c);
    QCOMPARE(counts, expected);
    // 5 s of wave and 2 s of rest per cycle; the last cycle's end stops the run.
    for (int i = 1; i < cycleStarts.size(); ++i)
        QCOMPARE(cycleStarts[i] - cycleStarts[i - 1], qint64(7000));
    QCOMPARE(int(rig.running), 0);
    // The run stops in the tick at 140000 ms, and the loop still moves the clock on by 10 before
    // it checks the flag.
    QCOMPARE(rig.now(), qint64(20 * 7000 + 10));

    rig.sent.clear();
    rig.run(1000);
    // Without the flag the pattern is no longer stepped, so the count of the finished run stays
    // readable.
    QCOMPARE(int(rig.core.cycleCount), 20);
    QCOMPARE(rig.countOf(CKestro_RV::CMD_STATUS), rig.sent.size());
}

void TestPacerCore::parabolaDwellsAndRests()
{
    PacerRig rig;
    rig.start(tableRow(3));
    rig.run(14000);
    int dwellPoints = 0;
    for (const Sent& s : rig.sent) {
        if (s.at >= 5000 && s.at < 7000 && s.cmd == CKestro_RV::CMD_SERVO) {
            // The last point on the ramp was sent at 4980 ms, and that value is held, not the full
            // 2000.
            QCOMPARE(s.val, 1999);
            ++dwellPoints;
        }
        if (s.at >= 12000)
            QCOMPARE(s.cmd, int(CKestro_RV::CMD_STATUS));
    }
    // The 2 s dwell has 200 ticks, and every other one is a status request.
    QCOMPARE(dwellPoints, 100);
    QCOMPARE(int(rig.core.cycleCount), 1);
    rig.tick();   // t = 14 s: the next cycle
    QCOMPARE(int(rig.core.cycleCount), 2);
    rig.clock.advance(rig.period);
    rig.tick();
    QCOMPARE(rig.sent.back().cmd, int(CKestro_RV::CMD_SERVO));
    // 10 ms into the new cycle the parabola has hardly left 0: 320 * 0.01^2 / 2 = 0.016, cut to 0.
    QVERIFY(rig.sent.back().val < 5);
}

void TestPacerCore::wantedCounts_data()
{
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<int>("cycles");

    // A started run completes at least one cycle: 0, -5 and text read as 0 all end after the
    // first.
    QTest::newRow("0 runs one cycle") << "0" << 1;
    QTest::newRow("1 runs one cycle") << "1" << 1;
    QTest::newRow("3 runs three") << "3" << 3;
    QTest::newRow("text runs one cycle") << "abc" << 1;
    QTest::newRow("-5 runs one cycle") << "-5" << 1;
}

void TestPacerCore::wantedCounts()
{
    QFETCH(QString, wanted);
    QFETCH(int, cycles);

    PacerRig rig;
    rig.start(tableRow(0, "2000", "0", "100", "5000", wanted));
    // A cycle takes a little over 200 ms here, so 3000 ms would show a fourth cycle and many more
    // if the run did not stop.
    rig.run(3000);
    QCOMPARE(int(rig.running), 0);
    int posA = 0;
    // With these settings posA is 0 and posB 2000, so each 0 marks the end of one cycle.
    for (const Sent& s : rig.setPoints())
        posA += s.val == 0;
    QCOMPARE(posA, cycles);
    QCOMPARE(int(rig.core.cycleCount), cycles);
}

void TestPacerCore::countRunsPastInt16()
{
    PacerRig rig;
    // No wave part: each cycle is its 100 ms rest.
    rig.start(tableRow(1, "2000", "0", "100", "0", "40000"));
    // Starts just below the 16-bit limit; getting there by running would take over 32000 cycles.
    rig.core.cycleCount = 32766;
    QList<qint16> counts{32766};
    while (counts.size() < 4) {
        rig.tick();
        rig.clock.advance(rig.period);
        if (rig.core.cycleCount != counts.back())
            counts.append(rig.core.cycleCount);
    }
    // The count wraps from 32767 to -32768 and goes on upwards from there.
    QCOMPARE(counts, (QList<qint16>{32766, 32767, -32768, -32767}));
    // The wrapped count lies below the 40000 wanted, so the run goes on.
    QCOMPARE(int(rig.running), 1);
}

void TestPacerCore::cycleOverrunWhileNotAllowedEndsAtOnce()
{
    PacerRig rig;
    rig.start(tableRow(1));
    rig.run(1000);
    rig.allowed = false;
    rig.sent.clear();
    // Almost three cycles' worth of time, yet the count stays at 1, since the pattern is not
    // stepped while the drive is not operable.
    rig.run(20000);
    QCOMPARE(rig.countOf(CKestro_RV::CMD_STATUS), rig.sent.size());
    QCOMPARE(int(rig.core.cycleCount), 1);

    rig.allowed = true;
    rig.sent.clear();
    // The first pattern step (after the slot's status request, should one be left)
    // ends the overrun cycle, counts it and sends nothing.
    int ticks = 0;
    while (rig.core.cycleCount == 1 && ticks < 3) {
        rig.tick();
        rig.clock.advance(rig.period);
        ++ticks;
    }
    QCOMPARE(int(rig.core.cycleCount), 2);
    QCOMPARE(rig.setPoints().size(), 0);
    rig.tick();
    QCOMPARE(rig.setPoints().size(), 1);
    // The new cycle counts from the tick that ended the old one, not from a multiple of 7 s: 800 *
    // 0.01 = 8.
    QCOMPARE(rig.setPoints()[0].val, 8);   // 10 ms into the new cycle
}

void TestPacerCore::reciprocatingReachesPosBEveryCycle_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("offset");
    // -1 in both columns means no gap, because no time is at once at least -1 and below -1.
    QTest::addColumn<int>("gapFrom");   // no tick from here ...
    QTest::addColumn<int>("gapTo");     // ... to here (ms since the start)
    QTest::addColumn<QList<int>>("posBTimes");
    QTest::addColumn<int>("posATime");

    QTest::newRow("10 ms, ticks on whole 10 ms") << 10 << 0 << -1 << -1 << QList<int>{1980, 2000, 2020} << 4010;
    QTest::newRow("10 ms, a tick at 1971") << 10 << 1 << -1 << -1 << QList<int>{1971, 1991, 2011} << 4001;
    // The tick at 2029 is inside the window but goes to the status request that follows the
    // set-point of 2019.
    QTest::newRow("10 ms, a tick at 2029") << 10 << 9 << -1 << -1 << QList<int>{1979, 1999, 2019} << 4009;
    // Ticks at 1950 and 2050 step over the whole window, so posB is made up for at 2050, once.
    QTest::newRow("100 ms, no tick within the window") << 100 << 50 << -1 << -1 << QList<int>{2050} << 4050;
    QTest::newRow("10 ms, a late tick jumps the window") << 10 << 0 << 1965 << 2040 << QList<int>{2040} << 4010;
}

void TestPacerCore::reciprocatingReachesPosBEveryCycle()
{
    QFETCH(int, period);
    QFETCH(int, offset);
    QFETCH(int, gapFrom);
    QFETCH(int, gapTo);
    QFETCH(QList<int>, posBTimes);
    QFETCH(int, posATime);

    PacerRig rig;
    rig.period = period;
    rig.start(tableRow(0));
    rig.clock.advance(offset);
    while (rig.now() < 3 * 4200) {
        if (rig.now() >= gapFrom && rig.now() < gapTo) {
            // Goes straight to gapTo, which leaves out the ticks in between the way a delayed
            // timer would.
            rig.clock.advance(gapTo - rig.now());
            continue;
        }
        rig.tick();
        rig.clock.advance(period);
    }
    // Split into cycles at each posA, which starts the next one.
    QList<QList<int>> posB{QList<int>()};
    QList<int> posA;
    qint64 cycleOrigin = 0;
    for (const Sent& s : rig.setPoints()) {
        if (s.val == 2000) {
            posB.back().append(int(s.at - cycleOrigin));
        } else {
            posA.append(int(s.at - cycleOrigin));
            // posA opens the next cycle, so the times that follow count from it.
            cycleOrigin = s.at;
            // Leaves posB one entry longer than posA, which keeps posB[c] in range in the loop
            // below.
            posB.append(QList<int>());
        }
    }
    QVERIFY(posA.size() >= 2);
    // Exact times are compared for the first cycle only. Later ones start on the tick of the
    // previous posA, which shifts the ticks against the window, so for them a range is checked.
    QCOMPARE(posB[0], posBTimes);
    QCOMPARE(posA[0], posATime);
    for (int c = 1; c < posA.size(); ++c) {
        QVERIFY2(!posB[c].isEmpty(), qPrintable(QString("cycle %1 never went to posB").arg(c + 1)));
        for (int t : posB[c])
            QVERIFY(t >= 1971 && t <= 4000);
        QVERIFY(posA[c] > 4000);
    }
}

void TestPacerCore::secondStartRestartsWithNewSettings()
{
    PacerRig rig;
    rig.start(tableRow(1));
    rig.run(3000);
    // Moved away from 1, so that the restart can be seen to set the count back.
    rig.core.cycleCount = 5;
    // A centre of (1200 + 800) / 2 = 1000 and an amplitude of 200, values which the triangle's
    // settings would not give.
    rig.start(tableRow(2, "1200", "800"));
    QCOMPARE(int(rig.core.cycleCount), 1);
    rig.run(40);
    // The slot's status request from the triangle's last set-point, then the sine from
    // its centre.
    const QVector<Sent> points = rig.setPoints();
    QVERIFY(!points.isEmpty());
    QCOMPARE(points[0].cmd, int(CKestro_RV::CMD_SERVO));
    // The sine rises by about 2.5 in its first 10 ms, so the margin covers a first point that
    // comes one tick late.
    QVERIFY(qAbs(points[0].val - 1000) < 5);
}

void TestPacerCore::oneShotPairHandedOverWhole()
{
    // A control-panel thread writes pairs whose value tells their code while the pacer
    // ticks; the tick never sends a code with another pair's value. (A stress check: a
    // torn pair is rare even without the lock, but the sanitizer runs see both threads
    // at work here.)
    constexpr int kWrites = 2000;
    PacerCore core;
    std::atomic<quint16> running{0};
    std::atomic<bool> written{false};
    std::thread gui([&] {
        for (int i = 0; i < kWrites; ++i) {
            // Odd steps write positions from 1000 to 1999, even ones outputs from -1000 to -1999.
            // The ranges do not meet, so a mixed pair shows up by its value.
            if (i % 2)
                core.putOneShot(CKestro_RV::CMD_POS, 1000 + i % 1000);
            else
                core.putOneShot(CKestro_RV::CMD_PWM, -1000 - i % 1000);
            std::this_thread::yield();
        }
        written = true;
    });
    PacerCore::Owner owner{[] { return true; }, &running};
    int seen = 0;
    int torn = 0;
    bool last = false;
    while (!last) {
        // Read before the tick, not after it: once it is true, one more tick still runs and picks
        // up the last pair. The other way round, that pair could be left in the slot.
        last = written;
        for (const PacerCore::Command& c : core.tick(owner, 10)) {
            if (c.cmd == CKestro_RV::CMD_POS) {
                torn += !(c.val >= 1000 && c.val < 2000);
                // Can stay below kWrites, since a pair overwritten between two ticks is never
                // sent.
                ++seen;
            } else if (c.cmd == CKestro_RV::CMD_PWM) {
                torn += !(c.val <= -1000 && c.val > -2000);
                ++seen;
            }
        }
    }
    gui.join();
    QCOMPARE(torn, 0);
    // Without this, a run in which no pair was seen would pass as free of torn ones.
    QVERIFY(seen > 0);
    // The last pair written was sent, whole.
    QCOMPARE(core.oneShot().cmd, int(PacerCore::kEmptySlot));
}

void TestPacerCore::wallClockChangesDoNotMoveThePattern_data()
{
    QTest::addColumn<MotionPattern::TableRow>("row");
    QTest::addColumn<qint64>("jumpMs");

    QTest::newRow("triangle, summer time ends (-1 h)") << tableRow(1) << qint64(-3600000);
    QTest::newRow("triangle, clock set forward 1 h") << tableRow(1) << qint64(3600000);
    QTest::newRow("sine, clock set back a day") << tableRow(2) << qint64(-86400000);
    QTest::newRow("reciprocating, clock set back 3 s") << tableRow(0) << qint64(-3000);
    QTest::newRow("parabola, clock set forward 10 s") << tableRow(3) << qint64(10000);
}

void TestPacerCore::wallClockChangesDoNotMoveThePattern()
{
    QFETCH(MotionPattern::TableRow, row);
    QFETCH(qint64, jumpMs);

    // The same pattern without a jump supplies the expected commands, so no times have to be
    // listed here.
    PacerRig reference;
    reference.start(row);
    reference.run(30000);

    PacerRig jumped;
    jumped.start(row);
    jumped.run(3000);
    // Moves the wall time alone; the steady time runs on without a step.
    jumped.clock.wall = jumped.clock.wall.addMSecs(jumpMs);
    jumped.run(27000);

    // Equal sizes are checked first, as the loop uses the same index for both lists.
    QCOMPARE(jumped.sent.size(), reference.sent.size());
    for (int i = 0; i < reference.sent.size(); ++i) {
        QCOMPARE(jumped.sent[i].at, reference.sent[i].at);
        QCOMPARE(jumped.sent[i].cmd, reference.sent[i].cmd);
        QCOMPARE(jumped.sent[i].val, reference.sent[i].val);
    }
    QCOMPARE(jumped.core.cycleCount.load(), reference.core.cycleCount.load());
    // The date-time of the cycle's start is kept for information, as the clock shows it.
    QCOMPARE(jumped.core.cycleStart.msecsTo(reference.core.cycleStart), -jumpMs);
}

void TestPacerCore::dwellRepeatsThePatternsOwnSetPoint()
{
    PacerRig rig;
    rig.start(tableRow(3));
    // Stops 1 s into the dwell, which lasts from 5 to 7 s.
    rig.run(6000);
    // An output command written during the dwell goes out once, as a one-shot ...
    rig.core.putOneShot(CKestro_RV::CMD_PWM, 777);
    rig.run(1000);
    QCOMPARE(rig.countOf(CKestro_RV::CMD_PWM), 1);
    // ... and the dwell goes on holding the pattern's own last set-point.
    int dwellAfter = 0;
    for (const Sent& s : rig.sent) {
        if (s.cmd == CKestro_RV::CMD_SERVO && s.at >= 5000 && s.at < 7000) {
            // Holds for the dwell points before and after the one-shot; repeating the last command
            // sent would give 777 instead.
            QCOMPARE(s.val, 1999);
            dwellAfter += s.at > 6000;
        }
    }
    QVERIFY(dwellAfter > 10);
}

void TestPacerCore::nonFiniteSetPointsAreNeverSent_data()
{
    QTest::addColumn<MotionPattern>("pattern");

    QTest::newRow("parabola with a vanishing ramp time")
        << MotionPattern::fromTableRow(tableRow(3, "2000", "0", "2000", "1e-20"));
    MotionPattern infiniteSlope = MotionPattern::fromTableRow(tableRow(1));
    // Written straight into the finished settings, so the check does not depend on how table text
    // is read.
    infiniteSlope.slope = std::numeric_limits<float>::infinity();
    QTest::newRow("triangle with an infinite slope") << infiniteSlope;
    MotionPattern nanCentre = MotionPattern::fromTableRow(tableRow(2));
    // Without a number for the centre, each point of the sine is nan.
    nanCentre.posA = std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("sine with no centre") << nanCentre;
}

void TestPacerCore::nonFiniteSetPointsAreNeverSent()
{
    QFETCH(MotionPattern, pattern);
    PacerRig rig;
    rig.start(pattern);
    rig.run(8000);
    QCOMPARE(rig.setPoints().size(), 0);
    // The ticks ask for the drive's status instead (but those that start a cycle).
    QCOMPARE(rig.countOf(CKestro_RV::CMD_STATUS), rig.sent.size());
    // 8 s hold 800 ticks. The few missing ones are those that start a new cycle and send nothing.
    QVERIFY(rig.sent.size() >= 795);
}

void TestPacerCore::noOwnerOnlyPolls()
{
    PacerRig rig;
    rig.start(tableRow(1));
    rig.core.putOneShot(CKestro_RV::CMD_POS, 1500);
    int sentCount = 0;
    for (int n = 0; n < 36; ++n) {
        // An empty Owner can neither allow anything nor say that a pattern runs; the rig's own
        // flag is 1 but is not passed on.
        for (const PacerCore::Command& c : rig.core.tick(PacerCore::Owner{}, 10)) {
            QCOMPARE(c.cmd, int(CKestro_RV::CMD_STATUS));
            ++sentCount;
        }
        rig.clock.advance(10);
    }
    // At 10 ms the slow poll comes with every 12th tick, so 36 ticks give 3.
    QCOMPARE(sentCount, 3);
    QCOMPARE(rig.core.oneShot().cmd, int(CKestro_RV::CMD_POS));
    // The count set by the start is unchanged, so the pattern was not stepped.
    QCOMPARE(int(rig.core.cycleCount), 1);
}

void TestPacerCore::emptiedSlotSendsNothingWaiting()
{
    PacerRig rig;
    rig.allowed = false;
    rig.core.putOneShot(CKestro_RV::CMD_POS, 1500);
    // Emptied while the drive is not operable, so no tick can have sent the position before.
    rig.core.emptyOneShot();
    rig.allowed = true;
    rig.run(100);
    QCOMPARE(rig.countOf(CKestro_RV::CMD_STATUS), rig.sent.size());
}

// The clock is moved by hand and no signals are queued, so no application object or event loop is
// needed.
QTEST_APPLESS_MAIN(TestPacerCore)
#include "tst_pacer_core.moc"
