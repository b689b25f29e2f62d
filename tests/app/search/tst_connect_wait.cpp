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
        codec_->connecting = 1;
        QMetaObject::invokeMethod(codec_, "Connect", Qt::QueuedConnection,
                                  Q_ARG(QString, path + QLatin1Char(',') + QString::number(baud)));
    }

    static void sleep(int ms) { EventProcessingWait::waitFor(ms); }

    PtyPair* pty_ = nullptr;
    QThread* device_ = nullptr;
    CSerial_KestroRobots_protocol_RV* codec_ = nullptr;
};

void TestConnectWait::init()
{
    pty_ = new PtyPair;
    QVERIFY(pty_->isValid());
    device_ = new QThread;
    device_->start();
    codec_ = new CSerial_KestroRobots_protocol_RV(nullptr);
    codec_->moveToThread(device_);
}

void TestConnectWait::cleanup()
{
    CSerial_KestroRobots_protocol_RV* c = codec_;
    QMetaObject::invokeMethod(codec_, [c] { delete c; }, Qt::BlockingQueuedConnection);
    device_->quit();
    device_->wait();
    delete device_;
    delete pty_;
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
    requestConnect(goodPath ? pty_->slavePath() : QStringLiteral("/dev/no-such-tty"), 115200);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(ConnectWait::opened(*codec_, &TestConnectWait::sleep), opened);
    QCOMPARE(codec_->connecting.load(), 0);
    QVERIFY2(clock.elapsed() < 3000, "the wait ends when Connect does");
}

void TestConnectWait::stuckConnectGivesUpAtTheLimit()
{
    // The device thread is busy for 1.5 s; the Connect queued behind it runs late.
    QMetaObject::invokeMethod(codec_, [] { QThread::msleep(1500); }, Qt::QueuedConnection);
    requestConnect(pty_->slavePath(), 115200);
    QElapsedTimer clock;
    clock.start();
    int steps = 0;
    const bool opened = ConnectWait::opened(*codec_, [&](int ms) { ++steps; sleep(ms); }, 300);
    const qint64 waited = clock.elapsed();
    QVERIFY(!opened);
    QVERIFY2(waited >= 300 && waited < 1400, qPrintable(QString::number(waited)));
    QVERIFY(steps >= 2);
    // The late Connect still clears the flag, but its open is undone: the line, which
    // it did open, ends closed and no search is left holding it.
    QTRY_COMPARE_WITH_TIMEOUT(codec_->connecting.load(), 0, 5000);
    bool open = true;
    CSerial_KestroRobots_protocol_RV* c = codec_;
    QMetaObject::invokeMethod(codec_, [c, &open] { open = c->isConnected(); }, Qt::BlockingQueuedConnection);
    QVERIFY(!open);
    QVERIFY(!codec_->connected);
    // Closing hands the line its settings back.
    QVERIFY(pty_->waitForBaudRate(PtyPair::kInitialBaud, 2000));
}

QTEST_GUILESS_MAIN(TestConnectWait)
#include "tst_connect_wait.moc"
