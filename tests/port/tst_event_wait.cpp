// The event-processing wait: it lasts as long as asked, runs queued work meanwhile, and
// does not spin a core while nothing happens, also once its thread was told to quit;
// on request it leaves user input for later.

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <atomic>

#include "CpuTime.h"
#include "EventProcessingWait.h"

namespace {
// A window that counts the key presses delivered to it.
class KeyCountingWindow : public QWindow
{
public:
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++presses; }
};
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
    void keepsWorkingAfterThreadQuit();
    void userInputLeftForLater_data();
    void userInputLeftForLater();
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
    const qint64 cpuBefore = CpuTime::threadMs();
    EventProcessingWait::waitFor(1000);
    const qint64 cpu = CpuTime::threadMs() - cpuBefore;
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

void TestEventWait::keepsWorkingAfterThreadQuit()
{
    // The program quits its device thread while a blocking operation may still wait in
    // it: the wait must go on receiving events, asleep, until its deadline.
    QThread worker;
    worker.start();
    QObject context;
    context.moveToThread(&worker);
    std::atomic<int> ran{0};
    std::atomic<bool> waitStarted{false};
    int ranInWait = -1;
    qint64 elapsed = 0;
    qint64 cpu = -1;
    QMetaObject::invokeMethod(&context, [&] {
        QThread::currentThread()->quit();
        const qint64 cpuBefore = CpuTime::threadMs();
        QElapsedTimer clock;
        clock.start();
        waitStarted = true;
        EventProcessingWait::waitFor(1000);
        elapsed = clock.elapsed();
        cpu = CpuTime::threadMs() - cpuBefore;
        ranInWait = ran;
    }, Qt::QueuedConnection);
    QTRY_VERIFY(waitStarted);
    QTest::qSleep(200);
    QMetaObject::invokeMethod(&context, [&ran] { ++ran; }, Qt::QueuedConnection);
    QVERIFY(worker.wait(10000)); // the quit takes effect once the wait is over
    QVERIFY2(cpu < 100, qPrintable(QStringLiteral("%1 ms of CPU in a 1 s wait after quit").arg(cpu)));
    QVERIFY2(elapsed >= 1000, qPrintable(QString::number(elapsed)));
    QCOMPARE(ranInWait, 1);
}

void TestEventWait::userInputLeftForLater_data()
{
    QTest::addColumn<bool>("excludeInput");
    QTest::newRow("all events") << false;
    QTest::newRow("user input excluded") << true;
}

void TestEventWait::userInputLeftForLater()
{
    QFETCH(bool, excludeInput);
    KeyCountingWindow window;
    window.resize(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bool queued = false;
    // Both arrive while the wait runs, the key press the way the window system sends it.
    QTimer::singleShot(50, this, [&] {
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            &window, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QMetaObject::invokeMethod(this, [&queued] { queued = true; }, Qt::QueuedConnection);
    });
    EventProcessingWait::waitFor(300, excludeInput ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
    QVERIFY(queued);
    QCOMPARE(window.presses, excludeInput ? 0 : 1);
    // Left queued for later, not dropped. (Qt's glib dispatcher hands it out only at the
    // window system's next wake-up; the flush stands in for that.)
    QCOMPARE(QWindowSystemInterface::windowSystemEventsQueued(), excludeInput ? 1 : 0);
    QWindowSystemInterface::flushWindowSystemEvents();
    QCOMPARE(window.presses, 1);
}

QTEST_MAIN(TestEventWait)
#include "tst_event_wait.moc"
