// The serial port over a pseudo-terminal: open, close, reconnect, write gating, and the
// fields other threads follow.

#include <QFileInfo>
#include <QLockFile>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include "CSerial_KestroRobots_protocol_RV.h"
#include "CpuTime.h"
#include "PtyPair.h"

namespace {
// Builds the port argument in the one form Connect accepts: path, a single comma, decimal baud
// rate, as in "/dev/pts/5,115200".
QString arg(const PtyPair& pty, int baud = 115200)
{
    return pty.slavePath() + QLatin1Char(',') + QString::number(baud);
}

// Kept at file scope because a Qt message handler is a plain function pointer and cannot capture a
// local counter. A test sets it to 0 before it installs the handler.
int warningCount = 0;
// While installed this replaces the previous handler, so messages of every severity go unprinted
// and only warnings leave a trace, in the counter.
void countWarnings(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type == QtWarningMsg)
        ++warningCount;
}

const QByteArray kStatusRequest = QByteArray::fromHex("55AA0301040022" "2A");

// The port in a thread of its own, which may write a status request every 10 ms, as the
// pacer's commands arrive in the device thread.
struct PortInThread
{
    explicit PortInThread(bool writing)
    {
        thread.start();
        port = new CSerial_KestroRobots_protocol_RV(nullptr);
        port->moveToThread(&thread);
        if (!writing)
            return;
        run([this] {
            requests = new QTimer(port);
            QObject::connect(requests, &QTimer::timeout, port, [this] { port->writeData(kStatusRequest); });
            requests->start(10);
        });
    }
    ~PortInThread()
    {
        CSerial_KestroRobots_protocol_RV* p = port;
        run([p] { delete p; });
        thread.quit();
        thread.wait();
    }
    // Runs f in the port's thread and waits for it.
    void run(const std::function<void()>& f)
    {
        QMetaObject::invokeMethod(port, f, Qt::BlockingQueuedConnection);
    }

    QThread thread;
    CSerial_KestroRobots_protocol_RV* port = nullptr;
    QTimer* requests = nullptr;
};
}

class TestSerialPort : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void badArgumentsChangeNothing_data();
    void badArgumentsChangeNothing();
    void openAppliesLineSettings();
    void nonNumericBaudStillOpens_data();
    void nonNumericBaudStillOpens();
    void reconnectMovesToSecondLine();
    void failedOpenAfterGoodOneKeepsError();
    void writesOnlyWhileConnectedAndOpen();
    void disconnectBeforeConnectDoesNothing();
    void disconnectClosesLine();
    void reconnectDropsHalfReceivedFrame();
    void portNameCopyIsStable();
    void ptyNumberLockedElsewhereIsPassedOver();
    void hangUpClosesThePortAndLeavesTheThreadIdle_data();
    void hangUpClosesThePortAndLeavesTheThreadIdle();
    void errorsAfterTheOpen_data();
    void errorsAfterTheOpen();
};

// Pins the state before the first Connect. The serial port object does not exist yet, and the
// error field holds a marker of its own, because 0 there means an open without error.
void TestSerialPort::defaults()
{
    CSerial_KestroRobots_protocol_RV port(nullptr);
    QCOMPARE(port.portName, QStringLiteral("com1"));
    QCOMPARE(port.GetPortComName(), QStringLiteral("com1"));
    QCOMPARE(port.baudRate.load(), 115200);
    QCOMPARE(port.connected.load(), false);
    QCOMPARE(port.connecting.load(), 0);
    QCOMPARE(port.lastSerialError.load(), SERIAL_NOT_OPENED);
    // -1 means that no frame is recorded; 0 could not serve, since it is a usable register number.
    QCOMPARE(port.frameDeviceAdd.load(), -1);
    QCOMPARE(port.frameTypeCmd.load(), -1);
    QCOMPARE(port.frameRegAdd.load(), -1);
    QCOMPARE(port.dataBits, 8);
    QCOMPARE(port.parity, 0);
    QCOMPARE(port.stopBits, 1);
    QCOMPARE(port.flowControl, 0);
    QCOMPARE(port.parseState, 0);
    QCOMPARE(port.lastBatchTime, qint64(0));
    QVERIFY(port.serialPort == nullptr);
    QCOMPARE(port.isConnected(), false);
}

// Each row splits into a number of parts other than two: one for "COM3" and for the empty string,
// three for ",,".
void TestSerialPort::badArgumentsChangeNothing_data()
{
    QTest::addColumn<QString>("para");
    QTest::newRow("no comma") << QStringLiteral("COM3");
    QTest::newRow("two commas") << QStringLiteral("COM3,115200,1");
    QTest::newRow("empty") << QString();
    QTest::newRow("only commas") << QStringLiteral(",,");
}

// The argument has to be checked before Connect touches anything: a refused one must neither
// rename the port, nor create the serial port object, nor leave connecting raised.
void TestSerialPort::badArgumentsChangeNothing()
{
    QFETCH(QString, para);
    CSerial_KestroRobots_protocol_RV port(nullptr);
    port.connected = true; // set from outside, as the device list does
    port.Connect(para);
    QCOMPARE(port.connecting.load(), 0);
    QCOMPARE(port.portName, QStringLiteral("com1"));
    QCOMPARE(port.baudRate.load(), 115200);
    QCOMPARE(port.connected.load(), true);
    QVERIFY(port.serialPort == nullptr);
    QCOMPARE(port.lastSerialError.load(), SERIAL_NOT_OPENED);
}

// The rate differs from the default 115200, so a port that ignored its argument would fail here.
void TestSerialPort::openAppliesLineSettings()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    CSerial_KestroRobots_protocol_RV port(nullptr);
    port.Connect(arg(pty, 921600));
    QCOMPARE(port.connected.load(), true);
    QCOMPARE(port.connecting.load(), 0);
    QCOMPARE(port.lastSerialError.load(), 0);
    QCOMPARE(port.portName, pty.slavePath());
    QCOMPARE(port.baudRate.load(), 921600);
    QVERIFY(port.isConnected());
    // Asked of the pty and not of QSerialPort, which shows that the rate reached the line itself.
    QCOMPARE(pty.slaveBaudRate(), 921600);
    // As a child the serial port object follows its owner through moveToThread and is deleted
    // along with it.
    QVERIFY(port.serialPort->parent() == &port);
    QCOMPARE(port.serialPort->dataBits(), QSerialPort::Data8);
    QCOMPARE(port.serialPort->parity(), QSerialPort::NoParity);
    QCOMPARE(port.serialPort->stopBits(), QSerialPort::OneStop);
    QCOMPARE(port.serialPort->flowControl(), QSerialPort::NoFlowControl);
}

void TestSerialPort::nonNumericBaudStillOpens_data()
{
    QTest::addColumn<QString>("baudPart");
    QTest::newRow("empty") << QString();
    QTest::newRow("word") << QStringLiteral("fast");
    // 0x1C200 is 115200 in hex, but the rate is read as decimal only, so this text gives 0 like
    // the other two rows.
    QTest::newRow("hex") << QStringLiteral("0x1C200");
}

// A rate that cannot be read becomes 0 and does not stop the open: the port counts as connected,
// and only lastSerialError tells that something was refused.
void TestSerialPort::nonNumericBaudStillOpens()
{
    QFETCH(QString, baudPart);
    PtyPair pty;
    QVERIFY(pty.isValid());
    CSerial_KestroRobots_protocol_RV port(nullptr);
    port.Connect(pty.slavePath() + QLatin1Char(',') + baudPart);
    QCOMPARE(port.baudRate.load(), 0);
    QCOMPARE(port.connected.load(), true);
    QCOMPARE(port.connecting.load(), 0);
#ifdef Q_OS_LINUX
    // Qt on Linux refuses the rate 0 and records it as an unsupported operation.
    QCOMPARE(port.lastSerialError.load(), int(QSerialPort::UnsupportedOperationError));
#else
    QVERIFY(port.lastSerialError.load() != SERIAL_NOT_OPENED);
#endif
}

// Connecting again without a Disconnect must release the old line, keep the same serial port
// object and leave a single reader attached to it.
void TestSerialPort::reconnectMovesToSecondLine()
{
    PtyPair first;
    PtyPair second;
    QVERIFY(first.isValid() && second.isValid());
    CSerial_KestroRobots_protocol_RV port(nullptr);
    QSignalSpy frames(&port, &CSerial_KestroRobots_protocol_RV::receivedFrame);

    port.Connect(arg(first));
    QVERIFY(port.connected);
    QSerialPort* const serial = port.serialPort;
    // The first line has to be seen at 115200 before the switch; otherwise finding it at its
    // initial rate later would prove nothing about the close.
    QVERIFY(first.waitForBaudRate(115200, 1000));

    port.Connect(arg(second, 57600));
    QVERIFY(port.connected);
    QVERIFY(port.serialPort == serial); // the same object is reused
    QCOMPARE(port.GetPortComName(), second.slavePath());
    // Closing the first line hands its settings back: the first pty sees the close.
    QVERIFY(first.waitForBaudRate(PtyPair::kInitialBaud, 1000));
    QCOMPARE(second.slaveBaudRate(), 57600);

    // Writes reach only the second line.
    port.writeFrame(1, 0x04, 0, QByteArray(1, char(0x22)));
    QCOMPARE(second.readMaster(kStatusRequest.size(), 1000), kStatusRequest);
    QVERIFY(first.readMasterUntilQuiet(50, 200).isEmpty());

    // Every chunk on the new line is read exactly once (one readyRead connection).
    const QByteArray reply = QByteArray::fromHex("AA550301010418" "21");
    // Waiting for each frame before sending the next keeps the three replies in separate reads.
    for (int i = 0; i < 3; ++i) {
        QVERIFY(second.writeMaster(reply));
        QTRY_COMPARE_WITH_TIMEOUT(frames.count(), i + 1, 2000);
    }
    // The wait above ends as soon as the count matches, so a duplicate of the last frame needs
    // this extra time to show up.
    QTest::qWait(50);
    QCOMPARE(frames.count(), 3);
}

// After a failed open the new name is already stored while lastSerialError still holds the 0 of
// the earlier good open. Code that wants to know whether the port is usable must look at connected
// or isConnected().
void TestSerialPort::failedOpenAfterGoodOneKeepsError()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    CSerial_KestroRobots_protocol_RV port(nullptr);
    port.Connect(arg(pty));
    QCOMPARE(port.lastSerialError.load(), 0);
    port.Connect(QStringLiteral("/dev/no-such-serial-line,115200"));
    QCOMPARE(port.connected.load(), false);
    QCOMPARE(port.connecting.load(), 0);
    QCOMPARE(port.lastSerialError.load(), 0);
    QCOMPARE(port.portName, QStringLiteral("/dev/no-such-serial-line"));
    QVERIFY(!port.isConnected());

    // A failed first open leaves the not-opened marker.
    CSerial_KestroRobots_protocol_RV fresh(nullptr);
    fresh.Connect(QStringLiteral("/dev/no-such-serial-line,115200"));
    QCOMPARE(fresh.lastSerialError.load(), SERIAL_NOT_OPENED);
    QCOMPARE(fresh.connected.load(), false);
    // The object is created before the open is tried, so a non-null pointer does not mean an open
    // port.
    QVERIFY(fresh.serialPort != nullptr);
}

// A write goes out only if the serial port object exists, connected is set and the port is open.
// The three last-frame fields are cleared to -1 by a write that goes out and kept by a dropped
// one, which makes them the witness in each step.
void TestSerialPort::writesOnlyWhileConnectedAndOpen()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    CSerial_KestroRobots_protocol_RV port(nullptr);
    const QByteArray bytes("\x01\x02\x03", 3);

    // No serial port object yet, even though marked connected: dropped, fields kept.
    port.connected = true;
    port.frameDeviceAdd = 5;
    port.frameTypeCmd = 6;
    port.frameRegAdd = 7;
    port.writeData(bytes);
    QCOMPARE(port.frameDeviceAdd.load(), 5);
    QCOMPARE(port.frameTypeCmd.load(), 6);
    QCOMPARE(port.frameRegAdd.load(), 7);

    port.Connect(arg(pty));
    // Set after Connect, so the values are in place right before the write, whatever Connect does
    // to them.
    port.frameDeviceAdd = 5;
    port.frameTypeCmd = 6;
    port.frameRegAdd = 7;
    // The line itself stays open here, so the flag alone must hold the bytes back.
    port.connected = false;
    port.writeData(bytes);
    QCOMPARE(port.frameTypeCmd.load(), 6);
    QVERIFY(pty.readMasterUntilQuiet(50, 200).isEmpty());

    port.connected = true;
    port.writeData(bytes);
    QCOMPARE(pty.readMaster(3, 1000), bytes);
    QCOMPARE(port.frameDeviceAdd.load(), -1);
    QCOMPARE(port.frameTypeCmd.load(), -1);
    QCOMPARE(port.frameRegAdd.load(), -1);

    // Closed behind a connected flag set from outside: dropped without a warning.
    port.Disconnect();
    port.connected = true;
    port.frameTypeCmd = 6;
    warningCount = 0;
    // Writing to a closed QIODevice makes Qt warn, which would reveal a missing check for an open
    // port.
    const QtMessageHandler previous = qInstallMessageHandler(countWarnings);
    port.writeData(bytes);
    // Restored before the comparisons, because a failing QCOMPARE returns from the test at once
    // and would leave the counting handler installed for the tests after it.
    qInstallMessageHandler(previous);
    QCOMPARE(warningCount, 0);
    QCOMPARE(port.frameTypeCmd.load(), 6);
}

// Without a serial port object Disconnect returns early and leaves even the connected flag as it
// was.
void TestSerialPort::disconnectBeforeConnectDoesNothing()
{
    CSerial_KestroRobots_protocol_RV port(nullptr);
    port.connected = true;
    port.Disconnect();
    QCOMPARE(port.connected.load(), true);
    QVERIFY(port.serialPort == nullptr);
}

// A normal close is no error, so lastSerialError stays 0; the pty going back to its initial rate
// proves that the line was really released.
void TestSerialPort::disconnectClosesLine()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    CSerial_KestroRobots_protocol_RV port(nullptr);
    port.Connect(arg(pty));
    port.Disconnect();
    QCOMPARE(port.connected.load(), false);
    QVERIFY(!port.isConnected());
    QCOMPARE(port.lastSerialError.load(), 0);
    QVERIFY(pty.waitForBaudRate(PtyPair::kInitialBaud, 1000));
}

// The parser state belongs to one line. If it survived the reconnect, AA 55 03 01 01 from the
// first line and 04 18 21 from the second would join into a valid frame that no device sent.
void TestSerialPort::reconnectDropsHalfReceivedFrame()
{
    PtyPair first;
    PtyPair second;
    QVERIFY(first.isValid() && second.isValid());
    CSerial_KestroRobots_protocol_RV port(nullptr);
    QSignalSpy frames(&port, &CSerial_KestroRobots_protocol_RV::receivedFrame);
    port.Connect(arg(first));
    // Header, length and part of the payload, then the line goes.
    QVERIFY(first.writeMaster(QByteArray::fromHex("AA55030101")));
    // Shows that the five bytes were parsed before the reconnect; without it they might still be
    // unread and the test would pass without checking the reset.
    QTRY_COMPARE_WITH_TIMEOUT(port.parseState, 3, 2000);

    port.Connect(arg(second));
    QCOMPARE(port.parseState, 0);
    QCOMPARE(port.byteCount, 0);
    QCOMPARE(port.runningSum, quint8(0));
    QVERIFY(port.rxFrame.isEmpty());
    // The rest of a frame on the new line cannot complete the old one.
    QVERIFY(second.writeMaster(QByteArray::fromHex("041821")));
    QTest::qWait(100);
    QCOMPARE(frames.count(), 0);
    // A whole frame afterwards shows that the stray bytes did not leave the parser stuck.
    QVERIFY(second.writeMaster(QByteArray::fromHex("AA55030101041821")));
    QTRY_COMPARE_WITH_TIMEOUT(frames.count(), 1, 2000);
}

// The name taken earlier is a value of its own and must not change when Connect stores a new one.
void TestSerialPort::portNameCopyIsStable()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    CSerial_KestroRobots_protocol_RV port(nullptr);
    const QString before = port.GetPortComName();
    port.Connect(arg(pty));
    QCOMPARE(before, QStringLiteral("com1"));
    QCOMPARE(port.GetPortComName(), pty.slavePath());
}

void TestSerialPort::hangUpClosesThePortAndLeavesTheThreadIdle_data()
{
    QTest::addColumn<bool>("writing");
    // A write to a line that hung up fails as a resource error; a read sees end of file.
    QTest::newRow("requests going out") << true;
    QTest::newRow("quiet line") << false;
}

void TestSerialPort::hangUpClosesThePortAndLeavesTheThreadIdle()
{
    QFETCH(bool, writing);
    auto pty = std::make_unique<PtyPair>();
    QVERIFY(pty->isValid());
    PortInThread rig(writing);
    CSerial_KestroRobots_protocol_RV* port = rig.port;
    rig.run([&] { port->Connect(arg(*pty)); });
    QVERIFY(port->connected);
    if (writing)
        QCOMPARE(pty->readMaster(kStatusRequest.size() * 3, 2000).size(), kStatusRequest.size() * 3);

    pty->hangUp();
    QTRY_VERIFY_WITH_TIMEOUT(!port->connected, 5000);
    QCOMPARE(port->lastSerialError.load(), int(QSerialPort::ResourceError));
    bool open = true;
    rig.run([&] { open = port->isConnected(); });
    QVERIFY(!open);

    // The thread goes on taking requests, which the closed port drops, without spinning.
    const double cpuBefore = CpuTime::threadSecondsOf(port);
    QTest::qWait(3000);
    const double cpuMs = (CpuTime::threadSecondsOf(port) - cpuBefore) * 1000.0;
    QVERIFY2(cpuMs < 300, qPrintable(QStringLiteral("%1 ms of CPU in 3 s").arg(cpuMs)));

    // A later Connect to a line that is there opens as before.
    PtyPair next;
    QVERIFY(next.isValid());
    rig.run([&] { port->Connect(arg(next)); });
    QVERIFY(port->connected);
    QCOMPARE(port->lastSerialError.load(), 0);
    rig.run([&] { port->writeData(kStatusRequest); });
    QCOMPARE(next.readMaster(kStatusRequest.size(), 2000), kStatusRequest);
}

void TestSerialPort::errorsAfterTheOpen_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("closes");
    QTest::newRow("resource: the device is gone") << int(QSerialPort::ResourceError) << true;
    QTest::newRow("write") << int(QSerialPort::WriteError) << false;
    QTest::newRow("read") << int(QSerialPort::ReadError) << false;
    QTest::newRow("parity") << int(QSerialPort::ParityError) << false;
    QTest::newRow("framing") << int(QSerialPort::FramingError) << false;
    QTest::newRow("timeout") << int(QSerialPort::TimeoutError) << false;
    QTest::newRow("unknown") << int(QSerialPort::UnknownError) << false;
}

void TestSerialPort::errorsAfterTheOpen()
{
    QFETCH(int, error);
    QFETCH(bool, closes);
    PtyPair pty;
    QVERIFY(pty.isValid());
    CSerial_KestroRobots_protocol_RV port(nullptr);
    port.Connect(arg(pty));
    QVERIFY(port.connected);
    // As the serial port object reports an error of the line.
    QVERIFY(QMetaObject::invokeMethod(port.serialPort, "errorOccurred", Qt::DirectConnection,
                                      Q_ARG(QSerialPort::SerialPortError, QSerialPort::SerialPortError(error))));
    QCOMPARE(port.connected.load(), !closes);
    QCOMPARE(port.isConnected(), !closes);
    QCOMPARE(port.lastSerialError.load(), closes ? error : 0);
    port.writeFrame(1, 0x04, 0, QByteArray(1, char(0x22)));
    QCOMPARE(pty.readMasterUntilQuiet(50, 500), closes ? QByteArray() : kStatusRequest);
}

void TestSerialPort::ptyNumberLockedElsewhereIsPassedOver()
{
    // The fixture itself on a shared machine: a lock left on a pty number (here held by
    // this process, as a process that keeps a port open after its pty went away holds
    // it) must not make the next fixture's line impossible to open.
    QString freed;
    {
        // The inner scope destroys this pty, which frees its number for the kernel to hand out
        // again.
        PtyPair first;
        QVERIFY(first.isValid());
        freed = first.slavePath();
    }
    QString lockPath;
    for (const QString& file : PtyPair::serialPortLockFiles(freed))
        if (QFileInfo(QFileInfo(file).path()).isWritable()) {
            lockPath = file; // the folder QSerialPort takes
            break;
        }
    QVERIFY(!lockPath.isEmpty());
    // Declared before the pty and the port, so it is destroyed after them and the lock is held for
    // as long as they exist.
    QLockFile lock(lockPath);
    // A timeout of 0 makes this fail at once, without waiting, if the lock is already taken.
    QVERIFY(lock.tryLock(0));
    PtyPair pty; // the kernel hands out the lowest free number, most likely the freed one
    QVERIFY(pty.isValid());
    QVERIFY(pty.slavePath() != freed);
    CSerial_KestroRobots_protocol_RV port(nullptr);
    port.Connect(pty.slavePath() + QStringLiteral(",115200"));
    QVERIFY(port.connected);
}

QTEST_MAIN(TestSerialPort)
#include "tst_serialport.moc"
