// The Modbus RTU codec against an independent peer: libmodbus as the slave at the far
// end of the line, and libmodbus as a master producing the same requests.

#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "CSerial_Modbus_protocol.h"
#include "FrameText.h"
#include "ModbusMasterProbe.h"
#include "ModbusSlavePeer.h"

namespace {
// Registers low byte first, as the codec takes them.
QByteArray words(const QVector<quint16>& values)
{
    // The low byte goes first, so 0x1234 becomes 34 12. The codec takes the count of a read and
    // the value of a single write in this form too.
    QByteArray out;
    for (const quint16 v : values)
        out.append(static_cast<char>(v & 0xFF)).append(static_cast<char>(v >> 8));
    return out;
}

}

class TestModbusLibmodbus : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void readsHoldingRegisters();
    void writesOneRegister();
    void writesSeveralRegisters();
    void slave200AtRegister0x80();
    void readPastMapGivesNothing();
    void requestBytesMatchLibmodbus_data();
    void requestBytesMatchLibmodbus();

private:
#ifdef KST_HAVE_LIBMODBUS
    // The codec on one end, a libmodbus slave on the other.
    struct Link
    {
        // Declaration order matters: the spy needs a constructed codec, and destruction runs
        // backwards, so the codec is gone before the peer whose line it has open.
        ModbusSlavePeer peer;
        CSerial_Modbus_protocol codec{nullptr};
        QSignalSpy frames{&codec, &CSerial_Modbus_protocol::receivedFrame};

        Link(int slaveId, int firstRegister, const QVector<quint16>& values)
            : peer(slaveId, firstRegister, values)
        {
        }
        // The peer has to start first, because its line path is what the codec opens. The callers
        // print only peer.error(), so a port that fails to open is logged here.
        bool start()
        {
            if (!peer.start())
                return false;
            codec.Connect(peer.linePath() + QStringLiteral(",115200"));
            if (!codec.connected && codec.serialPort)
                qWarning("%s does not open: %s", qPrintable(peer.linePath()),
                         qPrintable(codec.serialPort->errorString()));
            return codec.connected && frames.isValid();
        }
        // Sends one request and waits for the reply's signal.
        bool exchange(int id, int function, int address, const QByteArray& data)
        {
            // The count is taken before writing, because a reply delivered inside writeFrame()
            // would not end the wait. In that case wait() runs out its 2 s and the comparison
            // still reports the frame.
            const int before = frames.count();
            codec.writeFrame(id, function, address, data);
            return frames.wait(2000) || frames.count() > before;
        }
    };
#endif
};

void TestModbusLibmodbus::init()
{
#ifndef KST_HAVE_LIBMODBUS
    // QSKIP in init() skips the test function about to run, so the empty bodies in the #else
    // branch are not reported as passes.
    QSKIP("libmodbus not found at configure time");
#endif
}

#ifdef KST_HAVE_LIBMODBUS

void TestModbusLibmodbus::readsHoldingRegisters()
{
    Link link(1, 0, {0x000A, 0x0102, 0xBEEF, 0x8000});
    QVERIFY2(link.start(), qPrintable(link.peer.error()));
    QVERIFY(link.exchange(1, 3, 0, hexBytes("02 00")));
    QVERIFY(link.exchange(1, 3, 1, hexBytes("03 00")));
    // Requests carry the count low byte first, but register values come back high byte first:
    // 0x000A, 0x0102 gives 000A0102. A Modbus read reply holds no start address, so the second
    // frame shows 0 although the read began at register 1.
    QCOMPARE(framesText(link.frames), (QStringList{"1,3,0,000A0102", "1,3,0,0102BEEF8000"}));
    QCOMPARE(link.codec.frameDeviceAdd.load(), 1);
    QCOMPARE(link.codec.frameTypeCmd.load(), 3);
    QCOMPARE(link.codec.frameRegAdd.load(), 0);
}

void TestModbusLibmodbus::writesOneRegister()
{
    Link link(1, 0, {0, 0, 0});
    QVERIFY2(link.start(), qPrintable(link.peer.error()));
    QVERIFY(link.exchange(1, 6, 1, hexBytes("03 00")));
    QVERIFY(link.exchange(1, 6, 2, hexBytes("CD AB")));
    QCOMPARE(link.peer.registers(), (QVector<quint16>{0, 0x0003, 0xABCD}));
    QVERIFY(link.exchange(1, 3, 0, hexBytes("03 00")));
    QCOMPARE(framesText(link.frames), (QStringList{"1,6,1,", "1,6,2,", "1,3,0,00000003ABCD"}));
}

void TestModbusLibmodbus::writesSeveralRegisters()
{
    // 130 registers leave room for the long write below, which fills addresses 5 to 127.
    Link link(1, 0, QVector<quint16>(130, 0));
    QVERIFY2(link.start(), qPrintable(link.peer.error()));
    QVERIFY(link.exchange(1, 16, 1, hexBytes("0A 00 02 01")));
    QCOMPARE(link.peer.registers().mid(0, 4), (QVector<quint16>{0, 0x000A, 0x0102, 0}));

    // The most one request may carry: 123 registers.
    QVector<quint16> many;
    // The values run from 0x1100 to 0x117A, so both swapped bytes and a shift by one register
    // would show.
    for (int i = 0; i < 123; ++i)
        many.append(static_cast<quint16>(0x1100 + i));
    QVERIFY(link.exchange(1, 16, 5, words(many)));
    QCOMPARE(link.peer.registers().mid(5, 123), many);
    QVERIFY(link.exchange(1, 3, 5, words({123})));
    QCOMPARE(framesText(link.frames).mid(0, 2), (QStringList{"1,16,1,", "1,16,5,"}));
    // words() packs low byte first while a read delivers high byte first, so the expected data is
    // built separately. Frame 2 is the read back, after the two write replies.
    QByteArray highFirst;
    for (const quint16 v : many)
        highFirst.append(static_cast<char>(v >> 8)).append(static_cast<char>(v & 0xFF));
    QCOMPARE(link.frames.at(2).at(3).toByteArray().toHex(), highFirst.toHex());
}

void TestModbusLibmodbus::slave200AtRegister0x80()
{
    // Id 200 and register 0x80 both have the top bit of a byte set; read as signed chars they
    // would come out as -56 and -128.
    Link link(200, 0x80, {0x1111, 0x2222});
    QVERIFY2(link.start(), qPrintable(link.peer.error()));
    QVERIFY(link.exchange(200, 6, 0x80, hexBytes("34 12")));
    QVERIFY(link.exchange(200, 16, 0x81, hexBytes("78 56")));
    QVERIFY(link.exchange(200, 3, 0x80, hexBytes("02 00")));
    QCOMPARE(framesText(link.frames), (QStringList{"200,6,128,", "200,16,129,", "200,3,0,12345678"}));
    QCOMPARE(link.peer.registers(), (QVector<quint16>{0x1234, 0x5678}));
}

void TestModbusLibmodbus::readPastMapGivesNothing()
{
    Link link(1, 0, {1, 2, 3, 4});
    QVERIFY2(link.start(), qPrintable(link.peer.error()));
    // Five registers from 2 would end at 6, while the map ends at 3. writeFrame() is called
    // directly because exchange() would sit out its 2 s waiting for a frame that must not come.
    link.codec.writeFrame(1, 3, 2, hexBytes("05 00"));
    // libmodbus answers with an illegal-data-address exception; the codec stays silent.
    QTRY_VERIFY_WITH_TIMEOUT(link.peer.bytesFromSlave() == hexBytes("01 83 02 C0 F1"), 2000);
    // The peer having sent the exception does not mean the codec has read it, so the event loop
    // runs a little longer before the count is checked.
    QTest::qWait(100);
    QCOMPARE(link.frames.count(), 0);
    QCOMPARE(link.codec.frameTypeCmd.load(), -1);

    // The line is still good for the next request.
    QVERIFY(link.exchange(1, 3, 2, hexBytes("02 00")));
    QCOMPARE(framesText(link.frames), QStringList{"1,3,0,00030004"});
}

void TestModbusLibmodbus::requestBytesMatchLibmodbus_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("address");
    QTest::addColumn<QVector<quint16>>("values"); // count for 3, value for 6, registers for 16
    QTest::newRow("read 2 from 0") << 1 << 3 << 0 << QVector<quint16>{2};
    QTest::newRow("read 125 from 0x1234") << 200 << 3 << 0x1234 << QVector<quint16>{125};
    QTest::newRow("write 3 to 1") << 1 << 6 << 1 << QVector<quint16>{3};
    QTest::newRow("write 0xABCD to 0xFFFF") << 17 << 6 << 0xFFFF << QVector<quint16>{0xABCD};
    QTest::newRow("write 2 from 1") << 1 << 16 << 1 << QVector<quint16>{0x000A, 0x0102};
    QTest::newRow("write 1 at 0x80") << 200 << 16 << 0x80 << QVector<quint16>{0x8001};
    QVector<quint16> many;
    // The largest value is 122 * 517 = 63074, which still fits 16 bits, and both bytes vary across
    // the registers.
    for (int i = 0; i < 123; ++i)
        many.append(static_cast<quint16>(i * 517));
    QTest::newRow("write 123 registers") << 3 << 16 << 0x0100 << many;
}

void TestModbusLibmodbus::requestBytesMatchLibmodbus()
{
    QFETCH(int, id);
    QFETCH(int, function);
    QFETCH(int, address);
    QFETCH(QVector<quint16>, values);

    QByteArray theirs;
    if (function == 3)
        theirs = ModbusMasterProbe::readRegisters(id, address, values.at(0));
    else if (function == 6)
        theirs = ModbusMasterProbe::writeRegister(id, address, values.at(0));
    else
        theirs = ModbusMasterProbe::writeRegisters(id, address, values);
    QVERIFY(!theirs.isEmpty());

    PtyPair pty;
    QVERIFY(pty.isValid());
    CSerial_Modbus_protocol codec(nullptr);
    codec.Connect(pty.slavePath() + QStringLiteral(",115200"));
    QVERIFY(codec.connected);
    codec.writeFrame(id, function, address, words(values));
    // Exactly as many bytes as libmodbus sent are read and compared; the check after it catches a
    // codec that sends extra ones.
    QCOMPARE(pty.readMaster(theirs.size(), 1000).toHex(' '), theirs.toHex(' '));
    QVERIFY(pty.readMasterUntilQuiet(30, 200).isEmpty());
}

#else

// The code moc generates refers to these slots with or without libmodbus, so they need bodies for
// the test to link.
void TestModbusLibmodbus::readsHoldingRegisters() {}
void TestModbusLibmodbus::writesOneRegister() {}
void TestModbusLibmodbus::writesSeveralRegisters() {}
void TestModbusLibmodbus::slave200AtRegister0x80() {}
void TestModbusLibmodbus::readPastMapGivesNothing() {}
void TestModbusLibmodbus::requestBytesMatchLibmodbus_data() {}
void TestModbusLibmodbus::requestBytesMatchLibmodbus() {}

#endif

QTEST_MAIN(TestModbusLibmodbus)
#include "tst_modbus_libmodbus.moc"
