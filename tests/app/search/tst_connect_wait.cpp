// The search dialogs' wait for the device thread's Connect: an open that succeeds, one
// that fails, and a Connect that does not run within the limit and whose late open is
// undone.

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include "CSerial_KestroRobots_protocol_RV.h"
#include "ConnectWait.h"
#include "EventProcessingWait.h"
#include "PtyPair.h"

class TestConnectWait : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void outcome_data();
    void outcome();
    void stuckConnectGivesUpAtTheLimit();

private:
    // Sets connecting and queues Connect into the device thread, as the dialogs do.
    void requestConnect(const QString& path, int baud)
    {
        codec->connecting = 1;
        QMetaObject::invokeMethod(codec, "Connect", Qt::QueuedConnection,
                                  Q_ARG(QString, path + QLatin1Char(',') + QString::number(baud)));
    }

    static void sleep(int ms) { EventProcessingWait::waitFor(ms); }

    PtyPair* pty = nullptr;
    QThread* device = nullptr;
    CSerial_KestroRobots_protocol_RV* codec = nullptr;
};

void TestConnectWait::init()
{
    pty = new PtyPair;
    QVERIFY(pty->isValid());
    device = new QThread;
    device->start();
    codec = new CSerial_KestroRobots_protocol_RV(nullptr);
    codec->moveToThread(device);
}

void TestConnectWait::cleanup()
{
    CSerial_KestroRobots_protocol_RV* c = codec;
    QMetaObject::invokeMethod(codec, [c] { delete c; }, Qt::BlockingQueuedConnection);
    device->quit();
    device->wait();
    delete device;
    delete pty;
}

void TestConnectWait::outcome_data()
{
    QTest::addColumn<bool>("goodPath");
    QTest::addColumn<bool>("opened");
    QTest::newRow("pty opens") << true << true;
    QTest::newRow("missing port fails") << false << false;
}

void TestConnectWait::outcome()
{
    QFETCH(bool, goodPath);
    QFETCH(bool, opened);
    requestConnect(goodPath ? pty->slavePath() : QStringLiteral("/dev/no-such-tty"), 115200);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(ConnectWait::opened(*codec, &TestConnectWait::sleep), opened);
    QCOMPARE(codec->connecting.load(), 0);
    QVERIFY2(clock.elapsed() < 3000, "the wait ends when Connect does");
}

void TestConnectWait::stuckConnectGivesUpAtTheLimit()
{
    // The device thread is busy for 1.5 s; the Connect queued behind it runs late.
    QMetaObject::invokeMethod(codec, [] { QThread::msleep(1500); }, Qt::QueuedConnection);
    requestConnect(pty->slavePath(), 115200);
    QElapsedTimer clock;
    clock.start();
    int steps = 0;
    const bool opened = ConnectWait::opened(*codec, [&](int ms) { ++steps; sleep(ms); }, 300);
    const qint64 waited = clock.elapsed();
    QVERIFY(!opened);
    QVERIFY2(waited >= 300 && waited < 1400, qPrintable(QString::number(waited)));
    QVERIFY(steps >= 2);
    // The late Connect still clears the flag, but its open is undone: the line, which
    // it did open, ends closed and no search is left holding it.
    QTRY_COMPARE_WITH_TIMEOUT(codec->connecting.load(), 0, 5000);
    bool open = true;
    CSerial_KestroRobots_protocol_RV* c = codec;
    QMetaObject::invokeMethod(codec, [c, &open] { open = c->isConnected(); }, Qt::BlockingQueuedConnection);
    QVERIFY(!open);
    QVERIFY(!codec->connected);
    // Closing hands the line its settings back.
    QVERIFY(pty->waitForBaudRate(PtyPair::kInitialBaud, 2000));
}

QTEST_GUILESS_MAIN(TestConnectWait)
#include "tst_connect_wait.moc"
