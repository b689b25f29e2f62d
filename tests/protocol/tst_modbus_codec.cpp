// The Modbus RTU master codec on the wire: CRC, request bytes as a slave sees them,
// replies recognised and rejected, replies split over reads, the restart at each
// request, the last-frame fields and a device object bound to the codec.

#include <QDateTime>
#include <QSignalSpy>
#include <QtTest>

#include "CKestro_device_Base.h"
#include "CSerial_Modbus_protocol.h"
#include "FrameText.h"
#include "PtyPair.h"
#include "RecordingDevice.h"

namespace {
// Written out independently of the codec, for frames too long to spell out.
QByteArray withCrc(QByteArray frame)
{
    // The Modbus CRC-16: it starts at 0xFFFF and shifts right, with the bit-reversed polynomial
    // 0xA001.
    quint16 crc = 0xFFFF;
    for (const char c : frame) {
        // Through quint8, because a plain char may be signed and a byte from 0x80 up would then
        // flip the upper half of the CRC as well.
        crc ^= static_cast<quint8>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    // Modbus sends the low CRC byte first: 0x0BC4 for the read request goes out as C4 0B.
    frame.append(static_cast<char>(crc & 0xFF));
    frame.append(static_cast<char>(crc >> 8));
    return frame;
}

// Slave 1, function 3, two registers from register 0, then the CRC.
const QByteArray kReadRequest = hexBytes("01 03 00 00 00 02 C4 0B");
// The matching reply: slave, function, a count of 4 data bytes, the registers 000A and 0102, then
// the CRC.
const QByteArray kReadReply = hexBytes("01 03 04 00 0A 01 02 5A 60");

// The codec on a fresh pty at 115200.
struct Line
{
    // The order of the members matters. The spy needs a finished codec, and as destruction runs
    // backwards, the codec is gone before the pty it is connected to.
    PtyPair pty;
    CSerial_Modbus_protocol codec{nullptr};
    QSignalSpy frames{&codec, &CSerial_Modbus_protocol::receivedFrame};

    Line() { codec.Connect(pty.slavePath() + QStringLiteral(",115200")); }
    // Checked first in each test that uses a line, since the constructor cannot report a failed
    // open.
    bool ok() const { return pty.isValid() && codec.connected && frames.isValid(); }

    // Sends the request a reply answers and takes it off the line, as a slave would.
    void request(int id = 1, int function = 3, int address = 0, const QByteArray& data = hexBytes("02 00"))
    {
        // Besides sending, this restarts the reader and clears the last-frame fields, so a test
        // must call it before the reply bytes and not between them, unless the restart is what it
        // tests.
        codec.writeFrame(id, function, address, data);
        pty.readMasterUntilQuiet(20, 500);
    }
};

}

// The tests work from both ends of a pty: requests are compared as raw bytes at the master side,
// and replies written there must come out as receivedFrame signals. A few feed consumeBytes
// directly, where the split into reads has to be exact.
class TestModbusCodec : public QObject
{
    Q_OBJECT
private slots:
    void crc_data();
    void crc();
    void encodesRequests_data();
    void encodesRequests();
    void refusedRequestsSendNothing_data();
    void refusedRequestsSendNothing();
    void largestWriteMultipleGoesOut();
    void readsReplies_data();
    void readsReplies();
    void splitReplyDeliveredOnce_data();
    void splitReplyDeliveredOnce();
    void newRequestRestartsReader();
    void stampAndFieldsAtEmit();
    void deviceBaseBoundToCodec();
};

void TestModbusCodec::crc_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("expected");
    // Without any input the start value comes back unchanged.
    QTest::newRow("empty") << QByteArray() << 0xFFFF;
    QTest::newRow("read request") << hexBytes("01 03 00 00 00 02") << 0xC40B;
    // The usual check value of this CRC is 0x4B37. The codec returns it with the bytes swapped, so
    // the high byte of the result is the one sent first; the other rows follow the same order.
    QTest::newRow("check string") << QByteArray("123456789") << 0x374B;
    QTest::newRow("write single request") << hexBytes("01 06 00 01 00 03") << 0x980B;
    QTest::newRow("read reply") << hexBytes("01 03 04 00 0A 01 02") << 0x5A60;
}

void TestModbusCodec::crc()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, expected);
    QCOMPARE(int(CSerial_Modbus_protocol::ModBusCRC(bytes)), expected);
}

// Callers pass register values low byte first while the wire carries them high byte first, so 0A
// 00 02 01 goes out as 00 0A 01 02. For function 3 the data is the number of registers to read,
// for 6 the value, for 16 the values.
void TestModbusCodec::encodesRequests_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("wire");
    QTest::newRow("read 2 from 0") << 1 << 3 << 0 << hexBytes("02 00") << kReadRequest;
    QTest::newRow("write 3 to 1") << 1 << 6 << 1 << hexBytes("03 00") << hexBytes("01 06 00 01 00 03 98 0B");
    QTest::newRow("write 2 from 1") << 1 << 16 << 1 << hexBytes("0A 00 02 01")
                                    << hexBytes("01 10 00 01 00 02 04 00 0A 01 02 92 30");
    QTest::newRow("write 3 from 0x80") << 1 << 16 << 0x80 << hexBytes("01 00 02 00 03 00")
                                       << hexBytes("01 10 00 80 00 03 06 00 01 00 02 00 03 3D 69");
    // A single data byte is taken as the low half of the count, so 01 asks for one register.
    QTest::newRow("read, register high byte first") << 1 << 3 << 0x1234 << hexBytes("01") << hexBytes("01 03 12 34 00 01 C0 BC");
    QTest::newRow("read, no data gives count 0") << 1 << 3 << 0 << QByteArray() << hexBytes("01 03 00 00 00 00 45 CA");
    QTest::newRow("read, extra data ignored") << 1 << 3 << 0 << hexBytes("02 00 FF") << kReadRequest;
    QTest::newRow("read from slave 200") << 200 << 3 << 0x80 << hexBytes("0A 00") << hexBytes("C8 03 00 80 00 0A D5 BC");
    QTest::newRow("write, all bits set") << 1 << 6 << 0xFFFF << hexBytes("CD AB") << hexBytes("01 06 FF FF AB CD 37 4B");
    // 0x1FF is cut to FF on the wire; the function code gets no such cut, as the refused 0x103
    // shows.
    QTest::newRow("address low 8 bits only") << 0x1FF << 3 << 0 << hexBytes("01") << hexBytes("FF 03 00 00 00 01 91 D4");
}

void TestModbusCodec::encodesRequests()
{
    QFETCH(int, id);
    QFETCH(int, function);
    QFETCH(int, address);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, wire);
    Line line;
    QVERIFY(line.ok());
    // A value other than -1 is planted so that the check after the write can tell that the field
    // was really cleared.
    line.codec.frameTypeCmd = 3;
    line.codec.writeFrame(id, function, address, data);
    QCOMPARE(line.codec.frameTypeCmd.load(), -1);
    // Compared as hex text, so a mismatch prints both frames readably.
    QCOMPARE(line.pty.readMaster(wire.size(), 2000).toHex(' '), wire.toHex(' '));
    // Nothing may follow the expected bytes, which the sized read above would not notice.
    QVERIFY(line.pty.readMasterUntilQuiet(30, 100).isEmpty());
}

void TestModbusCodec::refusedRequestsSendNothing_data()
{
    QTest::addColumn<int>("function");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("function 4") << 4 << hexBytes("02 00");
    QTest::newRow("function 0") << 0 << hexBytes("02 00");
    // The low byte of 0x103 is 3, so a check made after cutting to 8 bits would let it through as
    // a read.
    QTest::newRow("function 3 with bit 8 set") << 0x103 << hexBytes("02 00");
    // Three bytes are one register and a half.
    QTest::newRow("16, odd count") << 16 << hexBytes("0A 00 02");
    QTest::newRow("16, no data") << 16 << QByteArray();
    // 248 bytes are 124 registers, one more than the 123 that Modbus allows in a single write.
    QTest::newRow("16, 124 registers") << 16 << QByteArray(248, char(0x11));
    // Its 400 data bytes would not even fit the one-byte count field of the request.
    QTest::newRow("16, 200 registers") << 16 << QByteArray(400, char(0x11));
}

// A refusal has to come before any side effect: no bytes on the line, no cleared fields and no
// restart of the reader.
void TestModbusCodec::refusedRequestsSendNothing()
{
    QFETCH(int, function);
    QFETCH(QByteArray, data);
    Line line;
    QVERIFY(line.ok());
    line.codec.frameTypeCmd = 3;
    line.codec.writeFrame(1, function, 1, data);
    QVERIFY(line.pty.readMasterUntilQuiet(50, 200).isEmpty());
    QCOMPARE(line.codec.frameTypeCmd.load(), 3); // no write happened

    // A refused request is no new request: a reply in progress still completes.
    line.request();
    // Stops after the first data byte, so the refused request falls into the middle of a reply.
    QVERIFY(line.pty.writeMaster(kReadReply.left(4)));
    QTest::qWait(30);
    line.codec.writeFrame(1, function, 1, data);
    QVERIFY(line.pty.writeMaster(kReadReply.mid(4)));
    QTRY_COMPARE_WITH_TIMEOUT(line.frames.count(), 1, 2000);
}

// The upper limit from the accepted side: 246 bytes are 123 registers, in a frame of 7 + 246 + 2 =
// 255 bytes.
void TestModbusCodec::largestWriteMultipleGoesOut()
{
    Line line;
    QVERIFY(line.ok());
    QByteArray data;
    // Consecutive values make every byte different, so a swapped or shifted pair cannot go
    // unnoticed.
    for (int i = 0; i < 246; ++i)
        data.append(static_cast<char>(i));
    line.codec.writeFrame(7, 16, 0x0102, data);

    // Slave 7, function 16, register 0x0102, 0x7B = 123 registers, 0xF6 = 246 data bytes.
    QByteArray expected = hexBytes("07 10 01 02 00 7B F6");
    // Each pair is turned round: the data starts 00 01, the wire 01 00.
    for (int i = 0; i < 246; i += 2)
        expected.append(data.at(i + 1)).append(data.at(i));
    expected = withCrc(expected);
    QCOMPARE(expected.size(), 255);
    QCOMPARE(line.pty.readMaster(expected.size(), 2000).toHex(' '), expected.toHex(' '));
}

// Expected texts are slave, function, register and data. A read reply names no register, so 0 is
// reported, and its data stays in wire order. Replies to 6 and 16 give their register and no data.
void TestModbusCodec::readsReplies_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("read reply") << kReadReply << QStringList{"1,3,0,000A0102"};
    QTest::newRow("read reply, last byte changed") << hexBytes("01 03 04 00 0A 01 02 5A 61") << QStringList{};
    QTest::newRow("read reply, first crc byte changed") << hexBytes("01 03 04 00 0A 01 02 5B 60") << QStringList{};
    QTest::newRow("read reply, data damaged") << hexBytes("01 03 04 00 0B 01 02 5A 60") << QStringList{};
    // A count of 0 is accepted: the CRC follows directly and the frame is delivered with empty
    // data.
    QTest::newRow("read reply, no registers") << hexBytes("02 03 00 D0 F0") << QStringList{"2,3,0,"};
    QTest::newRow("write single reply") << hexBytes("01 06 00 01 00 03 98 0B") << QStringList{"1,6,1,"};
    QTest::newRow("write multiple reply") << hexBytes("01 10 00 01 00 02 10 08") << QStringList{"1,16,1,"};
    QTest::newRow("write multiple reply, bad crc") << hexBytes("01 10 00 01 00 02 10 09") << QStringList{};
    QTest::newRow("two replies in one read") << kReadReply + hexBytes("01 10 00 01 00 02 10 08")
                                             << QStringList{"1,3,0,000A0102", "1,16,1,"};
    // After a CRC mismatch the reader must begin afresh at the very next byte.
    QTest::newRow("bad reply, then good") << hexBytes("01 03 04 00 0A 01 02 5A 61") + kReadReply
                                          << QStringList{"1,3,0,000A0102"};
    QTest::newRow("slave 200, register 0x80") << hexBytes("C8 06 00 80 12 34 94 CC") << QStringList{"200,6,128,"};
    QTest::newRow("slave 200, read") << hexBytes("C8 03 04 00 0A 01 02 03 6C") << QStringList{"200,3,0,000A0102"};
    // Must come out as 65535 and not as -1, which stands for no frame.
    QTest::newRow("register 0xFFFF unsigned") << hexBytes("01 06 FF FF AB CD 37 4B") << QStringList{"1,6,65535,"};
    // 83 is function 3 with the error bit set. The reader does not know it as a function code, so
    // an exception reply produces no signal.
    QTest::newRow("exception reply") << hexBytes("01 83 02 C0 F1") << QStringList{};
    // The tail of the exception reply may leave a byte standing as a possible address when the
    // good reply starts; that must not cost the good reply.
    QTest::newRow("exception reply, then good") << hexBytes("01 83 02 C0 F1") + kReadReply
                                                << QStringList{"1,3,0,000A0102"};
    QTest::newRow("address 0") << hexBytes("00 03 04 00 0A 01 02 4A A0") << QStringList{};
    QTest::newRow("address 255") << hexBytes("FF 03 04 00 0A 01 02 45 AF") << QStringList{};
    // 00 and FF are not accepted as slave addresses, so the reader skips them and still finds the
    // reply.
    QTest::newRow("noise before reply") << hexBytes("00 FF 00") + kReadReply << QStringList{"1,3,0,000A0102"};
    // 07 looks like an address; the reply's own address then comes as its function code.
    QTest::newRow("rejected function byte taken as address") << hexBytes("07") + kReadReply
                                                             << QStringList{"1,3,0,000A0102"};
    // Its third byte, where a reply has the count, is the high half of the register number, so the
    // echo does not pass as a reply.
    QTest::newRow("request echo is not a reply") << kReadRequest << QStringList{};
}

void TestModbusCodec::readsReplies()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    Line line;
    QVERIFY(line.ok());
    line.request();
    QVERIFY(line.pty.writeMaster(bytes));

    // A later reply to a fresh request shows that every byte above has been read.
    QTest::qWait(30);
    // Also drops whatever a damaged row left half read, which could otherwise swallow the closing
    // reply.
    line.request();
    // Slave 9 appears in no row, so this frame cannot be mistaken for one under test.
    QVERIFY(line.pty.writeMaster(hexBytes("09 10 00 01 00 02 11 40")));
    QTRY_COMPARE_WITH_TIMEOUT(line.frames.count(), expected.size() + 1, 2000);
    QTest::qWait(20);
    // Compares the whole list, so a surplus, missing or reordered frame fails as well.
    QCOMPARE(framesText(line.frames), expected << QStringLiteral("9,16,1,"));
}

// The cuts fall at different places in the reply, so the reader has to keep its position, the data
// and the CRC between two reads.
void TestModbusCodec::splitReplyDeliveredOnce_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("cut");
    QTest::addColumn<QString>("expected");
    QTest::newRow("read, after address") << kReadReply << 1 << "1,3,0,000A0102";
    QTest::newRow("read, after count") << kReadReply << 3 << "1,3,0,000A0102";
    QTest::newRow("read, in data") << kReadReply << 5 << "1,3,0,000A0102";
    QTest::newRow("read, between crc bytes") << kReadReply << 8 << "1,3,0,000A0102";
    // Three bytes end between the two halves of the register number, 00 and 01.
    QTest::newRow("write multiple, in register") << hexBytes("01 10 00 01 00 02 10 08") << 3 << "1,16,1,";
    QTest::newRow("write single, before crc") << hexBytes("01 06 00 01 00 03 98 0B") << 6 << "1,6,1,";
}

void TestModbusCodec::splitReplyDeliveredOnce()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, cut);
    QFETCH(QString, expected);
    Line line;
    QVERIFY(line.ok());
    line.request();
    QVERIFY(line.pty.writeMaster(reply.left(cut)));
    QTest::qWait(50); // two separate reads, as a USB adapter delivers them
    // Nothing may be delivered before the CRC is complete.
    QCOMPARE(line.frames.count(), 0);
    QVERIFY(line.pty.writeMaster(reply.mid(cut)));
    QTRY_COMPARE_WITH_TIMEOUT(line.frames.count(), 1, 2000);
    QTest::qWait(30);
    QCOMPARE(framesText(line.frames), QStringList{expected});

    // Also byte by byte, straight through the reader.
    line.frames.clear();
    line.request();
    for (const char c : reply)
        line.codec.consumeBytes(QByteArray(1, c));
    QCOMPARE(framesText(line.frames), QStringList{expected});
}

// A reply cut short by a timeout must not be completed by bytes that arrive after the next
// request, or old data would pass as the answer to the new question.
void TestModbusCodec::newRequestRestartsReader()
{
    Line line;
    QVERIFY(line.ok());
    line.request();
    // Ends after the first register, so 01 02 5A 60 is what would complete the frame.
    QVERIFY(line.pty.writeMaster(kReadReply.left(5)));
    QTest::qWait(50);

    // The rest of the stale reply, after a new request, must not complete it.
    line.request();
    QVERIFY(line.pty.writeMaster(kReadReply.mid(5)));
    QTest::qWait(50);
    QCOMPARE(line.frames.count(), 0);

    // The next whole reply is read normally.
    line.request();
    QVERIFY(line.pty.writeMaster(kReadReply));
    QTRY_COMPARE_WITH_TIMEOUT(line.frames.count(), 1, 2000);
    QCOMPARE(framesText(line.frames), QStringList{"1,3,0,000A0102"});

    // The restart happens also when the port is not open.
    CSerial_Modbus_protocol offline(nullptr);
    QSignalSpy frames(&offline, &CSerial_Modbus_protocol::receivedFrame);
    offline.consumeBytes(kReadReply.left(5));
    offline.writeFrame(1, 3, 0, hexBytes("02 00"));
    offline.consumeBytes(kReadReply.mid(5));
    QCOMPARE(frames.count(), 0);
    // The stale tail may have left its last byte standing as an address. No request comes in
    // between, so the reader has to find the start of this reply by itself.
    offline.consumeBytes(kReadReply.left(5));
    offline.consumeBytes(kReadReply.mid(5));
    QCOMPARE(frames.count(), 1);
}

// Listeners may read the last-frame fields inside the slot, so they must be set before each emit.
// Two replies go out in one write because setting them once per read would show the second frame
// twice.
void TestModbusCodec::stampAndFieldsAtEmit()
{
    Line line;
    QVERIFY(line.ok());
    QStringList fieldsSeen;
    // The codec lives in the same thread as the test, so the slot runs directly inside the emit
    // and sees the fields as they are at that moment.
    connect(&line.codec, &CSerial_Modbus_protocol::receivedFrame, this,
            [&](int, int, int, QByteArray, qlonglong) {
                fieldsSeen << QStringLiteral("%1,%2,%3").arg(line.codec.frameDeviceAdd.load())
                                  .arg(line.codec.frameTypeCmd.load()).arg(line.codec.frameRegAdd.load());
            });
    line.request();
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    QVERIFY(line.pty.writeMaster(hexBytes("C8 06 00 80 12 34 94 CC") + kReadReply));
    QTRY_COMPARE_WITH_TIMEOUT(line.frames.count(), 2, 2000);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    QCOMPARE(fieldsSeen, (QStringList{"200,6,128", "1,3,0"}));
    for (const QList<QVariant>& args : line.frames) {
        // Argument 4 is the time of reception in milliseconds since the epoch, taken between the
        // two clock readings around the exchange.
        QVERIFY(args.at(4).toLongLong() >= before);
        QVERIFY(args.at(4).toLongLong() <= after);
    }

    // The next request clears them again.
    line.request();
    QCOMPARE(line.codec.frameDeviceAdd.load(), -1);
    QCOMPARE(line.codec.frameTypeCmd.load(), -1);
    QCOMPARE(line.codec.frameRegAdd.load(), -1);
}

// A device built on the codec is wired both ways: its sendFrame signal ends as bytes on the line,
// and received frames reach it in order, with the last-frame fields already matching each one.
void TestModbusCodec::deviceBaseBoundToCodec()
{
    Line line;
    QVERIFY(line.ok());
    RecordingDevice device(&line.codec);

    emit device.sendFrame(1, 16, 1, hexBytes("0A 00 02 01"));
    QCOMPARE(line.codec.frameTypeCmd.load(), -1);
    // 13 bytes: 7 of header, 4 of data and 2 of CRC.
    QCOMPARE(line.pty.readMaster(13, 2000), hexBytes("01 10 00 01 00 02 04 00 0A 01 02 92 30"));

    QVERIFY(line.pty.writeMaster(hexBytes("01 10 00 01 00 02 10 08") + kReadReply));
    QTRY_COMPARE_WITH_TIMEOUT(device.received.size(), 2, 2000);
    QCOMPARE(device.received, (QStringList{"1,16,1,", "1,3,0,000A0102"}));
    QCOMPARE(device.fieldsSeen, (QStringList{"1,16,1", "1,3,0"}));
}

QTEST_MAIN(TestModbusCodec)
#include "tst_modbus_codec.moc"
