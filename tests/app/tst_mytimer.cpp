// The pacer object itself: its precise tick timer, the period and its guard, stop and
// start, and a pacer without an owner, which only polls, through its signal across
// threads.

#include <QtTest>

#include <QThread>
#include <QTimer>

#include "CKestro_RV.h"
#include "mytimer.h"

// Exercises the pacer without a main window or drive, always with a null owner. Three cases look
// straight at its fields and its tick timer in the test's own thread. The last one moves the pacer
// to a worker thread and collects what its signal delivers back, so there the order of set-up,
// move, stop and deletion matters.
class TestMytimer : public QObject
{
    Q_OBJECT
private slots:
    void constructedTicking();
    void setPeriod_data();
    void setPeriod();
    void stopAndStart();
    void withoutOwnerOnlyPolls();
};

void TestMytimer::constructedTicking()
{
    mytimer pacer(nullptr);
    QVERIFY(pacer.tickTimer->isActive());
    QCOMPARE(pacer.tickTimer->timerType(), Qt::PreciseTimer);
    QCOMPARE(pacer.tickTimer->interval(), 10);
    QCOMPARE(pacer.tickTimer->parent(), &pacer);
    QCOMPARE(pacer.period, 10);
    QCOMPARE(pacer.owner, nullptr);
    QCOMPARE(pacer.pendingCmd, 0);
    QCOMPARE(int(pacer.cycleCount), 0);
}

void TestMytimer::setPeriod_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("period");

    QTest::newRow("20") << 20 << 20;
    QTest::newRow("100") << 100 << 100;
    // Zero and negative periods leave the constructor's 10 in place, in the field and in the timer
    // alike.
    QTest::newRow("0 is ignored") << 0 << 10;
    QTest::newRow("negative is ignored") << -40 << 10;
}

void TestMytimer::setPeriod()
{
    QFETCH(int, asked);
    mytimer pacer(nullptr);
    pacer.setPeriod_slot(asked);
    QTEST(pacer.period, "period");
    QTEST(pacer.tickTimer->interval(), "period");
    QVERIFY(pacer.tickTimer->isActive());
}

void TestMytimer::stopAndStart()
{
    mytimer pacer(nullptr);
    // A period other than the default 10, so that the last check shows start() keeping the period
    // that was set.
    pacer.setPeriod_slot(40);
    pacer.stop();
    QVERIFY(!pacer.tickTimer->isActive());
    pacer.start();
    QVERIFY(pacer.tickTimer->isActive());
    QCOMPARE(pacer.tickTimer->interval(), 40);
}

void TestMytimer::withoutOwnerOnlyPolls()
{
    QThread thread;
    thread.start();
    auto* pacer = new mytimer(nullptr);
    // A one-shot command and a pattern are both handed over before the move, while the pacer still
    // belongs to this thread.
    pacer->putOneShot(CKestro_RV::CMD_POS, 1500);
    pacer->startPattern(MotionPattern());
    pacer->moveToThread(&thread);
    // Received in this thread, as the drive object receives them in its own.
    QObject receiver;
    QList<QPair<int, int>> sent;
    connect(pacer, &mytimer::ControlDrv_V0_Signal, &receiver,
            [&sent](int cmd, int val) { sent.append({cmd, val}); });
    QVERIFY(QTest::qWaitFor([&] { return sent.size() >= 3; }, 10000));
    // Runs stop() in the pacer's own thread, as a QTimer must be stopped there, and waits until it
    // has returned.
    QMetaObject::invokeMethod(pacer, "stop", Qt::BlockingQueuedConnection);
    for (const auto& c : sent)
        QCOMPARE(c, qMakePair(int(CKestro_RV::CMD_STATUS), 0));
    // The command is still held: without an owner it was neither sent nor dropped.
    QCOMPARE(pacer->oneShot().cmd, int(CKestro_RV::CMD_POS));
    QMetaObject::invokeMethod(pacer, "deleteLater");
    thread.quit();
    thread.wait();
}

QTEST_MAIN(TestMytimer)
#include "tst_mytimer.moc"
