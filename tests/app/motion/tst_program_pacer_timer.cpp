// The pacer's timer as start-up leaves it: the slow poll before a drive answers, a
// status request on every tick once it does, and the period, stop and start slots
// reached through the main window's signals.

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include "CKestro_RV.h"
#include "ProgramFixture.h"
#include "mainwindow.h"
#include "mytimer.h"

namespace {

// Reads the pacer's timer in its own thread.
struct TimerState
{
    bool active = false;
    int interval = 0;
    int period = 0;
    Qt::TimerType type = Qt::CoarseTimer;
};

TimerState pacerTimer(mytimer* pacer)
{
    TimerState s;
    QMetaObject::invokeMethod(pacer, [&] {
        s.active = pacer->tickTimer->isActive();
        s.interval = pacer->tickTimer->interval();
        s.period = pacer->period;
        s.type = pacer->tickTimer->timerType();
    }, Qt::BlockingQueuedConnection);
    return s;
}

} // namespace

class TestProgramPacerTimer : public QObject
{
    Q_OBJECT
private slots:
    void preciseTenMillisecondsAtStart();
    void slowPollBeforeADriveAnswers();
    void statusOnEveryTickOnceOperable();
    void periodStopAndStart();
};

void TestProgramPacerTimer::preciseTenMillisecondsAtStart()
{
    ProgramFixture f;
    const TimerState s = pacerTimer(f.window->pacer);
    QVERIFY(s.active);
    QCOMPARE(s.interval, 10);
    QCOMPARE(s.period, 10);
    QCOMPARE(s.type, Qt::PreciseTimer);
    QCOMPARE(f.window->pacer->tickTimer->parent(), f.window->pacer);
}

void TestProgramPacerTimer::slowPollBeforeADriveAnswers()
{
    ProgramFixture f;
    // Every request counts as unanswered, sent or not: before any port is open the
    // count shows how often the pacer asks (every 12th tick of 10 ms, about 8 a second).
    CKestro_RV* drive = f.window->drive;
    const int before = drive->missedReplies;
    QElapsedTimer clock;
    clock.start();
    f.settle(1000);
    const double seconds = clock.elapsed() / 1000.0;
    const double perSecond = (drive->missedReplies - before) / seconds;
    QVERIFY2(perSecond > 2 && perSecond < 20, qPrintable(QString::number(perSecond)));
    QCOMPARE(f.sim->requestCount(), 0);
}

void TestProgramPacerTimer::statusOnEveryTickOnceOperable()
{
    ProgramFixture f;
    QVERIFY(f.openLine());
    QVERIFY(f.waitUntilOperable());
    f.sim->clearLog();
    QElapsedTimer clock;
    clock.start();
    f.settle(1000);
    const double perSecond = f.statusRequestCount() / (clock.elapsed() / 1000.0);
    // A request per 10 ms tick, far above the slow poll's 8 a second; generous for a
    // busy machine.
    QVERIFY2(perSecond > 20, qPrintable(QString::number(perSecond)));
    QCOMPARE(f.statusRequestCount(), f.sim->requestCount());
}

void TestProgramPacerTimer::periodStopAndStart()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    emit w->setPeriod_Signal(20);
    QVERIFY(f.waitUntil([&] { return pacerTimer(w->pacer).interval == 20; }));
    QCOMPARE(pacerTimer(w->pacer).period, 20);
    QVERIFY(pacerTimer(w->pacer).active);
    // A period of 0 or less is ignored: the slow poll divides by it.
    emit w->setPeriod_Signal(0);
    emit w->setPeriod_Signal(-10);
    TimerState s = pacerTimer(w->pacer);
    QCOMPARE(s.period, 20);
    QCOMPARE(s.interval, 20);
    emit w->stop_timer_Signal();
    QVERIFY(f.waitUntil([&] { return !pacerTimer(w->pacer).active; }));
    QMetaObject::invokeMethod(w->pacer, "start", Qt::QueuedConnection);
    QVERIFY(f.waitUntil([&] { return pacerTimer(w->pacer).active; }));
    QCOMPARE(pacerTimer(w->pacer).interval, 20);
}

QTEST_MAIN(TestProgramPacerTimer)
#include "tst_program_pacer_timer.moc"
