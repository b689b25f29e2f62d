// The pacer object alone (its timer and slots are covered with the program): its state
// at construction, and a pacer without an owner, which only polls, through its signal
// across threads.

#include <QtTest>

#include <QThread>

#include "CKestro_RV.h"
#include "mytimer.h"

class TestMytimer : public QObject
{
    Q_OBJECT
private slots:
    void constructedWithAnEmptyRun();
    void withoutOwnerOnlyPolls();
};

void TestMytimer::constructedWithAnEmptyRun()
{
    mytimer pacer(nullptr);
    QCOMPARE(pacer.owner, nullptr);
    // The slot holds (0, 0), so the first operable tick asks for the status.
    QCOMPARE(pacer.pendingCmd, 0);
    QCOMPARE(pacer.pendingVal, 0);
    QCOMPARE(int(pacer.pattern), 0);
    QCOMPARE(int(pacer.cycleCount), 0);
    QVERIFY(pacer.cycleStart.isNull());
}

void TestMytimer::withoutOwnerOnlyPolls()
{
    QThread thread;
    thread.start();
    auto* pacer = new mytimer(nullptr);
    pacer->putOneShot(CKestro_RV::CMD_POS, 1500);
    pacer->startPattern(MotionPattern());
    pacer->moveToThread(&thread);
    // Received in this thread, as the drive object receives them in its own.
    QObject receiver;
    QList<QPair<int, int>> sent;
    connect(pacer, &mytimer::ControlDrv_V0_Signal, &receiver,
            [&sent](int cmd, int val) { sent.append({cmd, val}); });
    QVERIFY(QTest::qWaitFor([&] { return sent.size() >= 3; }, 10000));
    QMetaObject::invokeMethod(pacer, "stop", Qt::BlockingQueuedConnection);
    for (const auto& c : sent)
        QCOMPARE(c, qMakePair(int(CKestro_RV::CMD_STATUS), 0));
    QCOMPARE(pacer->oneShot().cmd, int(CKestro_RV::CMD_POS));
    QMetaObject::invokeMethod(pacer, "deleteLater");
    thread.quit();
    thread.wait();
}

QTEST_MAIN(TestMytimer)
#include "tst_mytimer.moc"
