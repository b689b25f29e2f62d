// The stop sequence: close with a drive attached, a second close during it, user input
// during it, a save answer arriving during it, a close in the middle of a search, a
// scan or a firmware transfer, destruction without a close, and the program's
// event-processing wait.

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>

#include "CKestro_RV.h"
#include "CParaTable_Kst.h"
#include "CalibrationFile.h"
#include "CloseDuringWork.h"
#include "ProgramFixture.h"
#include "TestFiles.h"
#include "mainwindow.h"
#include "mytimer.h"
#include "testfun.h"

namespace {

bool pacerTicking(MainWindow* w)
{
    bool active = true;
    mytimer* pacer = w->pacer;
    QMetaObject::invokeMethod(pacer, [&] { active = pacer->tickTimer->isActive(); },
                              Qt::BlockingQueuedConnection);
    return active;
}

// A click as the window system would deliver it, through the event queue.
void postClick(QWidget* w)
{
    const QPoint c = w->rect().center();
    const QPoint g = w->mapToGlobal(c);
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, c, g, Qt::LeftButton,
                                                   Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, c, g,
                                                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// The order in which the destructor ends the refresh timer and the two threads (1, 2,
// 3, ...; 0 for what did not end).
struct EndOrder
{
    explicit EndOrder(MainWindow* w)
    {
        if (w->refreshTimer)
            QObject::connect(w->refreshTimer, &QObject::destroyed, [this] { timer = ++next; });
        QObject::connect(w->deviceThread, &QThread::finished, w->deviceThread,
                         [this] { device = ++next; }, Qt::DirectConnection);
        QObject::connect(w->pacerThread, &QThread::finished, w->pacerThread,
                         [this] { pacer = ++next; }, Qt::DirectConnection);
    }
    std::atomic<int> next{0};
    std::atomic<int> timer{0};
    std::atomic<int> device{0};
    std::atomic<int> pacer{0};
};

// What asked the drive to save its parameters just before the close.
enum class Save { Table, CalibrationImport, CommandTest };

} // namespace

Q_DECLARE_METATYPE(CloseDuringWork::Work)
Q_DECLARE_METATYPE(Save)

class TestProgramShutdown : public QObject
{
    Q_OBJECT
private slots:
    void closeWithADriveAttached();
    void secondCloseReturnsAtOnce();
    void userInputDuringTheCloseIsDropped();
    void saveAnswerDuringTheCloseOpensNoBox_data();
    void saveAnswerDuringTheCloseOpensNoBox();
    void closeDuringWork_data();
    void closeDuringWork();
    void destroyWithoutClose();
    void sleep_data();
    void sleep();
};

void TestProgramShutdown::closeWithADriveAttached()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    QVERIFY(f.openLine());
    QVERIFY(f.waitUntilOperable());
    QVERIFY(f.waitUntil([&] { return f.statusRequestCount() > 10; }));
    auto* chartFrame = f.widget<QFrame>("frame_chart");
    auto* tableFrame = f.widget<QFrame>("frame_table");
    QPointer<QTimer> refresh = w->refreshTimer;
    bool detachedAtOnce = false;
    bool refreshGoneAtOnce = false;
    bool shownMeanwhile = false;
    QTimer::singleShot(20, [&] {
        detachedAtOnce = !chartFrame->parent() && !tableFrame->parent();
        refreshGoneAtOnce = refresh.isNull() && !w->refreshTimer;
        shownMeanwhile = w->isVisible();
    });
    std::atomic<int> pacerCommands{0};
    QObject::connect(w->pacer, &mytimer::ControlDrv_V0_Signal, w->pacer,
                     [&] { ++pacerCommands; }, Qt::DirectConnection);
    QSignalSpy stops(w, &MainWindow::stop_timer_Signal);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(w->close());
    f.closeWindow();
    // 200 + 40 + 300 ms of waits, each ending at or after its deadline.
    QVERIFY2(clock.elapsed() >= 530, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(detachedAtOnce);
    QVERIFY(refreshGoneAtOnce);
    QVERIFY(shownMeanwhile);
    QVERIFY(!w->isVisible());
    QCOMPARE(stops.count(), 1);
    QVERIFY(!pacerTicking(w));
    QVERIFY(w->pacerThread->isInterruptionRequested());
    QVERIFY(w->deviceThread->isInterruptionRequested());
    // Both threads run until the destructor; the pacer sends nothing more and nothing
    // reaches the drive.
    QVERIFY(w->deviceThread->isRunning());
    QVERIFY(w->pacerThread->isRunning());
    const int sent = pacerCommands;
    const int requests = f.sim->requestCount();
    f.settle(400);
    QCOMPARE(pacerCommands.load(), sent);
    QCOMPARE(f.sim->requestCount(), requests);

    // The destructor ends the device thread first, then the pacer thread.
    QThread* device = w->deviceThread;
    QThread* pacer = w->pacerThread;
    EndOrder order(w);
    f.destroyWindow();
    QVERIFY(device->isFinished());
    QVERIFY(pacer->isFinished());
    QCOMPARE(order.device.load(), 1);
    QCOMPARE(order.pacer.load(), 2);
}

void TestProgramShutdown::secondCloseReturnsAtOnce()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    QSignalSpy stops(w, &MainWindow::stop_timer_Signal);
    qint64 nestedMs = -1;
    bool nestedAccepted = true;
    bool shownAfterNested = false;
    QTimer::singleShot(100, [&] {
        QElapsedTimer clock;
        clock.start();
        w->close();
        // A close event delivered straight to the window, as another path may.
        QCloseEvent event;
        QCoreApplication::sendEvent(w, &event);
        nestedAccepted = event.isAccepted();
        nestedMs = clock.elapsed();
        shownAfterNested = w->isVisible();
    });
    QVERIFY(w->close());
    f.closeWindow();
    QVERIFY(nestedMs >= 0);
    // At once: well short of the 530 ms a second run of the sequence would wait.
    QVERIFY2(nestedMs < 400, qPrintable(QString::number(nestedMs)));
    QVERIFY(!nestedAccepted);
    QVERIFY(shownAfterNested);
    QCOMPARE(stops.count(), 1);
    // Once the sequence has run, a later close does not run it again.
    w->show();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(w->close());
    QVERIFY2(clock.elapsed() < 400, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(stops.count(), 1);
}

void TestProgramShutdown::userInputDuringTheCloseIsDropped()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    auto* button = f.widget<QPushButton>("pushButton_ClearFault");
    auto* spin = f.widget<QSpinBox>("spinBox_Pos");
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    // Before the close the same input acts.
    postClick(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(clicks.count(), 2);
    clicks.clear();

    QTimer::singleShot(50, [&] {
        postClick(button);
        QTest::mouseClick(button, Qt::LeftButton);
        spin->setFocus();
        QTest::keyClicks(spin, QStringLiteral("12"));
        QTest::keyClick(spin, Qt::Key_Return);
    });
    QVERIFY(w->close());
    f.closeWindow();
    f.settle(200);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(spin->value(), 0);
    // Nor does input posted after the close reach the window.
    postClick(button);
    f.settle(100);
    QCOMPARE(clicks.count(), 0);
}

void TestProgramShutdown::saveAnswerDuringTheCloseOpensNoBox_data()
{
    QTest::addColumn<Save>("save");
    QTest::newRow("table 保存") << Save::Table;
    QTest::newRow("calibration import") << Save::CalibrationImport;
    QTest::newRow("command test's save step") << Save::CommandTest;
}

void TestProgramShutdown::saveAnswerDuringTheCloseOpensNoBox()
{
    QFETCH(Save, save);
    ProgramFixture f;
    MainWindow* w = f.window;
    QVERIFY(f.openLine());
    QVERIFY(f.waitUntilOperable());
    // The drive takes its time to store the parameters: its answer comes in the close.
    const auto isSave = [](const SimulatedRequest& r) { return ProgramFixture::controlOpcode(r) == CKestro_RV::OP_SAVE; };
    f.sim->setSlowReplies(isSave, 300);
    std::atomic<int> answers{0};
    QObject::connect(w->drive, &CKestro_RV::saveParaSuccessSignal, w->drive, [&] { ++answers; },
                     Qt::DirectConnection);
    QTemporaryDir dir;
    switch (save) {
    case Save::Table:
        // The table's button holds the window still while the request goes out.
        w->paraTable->pushButton_save->click();
        break;
    case Save::CalibrationImport: {
        const QString path = dir.filePath(QStringLiteral("calibration.txt"));
        QVERIFY(TestFiles::write(path, CalibrationFile::build(CalibrationFile::Image{})));
        f.answerer.queueFileName(path);
        f.widget<QPushButton>(QStringLiteral("pushButton_loadClibData"))->click();
        break;
    }
    case Save::CommandTest: {
        auto* test = new testFun(w);
        test->show();
        test->findChild<QPushButton*>(QStringLiteral("btn_start"))->click();
        QVERIFY(f.waitForRequest(isSave));
        break;
    }
    }
    QVERIFY(f.waitForRequest(isSave));
    QCOMPARE(answers.load(), 0);
    const int boxes = f.answerer.messageBoxCount();

    QElapsedTimer clock;
    clock.start();
    QVERIFY(w->close());
    const qint64 took = clock.elapsed();
    f.closeWindow();
    QVERIFY(answers.load() > 0);
    // The close owns the screen: the answer shows no box, and the close waits for no one.
    QCOMPARE(f.answerer.messageBoxCount(), boxes);
    QVERIFY2(took < 1500, qPrintable(QString::number(took)));
    f.destroyWindow();
    QCOMPARE(f.answerer.messageBoxCount(), boxes);
}

void TestProgramShutdown::closeDuringWork_data()
{
    QTest::addColumn<CloseDuringWork::Work>("work");
    QTest::newRow("single search, every rate") << CloseDuringWork::Work::Search;
    QTest::newRow("range scan 1-254") << CloseDuringWork::Work::Scan;
    QTest::newRow("firmware transfer") << CloseDuringWork::Work::Firmware;
}

void TestProgramShutdown::closeDuringWork()
{
    QFETCH(CloseDuringWork::Work, work);
    ProgramFixture f;
    CloseDuringWork close(f);
    const QString failure = close.run(work);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(!f.window->isVisible());
    // The work ends with the close: nothing more reaches either line.
    f.settle(500);
    QCOMPARE(close.requestsSinceClose(), 0);
    QCOMPARE(close.blocksSinceClose(), 0);
    QVERIFY2(close.workEndedMs < 1500, qPrintable(QString::number(close.workEndedMs)));
}

void TestProgramShutdown::destroyWithoutClose()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    QVERIFY(f.openLine());
    QVERIFY(f.waitUntilOperable());
    QPointer<QTimer> refresh = w->refreshTimer;
    QThread* device = w->deviceThread;
    QThread* pacer = w->pacerThread;
    EndOrder order(w);
    f.destroyWindow(false);
    QVERIFY(refresh.isNull());
    QCOMPARE(order.timer.load(), 1);
    QCOMPARE(order.device.load(), 2);
    QCOMPARE(order.pacer.load(), 3);
    QVERIFY(device->isFinished());
    QVERIFY(pacer->isFinished());
}

void TestProgramShutdown::sleep_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<bool>("processes");
    QTest::newRow("zero") << 0 << false;
    QTest::newRow("negative") << -5 << false;
    QTest::newRow("30 ms") << 30 << true;
}

void TestProgramShutdown::sleep()
{
    QFETCH(int, ms);
    QFETCH(bool, processes);
    ProgramFixture f;
    auto* button = f.widget<QPushButton>("pushButton_ClearFault");
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    bool ran = false;
    QMetaObject::invokeMethod(f.window, [&] { ran = true; }, Qt::QueuedConnection);
    postClick(button);
    QElapsedTimer clock;
    clock.start();
    f.window->Sleep(ms);
    QCOMPARE(ran, processes);
    // The program's own waits take user input, unlike the shutdown's.
    QCOMPARE(clicks.count(), processes ? 1 : 0);
    if (processes)
        QVERIFY(clock.elapsed() >= ms);
    else
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed()))); // at once
    f.settle(50);
}

QTEST_MAIN(TestProgramShutdown)
#include "tst_program_shutdown.moc"
