// The RV frame codec and its two variants on the wire: request bytes as the drive sees
// them, replies cut into frames, sums, time stamps, and a device object bound to a codec.

#include <QDateTime>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "CKestro_device_Base.h"
#include "CSerial_CAN_USB_protocol.h"
#include "CSerial_KestroRobots_protocol1.h"
#include "CSerial_KestroRobots_protocol2.h"
#include "CSerial_KestroRobots_protocol_RV.h"
#include "CSerial_TM07_BLE_Transmission_protocol.h"
#include "FrameText.h"
#include "PtyPair.h"
#include "RecordingDevice.h"

namespace {
enum CodecKind { RV = 0, Protocol1 = 1, Protocol2 = 2 };

std::unique_ptr<CSerialPort> makeCodec(int kind)
{
    switch (kind) {
    case Protocol1: return std::make_unique<CSerial_KestroRobots_protocol1>(nullptr);
    case Protocol2: return std::make_unique<CSerial_KestroRobots_protocol2>(nullptr);
    default: return std::make_unique<CSerial_KestroRobots_protocol_RV>(nullptr);
    }
}

// Connects a codec to a fresh pty at 115200.
struct Line
{
    // The pty is declared first so that it exists before the codec opens its slave end, and goes
    // away last, after the spy and the codec.
    PtyPair pty;
    std::unique_ptr<CSerialPort> codec;
    std::unique_ptr<QSignalSpy> frames;

    explicit Line(int kind)
        : codec(makeCodec(kind))
    {
        codec->Connect(pty.slavePath() + QStringLiteral(",115200"));
        // The SIGNAL() string is matched at run time, so a changed signature would still compile
        // and just leave the spy invalid. ok() reports that to the test, along with a bad pty or a
        // codec that did not connect.
        frames = std::make_unique<QSignalSpy>(codec.get(), SIGNAL(receivedFrame(int,int,int,QByteArray,qlonglong)));
    }
    bool ok() const { return pty.isValid() && codec->connected && frames->isValid(); }
};

}

class TestRvCodec : public QObject
{
    Q_OBJECT
private slots:
    void encodesRequests_data();
    void encodesRequests();
    void oversizedDataSendsNothing_data();
    void oversizedDataSendsNothing();
    void readsReplies_data();
    void readsReplies();
    void splitReplyCompletesInSumRun();
    void stampsSpreadOverRun();
    void stampsFirstRunAndClockBackwards_data();
    void stampsFirstRunAndClockBackwards();
    void emptyCodecsSendAndDeliverNothing();
    void deviceBaseBoundToCodec();
};

void TestRvCodec::encodesRequests_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("cmd");
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("wire");
    // An RV request is 55 AA, length, id, command, one register byte, data and a sum. The length
    // counts command, register and data, so one data byte gives 3. The sum adds the bytes from the
    // length to the end of the data and keeps the low 8 bits: 03+01+01+04+18 = 21 in hex.
    QTest::newRow("rv read reg 4") << int(RV) << 1 << 0x01 << 4 << hexBytes("18") << hexBytes("55 AA 03 01 01 04 18 21");
    QTest::newRow("rv broadcast control") << int(RV) << 0xFF << 0x04 << 0 << hexBytes("22") << hexBytes("55 AA 03 FF 04 00 22 28");
    QTest::newRow("rv status request") << int(RV) << 1 << 0x04 << 0 << hexBytes("22") << hexBytes("55 AA 03 01 04 00 22 2A");
    QTest::newRow("rv position 1000") << int(RV) << 1 << 0x21 << 0x37 << hexBytes("E8 03") << hexBytes("55 AA 04 01 21 37 E8 03 48");
    QTest::newRow("rv force zero") << int(RV) << 1 << 0x02 << 0x1F << hexBytes("01 00") << hexBytes("55 AA 04 01 02 1F 01 00 27");
    QTest::newRow("rv low 8 bits only") << int(RV) << 0x101 << 0x104 << 0x100 << QByteArray() << hexBytes("55 AA 02 01 04 00 07");
    // Protocol1 sends the register as two bytes, low first, so 0x0102 becomes 02 01 and a frame
    // without data has length 3.
    QTest::newRow("p1 two-byte register") << int(Protocol1) << 1 << 2 << 0x0102 << QByteArray() << hexBytes("55 AA 03 01 02 02 01 09");
    QTest::newRow("p1 with data") << int(Protocol1) << 3 << 1 << 0x1234 << hexBytes("02") << hexBytes("55 AA 04 03 01 34 12 02 50");
    // Protocol2 puts the id before the length, and its length is the data size plus 5: 5 without
    // data, 7 with two bytes.
    QTest::newRow("p2 id before length") << int(Protocol2) << 1 << 2 << 0x0102 << QByteArray() << hexBytes("55 AA 01 05 02 02 01 0B");
    QTest::newRow("p2 with data") << int(Protocol2) << 7 << 2 << 0x1234 << hexBytes("AB CD") << hexBytes("55 AA 07 07 02 34 12 AB CD CE");
}

void TestRvCodec::encodesRequests()
{
    QFETCH(int, kind);
    QFETCH(int, id);
    QFETCH(int, cmd);
    QFETCH(int, address);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, wire);
    Line line(kind);
    QVERIFY(line.ok());
    // A value is planted so that the -1 checked below shows that writeFrame() cleared the field,
    // not merely that no reply had arrived yet.
    line.codec->frameTypeCmd = 3;
    line.codec->writeFrame(id, cmd, address, data);
    QCOMPARE(line.codec->txFrame, wire);
    QCOMPARE(line.codec->frameTypeCmd.load(), -1);
    QCOMPARE(line.pty.readMaster(wire.size(), 2000).toHex(' '), wire.toHex(' '));
    QVERIFY(line.pty.readMasterUntilQuiet(30, 100).isEmpty());
}

void TestRvCodec::oversizedDataSendsNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("largest");
    // The limit is what a one-byte length can hold: RV counts 2 bytes besides the data, Protocol1
    // 3 and Protocol2 5, which leaves 253, 252 and 250.
    QTest::newRow("rv") << int(RV) << 253;
    QTest::newRow("p1") << int(Protocol1) << 252;
    QTest::newRow("p2") << int(Protocol2) << 250;
}

void TestRvCodec::oversizedDataSendsNothing()
{
    QFETCH(int, kind);
    QFETCH(int, largest);
    Line line(kind);
    QVERIFY(line.ok());
    line.codec->writeFrame(1, 2, 3, QByteArray(largest + 1, char(0x11)));
    QVERIFY(line.pty.readMasterUntilQuiet(50, 200).isEmpty());

    // The largest data field still goes out, with a length byte of 255.
    line.codec->writeFrame(1, 2, 3, QByteArray(largest, char(0x11)));
    // The whole frame is the data plus 7 bytes for RV and 8 for the others, whose register takes
    // two bytes. Protocol2 has the length at index 3, behind the id.
    const QByteArray sent = line.pty.readMaster(largest + 7 + (kind == RV ? 0 : 1), 2000);
    QCOMPARE(sent.size(), largest + 7 + (kind == RV ? 0 : 1));
    QCOMPARE(quint8(sent.at(kind == Protocol2 ? 3 : 2)), quint8(255));
}

void TestRvCodec::readsReplies_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QStringList>("expected");
    using Chunks = QList<QByteArray>;
    QTest::newRow("rv good") << int(RV) << Chunks{hexBytes("AA 55 03 01 01 04 18 21")} << QStringList{"1,1,4,18"};
    QTest::newRow("rv bad sum") << int(RV) << Chunks{hexBytes("AA 55 03 01 01 04 18 22")} << QStringList{};
    QTest::newRow("rv bad sum then good") << int(RV) << Chunks{hexBytes("AA 55 03 01 01 04 18 22 AA 55 03 01 01 04 18 21")}
                                         << QStringList{"1,1,4,18"};
    // The second AA must count as a new possible start; a parser that dropped it and began its
    // search afresh would miss the 55 that follows.
    QTest::newRow("rv repeated first header byte") << int(RV) << Chunks{hexBytes("AA AA 55 03 01 01 04 18 21")}
                                                  << QStringList{"1,1,4,18"};
    QTest::newRow("rv request order rejected") << int(RV) << Chunks{hexBytes("55 AA 03 01 01 04 18 21")} << QStringList{};
    QTest::newRow("rv garbage before header") << int(RV) << Chunks{hexBytes("00 12 55 AA 55 03 01 01 04 18 21")}
                                             << QStringList{"1,1,4,18"};
    // The sum is right in this row and the next (01+01+04 = 06, 00+07 = 07), so it is the length
    // that keeps them from being delivered: below 2 there is no room for both command and
    // register.
    QTest::newRow("rv length 1 skipped") << int(RV) << Chunks{hexBytes("AA 55 01 01 04 06")} << QStringList{};
    QTest::newRow("rv length 0 skipped") << int(RV) << Chunks{hexBytes("AA 55 00 07 07")} << QStringList{};
    QTest::newRow("rv length 2 no data") << int(RV) << Chunks{hexBytes("AA 55 02 01 20 00 23")} << QStringList{"1,32,0,"};
    // AA 55 inside the data must not start a new frame; the length decides where this one ends.
    // The sum is 109 in hex, sent as 09.
    QTest::newRow("rv header bytes in payload") << int(RV) << Chunks{hexBytes("AA 55 04 01 01 04 AA 55 09")}
                                               << QStringList{"1,1,4,AA55"};
    QTest::newRow("rv unsigned id and command") << int(RV) << Chunks{hexBytes("AA 55 03 FF 80 10 33 C5")}
                                               << QStringList{"255,128,16,33"};
    QTest::newRow("rv two frames one chunk") << int(RV) << Chunks{hexBytes("AA 55 03 01 01 04 18 21 AA 55 03 02 01 05 01 0C")}
                                            << QStringList{"1,1,4,18", "2,1,5,01"};
    QTest::newRow("rv frame across chunks") << int(RV) << Chunks{hexBytes("AA 55 03 01"), hexBytes("01 04"), hexBytes("18 21")}
                                           << QStringList{"1,1,4,18"};
    // Protocol1 reads the register as a signed 16-bit number, so FF FF is -1. The Protocol2 row
    // with 34 F2 expects 62004, the unsigned reading of 0xF234.
    QTest::newRow("p1 signed register -1") << int(Protocol1) << Chunks{hexBytes("AA 55 03 01 02 FF FF 04")}
                                          << QStringList{"1,2,-1,"};
    QTest::newRow("p1 register and data") << int(Protocol1) << Chunks{hexBytes("AA 55 04 01 02 02 01 7F 89")}
                                         << QStringList{"1,2,258,7F"};
    QTest::newRow("p1 three-byte frame skipped") << int(Protocol1) << Chunks{hexBytes("AA 55 02 01 02 03 08")}
                                                << QStringList{};
    QTest::newRow("p2 good") << int(Protocol2) << Chunks{hexBytes("AA 55 01 05 02 02 01 0B")} << QStringList{"1,2,258,"};
    QTest::newRow("p2 with data, unsigned register") << int(Protocol2) << Chunks{hexBytes("AA 55 07 07 02 34 F2 AB CD AE")}
                                                    << QStringList{"7,2,62004,ABCD"};
    // After a length of 0 or 1 the next AA 55 follows at once, with no sum between, so the parser
    // has to look for a header right behind the length byte or it would lose the good frame.
    QTest::newRow("p2 length 0 dropped, next delivered")
        << int(Protocol2) << Chunks{hexBytes("AA 55 01 00 AA 55 01 05 02 02 01 0B")} << QStringList{"1,2,258,"};
    QTest::newRow("p2 length 1 dropped, next delivered")
        << int(Protocol2) << Chunks{hexBytes("AA 55 01 01 AA 55 01 05 02 02 01 0B")} << QStringList{"1,2,258,"};
    // Lengths 2 to 4 come with a correct sum but end before the second register byte; 5 is the
    // shortest length that is delivered.
    QTest::newRow("p2 length 2 skipped") << int(Protocol2) << Chunks{hexBytes("AA 55 01 02 03")} << QStringList{};
    QTest::newRow("p2 length 3 skipped") << int(Protocol2) << Chunks{hexBytes("AA 55 01 03 02 06")} << QStringList{};
    QTest::newRow("p2 length 4 skipped") << int(Protocol2) << Chunks{hexBytes("AA 55 01 04 02 02 09")} << QStringList{};
    QTest::newRow("p2 bad sum") << int(Protocol2) << Chunks{hexBytes("AA 55 01 05 02 02 01 0C")} << QStringList{};
}

void TestRvCodec::readsReplies()
{
    QFETCH(int, kind);
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QStringList, expected);
    Line line(kind);
    QVERIFY(line.ok());
    // The pause gives the event loop time to read one chunk before the next is written, so a split
    // frame arrives in pieces.
    for (const QByteArray& chunk : chunks) {
        QVERIFY(line.pty.writeMaster(chunk));
        QTest::qWait(20);
    }
    // With nothing expected there is no count to wait for, so a fixed 100 ms gives a wrong frame
    // time to show up. The further 20 ms does the same for a surplus frame.
    if (expected.isEmpty())
        QTest::qWait(100);
    else
        QTRY_COMPARE_WITH_TIMEOUT(line.frames->count(), expected.size(), 2000);
    QTest::qWait(20);
    QCOMPARE(framesText(*line.frames), expected);
    if (!expected.isEmpty()) {
        // The last-frame fields describe the last delivered frame.
        const QStringList last = expected.last().split(QLatin1Char(','));
        QCOMPARE(line.codec->frameDeviceAdd.load(), last.at(0).toInt());
        QCOMPARE(line.codec->frameTypeCmd.load(), last.at(1).toInt());
        QCOMPARE(line.codec->frameRegAdd.load(), last.at(2).toInt());
    }
}

void TestRvCodec::splitReplyCompletesInSumRun()
{
    Line line(RV);
    QVERIFY(line.ok());
    const QByteArray reply = hexBytes("AA 55 03 01 01 04 18 21");
    qint64 previousRun = line.codec->lastBatchTime;
    for (int i = 0; i < reply.size(); ++i) {
        QVERIFY(line.pty.writeMaster(reply.mid(i, 1)));
        // Every run moves the batch time, also those that complete nothing.
        QTRY_VERIFY_WITH_TIMEOUT(line.codec->lastBatchTime > previousRun, 2000);
        previousRun = line.codec->lastBatchTime;
        QCOMPARE(line.frames->count(), i + 1 == reply.size() ? 1 : 0);
        // Batch times are in milliseconds and the loop waits for a strictly later one, so the
        // clock must move on before the next byte.
        QTest::qWait(3);
    }
    QCOMPARE(framesText(*line.frames), QStringList{"1,1,4,18"});
    // A frame gets the time of the run that completed it, not of the one that read its header.
    QCOMPARE(line.frames->at(0).at(4).toLongLong(), previousRun);
}

void TestRvCodec::stampsSpreadOverRun()
{
    // consumeBytes() is called directly, without a port, so the test decides which bytes make up
    // one run, and setting lastBatchTime fakes the run before.
    CSerial_KestroRobots_protocol_RV codec(nullptr);
    QSignalSpy frames(&codec, &CSerial_KestroRobots_protocol_RV::receivedFrame);
    const QByteArray one = hexBytes("AA 55 03 01 01 04 18 21");

    // Two frames, previous run 30 ms back: the first halfway, the last at now.
    const qint64 previous = QDateTime::currentMSecsSinceEpoch() - 30;
    codec.lastBatchTime = previous;
    codec.consumeBytes(one + one);
    QCOMPARE(frames.count(), 2);
    const qint64 now = codec.lastBatchTime;
    QVERIFY(now - previous >= 30);
    QCOMPARE(frames.at(1).at(4).toLongLong(), now);
    // Frame k of n is stamped previous + elapsed * k / n: with 30 ms between the runs, the first
    // of two gets previous + 15 and the last gets now.
    QCOMPARE(frames.at(0).at(4).toLongLong(), previous + (now - previous) / 2);

    // Three frames spread in thirds; a skipped short frame still counts as one of them.
    frames.clear();
    const qint64 earlier = now - 31;
    codec.lastBatchTime = earlier;
    // The short frame takes place 2 of 3 but gives no signal, so the two delivered frames are k =
    // 1 and k = 3. At 31 ms elapsed the first lands at earlier + 10.
    codec.consumeBytes(one + hexBytes("AA 55 01 01 04 06") + one);
    QCOMPARE(frames.count(), 2);
    const qint64 run = codec.lastBatchTime;
    QCOMPARE(frames.at(0).at(4).toLongLong(), earlier + (run - earlier) * 1 / 3);
    QCOMPARE(frames.at(1).at(4).toLongLong(), run);

    // A run with nothing complete still moves the batch time.
    codec.lastBatchTime = 5;
    codec.consumeBytes(QByteArray());
    QVERIFY(codec.lastBatchTime >= run);
}

void TestRvCodec::stampsFirstRunAndClockBackwards_data()
{
    QTest::addColumn<qint64>("previousOffset"); // relative to now; 0 means "no run yet"
    QTest::newRow("first run") << qint64(0);
    QTest::newRow("clock went backwards") << qint64(100000);
}

void TestRvCodec::stampsFirstRunAndClockBackwards()
{
    QFETCH(qint64, previousOffset);
    CSerial_KestroRobots_protocol_RV codec(nullptr);
    QSignalSpy frames(&codec, &CSerial_KestroRobots_protocol_RV::receivedFrame);
    if (previousOffset != 0)
        codec.lastBatchTime = QDateTime::currentMSecsSinceEpoch() + previousOffset;
    const QByteArray one = hexBytes("AA 55 03 01 01 04 18 21");
    codec.consumeBytes(one + one + one);
    QCOMPARE(frames.count(), 3);
    // Without a usable previous time the frames share the batch time. Spreading from a time 100 s
    // ahead would stamp the first of three about 66.7 s in the future.
    for (const QList<QVariant>& args : frames)
        QCOMPARE(args.at(4).toLongLong(), codec.lastBatchTime);
}

void TestRvCodec::emptyCodecsSendAndDeliverNothing()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    CSerial_CAN_USB_protocol can(nullptr);
    CSerial_TM07_BLE_Transmission_protocol ble(nullptr);
    for (CSerialPort* codec : {static_cast<CSerialPort*>(&can), static_cast<CSerialPort*>(&ble)}) {
        QSignalSpy frames(codec, SIGNAL(receivedFrame(int,int,int,QByteArray,qlonglong)));
        codec->Connect(pty.slavePath() + QStringLiteral(",115200"));
        QVERIFY(codec->connected);
        codec->writeFrame(1, 4, 0, hexBytes("22"));
        QVERIFY(pty.readMasterUntilQuiet(50, 200).isEmpty());
        // These bytes are a valid RV reply, so a codec that parsed such frames would give itself
        // away. They are fed once directly and once through the line.
        codec->consumeBytes(hexBytes("AA 55 03 01 01 04 18 21"));
        QVERIFY(pty.writeMaster(hexBytes("AA 55 03 01 01 04 18 21")));
        QTest::qWait(50);
        QCOMPARE(frames.count(), 0);
        // Both codecs use the same pty in turn, so the first lets go of it before the second
        // connects.
        codec->Disconnect();
    }
}

void TestRvCodec::deviceBaseBoundToCodec()
{
    Line line(RV);
    QVERIFY(line.ok());
    // The device is declared after the line, so it is destroyed before the codec it points to.
    RecordingDevice device(line.codec.get());
    QVERIFY(device.p_commPort == line.codec.get());
    QVERIFY(device.sendData.isEmpty());

    // Every frame reaches the device, with the last-frame fields already set.
    QVERIFY(line.pty.writeMaster(hexBytes("AA 55 03 01 01 04 18 21 AA 55 03 02 01 05 01 0C")));
    QTRY_COMPARE_WITH_TIMEOUT(device.received.size(), 2, 2000);
    QCOMPARE(device.received, (QStringList{"1,1,4,18", "2,1,5,01"}));
    QCOMPARE(device.fieldsSeen, (QStringList{"1,1,4", "2,1,5"}));

    // A request is encoded and written before the emit returns.
    emit device.sendFrame(1, 0x04, 0, hexBytes("22"));
    // The fields held 2, 1 and 5 from the second reply, so -1 shows that the request cleared them.
    // No event loop runs between the emit and these checks.
    QCOMPARE(line.codec->frameDeviceAdd.load(), -1);
    QCOMPARE(line.codec->frameTypeCmd.load(), -1);
    QCOMPARE(line.codec->frameRegAdd.load(), -1);
    QCOMPARE(line.codec->txFrame, hexBytes("55 AA 03 01 04 00 22 2A"));
    QCOMPARE(line.pty.readMaster(8, 2000), hexBytes("55 AA 03 01 04 00 22 2A"));
}

QTEST_MAIN(TestRvCodec)
#include "tst_rv_codec.moc"
