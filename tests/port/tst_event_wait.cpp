// The event-processing wait: it lasts as long as asked, runs queued work meanwhile, and
// does not spin a core while nothing happens, also once its thread was told to quit;
// on request it leaves user input for later. CTest runs it on each event dispatcher the
// platform has (glib and Qt's own on Linux; Windows' own, also under Wine).

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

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

// A wait that sleeps past its deadline sleeps until some unrelated event comes, maybe
// never: while it lives, this posts an empty call to the thread of `target` every
// kNudgePeriod, so that such a wait fails on its duration instead of hanging the suite.
constexpr std::chrono::milliseconds kNudgePeriod(10000);
// How late a wait may end on a busy machine (Wine under load has taken over a second for
// a 50 ms wait); well below kNudgePeriod, so a wait that slept past its deadline fails.
constexpr qint64 kLateMs = 4000;
static_assert(kLateMs + 1000 < kNudgePeriod.count(), "a sleeping wait must still fail");
class Nudger
{
public:
    explicit Nudger(QObject* target)
        : thread_([this, target] {
              std::unique_lock<std::mutex> lock(mutex_);
              while (!cv_.wait_for(lock, kNudgePeriod, [this] { return stop_; }))
                  QMetaObject::invokeMethod(target, [] {}, Qt::QueuedConnection);
          })
    {
    }
    ~Nudger()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        cv_.notify_one();
        thread_.join();
    }
    Nudger(const Nudger&) = delete;
    Nudger& operator=(const Nudger&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool stop_ = false;
    std::thread thread_;
};

// Runs `body` in a worker thread of its own (running its event loop) and returns once it ran.
void runInWorker(const std::function<void()>& body)
{
    QThread worker;
    worker.start();
    QObject context;
    context.moveToThread(&worker);
    QMetaObject::invokeMethod(&context, body, Qt::BlockingQueuedConnection);
    worker.quit();
    worker.wait();
}
}

class TestEventWait : public QObject
{
    Q_OBJECT
private slots:
    void nonPositiveReturnsAtOnce_data();
    void nonPositiveReturnsAtOnce();
    void lastsAsLongAsAsked_data();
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

void TestEventWait::lastsAsLongAsAsked_data()
{
    QTest::addColumn<bool>("inWorker");
    QTest::addColumn<int>("ms");
    // Nothing else happens in the thread: only the wait's own wake-ups end its passes.
    QTest::newRow("GUI thread, one pass") << false << 50;
    QTest::newRow("GUI thread, several passes") << false << 250;
    QTest::newRow("worker thread, one pass") << true << 50;
    QTest::newRow("worker thread, several passes") << true << 250;
}

void TestEventWait::lastsAsLongAsAsked()
{
    QFETCH(bool, inWorker);
    QFETCH(int, ms);
    qint64 elapsed = -1;
    const auto wait = [ms, &elapsed] {
        QObject here;
        Nudger nudger(&here);
        QElapsedTimer clock;
        clock.start();
        EventProcessingWait::waitFor(ms);
        elapsed = clock.elapsed();
    };
    if (inWorker)
        runInWorker(wait);
    else
        wait();
    QVERIFY2(elapsed >= ms, qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < ms + kLateMs, qPrintable(QString::number(elapsed)));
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
    Nudger nudger(this);
    QElapsedTimer clock;
    clock.start();
    const qint64 cpuBefore = CpuTime::threadMs();
    EventProcessingWait::waitFor(1000);
    const qint64 cpu = CpuTime::threadMs() - cpuBefore;
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(cpu < 50, qPrintable(QStringLiteral("%1 ms of CPU in a 1 s wait").arg(cpu)));
    QVERIFY2(elapsed < 1000 + kLateMs, qPrintable(QString::number(elapsed)));
}

void TestEventWait::worksInWorkerThread()
{
    int ran = 0;
    qint64 elapsed = 0;
    runInWorker([&] {
        QObject here;
        Nudger nudger(&here);
        QMetaObject::invokeMethod(&here, [&ran] { ++ran; }, Qt::QueuedConnection);
        QElapsedTimer clock;
        clock.start();
        EventProcessingWait::waitFor(150);
        elapsed = clock.elapsed();
    });
    QCOMPARE(ran, 1);
    QVERIFY2(elapsed >= 150, qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < 150 + kLateMs, qPrintable(QString::number(elapsed)));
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
        Nudger nudger(&context);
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
    QVERIFY2(elapsed < 1000 + kLateMs, qPrintable(QString::number(elapsed)));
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
    Nudger nudger(this);
    QElapsedTimer clock;
    clock.start();
    EventProcessingWait::waitFor(300, excludeInput ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed < 300 + kLateMs, qPrintable(QString::number(elapsed)));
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
