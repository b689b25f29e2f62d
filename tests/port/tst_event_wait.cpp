// The event-processing wait: it lasts as long as asked, runs queued work meanwhile, and
// does not spin a core while nothing happens.

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <ctime>

#include "EventProcessingWait.h"

namespace {
qint64 threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}
}

class TestEventWait : public QObject
{
    Q_OBJECT
private slots:
    void nonPositiveReturnsAtOnce_data();
    void nonPositiveReturnsAtOnce();
    void lastsAsLongAsAsked();
    void runsQueuedWorkAndTimers();
    void idleWaitDoesNotSpin();
    void worksInWorkerThread();
};

void TestEventWait::nonPositiveReturnsAtOnce_data()
{
    QTest::addColumn<int>("ms");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -5;
}

void TestEventWait::nonPositiveReturnsAtOnce()
{
    QFETCH(int, ms);
    bool ran = false;
    QMetaObject::invokeMethod(this, [&ran] { ran = true; }, Qt::QueuedConnection);
    EventProcessingWait::waitFor(ms);
    QVERIFY(!ran); // nothing processed
    QCoreApplication::processEvents();
    QVERIFY(ran);
}

void TestEventWait::lastsAsLongAsAsked()
{
    QElapsedTimer clock;
    clock.start();
    EventProcessingWait::waitFor(250);
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed >= 250, qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < 1500, qPrintable(QString::number(elapsed)));
}

void TestEventWait::runsQueuedWorkAndTimers()
{
    int queued = 0;
    int ticks = 0;
    QMetaObject::invokeMethod(this, [&queued] { ++queued; }, Qt::QueuedConnection);
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    timer.start(20);
    EventProcessingWait::waitFor(300);
    QCOMPARE(queued, 1);
    QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));
}

void TestEventWait::idleWaitDoesNotSpin()
{
    const qint64 cpuBefore = threadCpuMs();
    EventProcessingWait::waitFor(1000);
    const qint64 cpu = threadCpuMs() - cpuBefore;
    QVERIFY2(cpu < 50, qPrintable(QStringLiteral("%1 ms of CPU in a 1 s wait").arg(cpu)));
}

void TestEventWait::worksInWorkerThread()
{
    QThread worker;
    worker.start();
    QObject context;
    context.moveToThread(&worker);
    int ran = 0;
    qint64 elapsed = 0;
    QMetaObject::invokeMethod(&context, [&] {
        QMetaObject::invokeMethod(&context, [&ran] { ++ran; }, Qt::QueuedConnection);
        QElapsedTimer clock;
        clock.start();
        EventProcessingWait::waitFor(150);
        elapsed = clock.elapsed();
    }, Qt::BlockingQueuedConnection);
    worker.quit();
    worker.wait();
    QCOMPARE(ran, 1);
    QVERIFY(elapsed >= 150);
}

QTEST_MAIN(TestEventWait)
#include "tst_event_wait.moc"
