// Reply decoding: status replies into the live values and the chart feed, read
// replies into the register image, save replies, the read-back comparison, the
// extension and retraction speed measurement and the serial-number text.

#include <QDateTime>
#include <QSignalSpy>
#include <QtTest>

#include "DriveRig.h"

namespace {
// A complete 15-byte status reply. Words are little-endian: bytes 1 and 2, D0 07, make 0x07D0 =
// 2000 for the target, and bytes 3 and 4 make 1000 for the position. The force word is split: its
// low byte E8 sits at offset 8 and its high byte 03 at offset 10, with the fault byte 01 between
// them. The short-reply rows cut this same array, so changing a byte here changes their expected
// values too.
const QByteArray kStatusExample = QByteArray::fromHex("00D007E803232C01E80103102700" "00");

// The decoding reached through the codec's delivery, as from the line.
void deliver(CKestro_RV& drive, int id, int cmd, int reg, const QByteArray& data, qlonglong ts = 0)
{
    // The fields arrive already split, so the tests that use this need neither a frame nor an open
    // port. The stamp counts in milliseconds and matters to the speed measurement, so the other
    // tests can leave it at 0.
    drive.handle_dataSeg(id, cmd, reg, data, ts);
}

// Builds a reply in which only the force is set. The two bytes go to offsets 8 and 10, not side by
// side, and a negative value is sent in two's complement: -15 gives F1 and FF.
QByteArray statusWithForce(qint16 gram)
{
    QByteArray d(15, 0);
    d[8] = char(gram & 0xFF);
    d[10] = char((gram >> 8) & 0xFF);
    return d;
}

// Builds a reply with the fields the speed measurement reads, at the offsets of kStatusExample.
// Every other byte is zero, so temperature, force and fault bits decode as 0.
QByteArray statusAt(int actual, int target, int current = 0)
{
    QByteArray d(15, 0);
    d[1] = char(target & 0xFF);
    d[2] = char((target >> 8) & 0xFF);
    d[3] = char(actual & 0xFF);
    d[4] = char((actual >> 8) & 0xFF);
    d[6] = char(current & 0xFF);
    d[7] = char((current >> 8) & 0xFF);
    return d;
}
}

// One status reply of a speed measurement sequence.
struct Step
{
    // Positions are raw counts. In the rows below, 0 is the target of a retraction and 2000 that
    // of an extension.
    int actual;
    int target;
    // Milliseconds, handed to the decoder as the frame's stamp. Speeds come from differences
    // between these, so only their spacing matters.
    qint64 ts;
    int current;
};
// Test data travels in QVariant, which can hold a list of this struct only once the type is
// declared. It has to stand at global scope, after Step and before the first addColumn or QFETCH
// that names the type.
Q_DECLARE_METATYPE(QList<Step>)

class TestKestroRvDecoding : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a test with its rows by name, so a slot and its _data slot must be renamed
    // together. Otherwise QFETCH finds no columns and the test aborts.
    void statusExample();
    void statusExampleOnTheWire();
    void forceInNewton_data();
    void forceInNewton();
    void shortStatusReplies_data();
    void shortStatusReplies();
    void replyKinds_data();
    void replyKinds();
    void readReplies_data();
    void readReplies();
    void readBackComparison_data();
    void readBackComparison();
    void speedMeasurement_data();
    void speedMeasurement();
    void serialNumberText_data();
    void serialNumberText();
};

void TestKestroRvDecoding::statusExample()
{
    CSerial_KestroRobots_protocol_RV codec(nullptr);
    // The codec is declared before the drive that points to it, so it is destroyed after it. The
    // other tests that build the pair by hand keep the same order.
    CKestro_RV drive(nullptr, &codec);
    QSignalSpy chart(&drive, SIGNAL(showDataOnChart(qlonglong,QList<double>)));
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    // The stamp 12345 lies far outside the window between before and after, so a chart point that
    // carried the frame's stamp would fail the check below.
    deliver(drive, 1, 0x20, 0, kStatusExample, 12345);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    QCOMPARE(drive.targetPos, 2000.0);
    QCOMPARE(drive.actualPos, 1000.0);
    QCOMPARE(drive.temperature.load(), 35.0);
    QCOMPARE(drive.currentMa, 300.0);
    QCOMPARE(drive.forceGram, 1000.0);
    QVERIFY(qFuzzyCompare(drive.forceN, 9.8));
    QCOMPARE(int(drive.faultBits), 1);
    QCOMPARE(drive.sensorRaw, 10000.0);
    QCOMPARE(drive.statusExtra, 0.0);
    QCOMPARE(int(drive.targetRaw), 2000);
    QCOMPARE(int(drive.actualRaw), 1000);

    QCOMPARE(chart.count(), 1);
    // Stamped with the time of decoding, not the frame's stamp.
    const qlonglong stamp = chart.at(0).at(0).toLongLong();
    QVERIFY(stamp >= before && stamp <= after);
    const QList<double> values = chart.at(0).at(1).value<QList<double>>();
    // The chart feed is a plain list, so position is its only key: target, actual position,
    // current, sensor value, force in newton. Temperature, fault bits and the extra word are not
    // part of it.
    QCOMPARE(values.size(), 5);
    QCOMPARE(values.at(0), 2000.0);
    QCOMPARE(values.at(1), 1000.0);
    QCOMPARE(values.at(2), 300.0);
    QCOMPARE(values.at(3), 10000.0);
    QVERIFY(qFuzzyCompare(values.at(4), 9.8));
}

void TestKestroRvDecoding::statusExampleOnTheWire()
{
    DriveRig rig(false);
    QVERIFY(rig.open());
    QSignalSpy chart(rig.drive, SIGNAL(showDataOnChart(qlonglong,QList<double>)));
    // The bytes 01 20 00 are the drive ID, command and register that statusExample passes as
    // arguments. Here the same reply has to pass through the port and the framing first.
    rig.sim->inject(SimulatedDriveLine::encodeReply(QByteArray::fromHex("012000") + kStatusExample));
    QTRY_COMPARE(chart.count(), 1);
    QCOMPARE(rig.drive->actualPos, 1000.0);
    QCOMPARE(int(rig.drive->faultBits), 1);
    QCOMPARE(rig.drive->missedReplies.load(), 0);

    // And the simulated drive's own reply to a status request.
    rig.sim->setTemperature(41);
    rig.sim->setPosition(1234);
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_STATUS, 0);
    // The injected reply already produced one chart point, so the answer to the request is the
    // second.
    QTRY_COMPARE(chart.count(), 2);
    QCOMPARE(rig.drive->actualPos, 1234.0);
    QCOMPARE(rig.drive->temperature.load(), 41.0);
}

void TestKestroRvDecoding::forceInNewton_data()
{
    QTest::addColumn<int>("gram");
    QTest::addColumn<double>("newton");
    // The expected values are gram * 9.8 / 1000 cut to one decimal, not rounded: 100 g is 0.98 N
    // and gives 0.9, 10 g is 0.098 N and gives 0.0. The cut goes toward zero, so -15 g, which is
    // -0.147 N, gives -0.1 and not -0.2.
    QTest::newRow("1000") << 1000 << 9.8;
    QTest::newRow("100") << 100 << 0.9;
    QTest::newRow("15") << 15 << 0.1;
    QTest::newRow("10") << 10 << 0.0;
    QTest::newRow("-15") << -15 << -0.1;
    QTest::newRow("-1000") << -1000 << -9.8;
    QTest::newRow("0") << 0 << 0.0;
    QTest::newRow("32767") << 32767 << 321.1;
}

void TestKestroRvDecoding::forceInNewton()
{
    QFETCH(int, gram);
    QFETCH(double, newton);
    CSerial_KestroRobots_protocol_RV codec(nullptr);
    CKestro_RV drive(nullptr, &codec);
    deliver(drive, 1, 0x20, 0, statusWithForce(qint16(gram)));
    QCOMPARE(drive.forceGram, double(gram));
    // An absolute tolerance, because some rows expect 0.0, where a relative comparison leaves no
    // room for error. The message prints 17 digits so that a rounding slip stays visible.
    QVERIFY2(qAbs(drive.forceN - newton) < 1e-9, qPrintable(QString::number(drive.forceN, 'g', 17)));
}

void TestKestroRvDecoding::shortStatusReplies_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<double>("actual");
    QTest::addColumn<double>("force");
    QTest::addColumn<int>("fault");
    QTest::addColumn<double>("raw");

    const QByteArray full = kStatusExample;
    // Bytes missing at the end count as zero, even inside a word. Nine bytes still hold the low
    // force byte but not the high one, so the force is 0xE8 = 232. Twelve bytes hold only the low
    // half of the sensor word, 0x10 = 16, and four bytes only the low half of the position.
    QTest::newRow("9 bytes") << full.left(9) << 1000.0 << double(0xE8) << 0 << 0.0;
    QTest::newRow("10 bytes") << full.left(10) << 1000.0 << double(0xE8) << 1 << 0.0;
    QTest::newRow("12 bytes") << full.left(12) << 1000.0 << 1000.0 << 1 << 16.0;
    QTest::newRow("4 bytes") << full.left(4) << double(0xE8) << 0.0 << 0 << 0.0;
    QTest::newRow("empty") << QByteArray() << 0.0 << 0.0 << 0 << 0.0;
}

void TestKestroRvDecoding::shortStatusReplies()
{
    QFETCH(QByteArray, data);
    QFETCH(double, actual);
    QFETCH(double, force);
    QFETCH(int, fault);
    QFETCH(double, raw);
    CSerial_KestroRobots_protocol_RV codec(nullptr);
    CKestro_RV drive(nullptr, &codec);
    deliver(drive, 1, 0x20, 0, kStatusExample); // earlier values must not survive
    QSignalSpy chart(&drive, SIGNAL(showDataOnChart(qlonglong,QList<double>)));
    deliver(drive, 1, 0x21, 55, data);
    // Even an empty reply yields a chart point, made of zeros.
    QCOMPARE(chart.count(), 1);
    QCOMPARE(drive.actualPos, actual);
    QCOMPARE(drive.forceGram, force);
    QCOMPARE(int(drive.faultBits), fault);
    QCOMPARE(drive.sensorRaw, raw);
}

void TestKestroRvDecoding::replyKinds_data()
{
    QTest::addColumn<int>("cmd");
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("chart");
    QTest::addColumn<int>("saved");
    QTest::addColumn<int>("refused");

    // Replies with command 0x04 are told apart by the register field: 0xAA reports a successful
    // save, 0x55 a refused one, and 0x00 marks a status reply that is decoded and charted.
    QTest::newRow("save ok") << 0x04 << 0xAA << 0 << 1 << 0;
    QTest::newRow("save failed") << 0x04 << 0x55 << 0 << 0 << 1;
    QTest::newRow("control reply as status") << 0x04 << 0x00 << 1 << 0 << 0;
    QTest::newRow("status 0x20") << 0x20 << 0 << 1 << 0 << 0;
    QTest::newRow("position reply") << 0x21 << 55 << 1 << 0 << 0;
    QTest::newRow("output reply") << 0x2F << 55 << 1 << 0 << 0;
    QTest::newRow("servo reply") << 0x22 << 55 << 0 << 0 << 0;
    QTest::newRow("write acknowledgement") << 0x02 << 24 << 0 << 0 << 0;
    QTest::newRow("unknown") << 0x77 << 0 << 0 << 0 << 0;
}

void TestKestroRvDecoding::replyKinds()
{
    QFETCH(int, cmd);
    QFETCH(int, reg);
    QFETCH(int, chart);
    QFETCH(int, saved);
    QFETCH(int, refused);
    CSerial_KestroRobots_protocol_RV codec(nullptr);
    CKestro_RV drive(nullptr, &codec);
    // Raised beforehand, so that the check below shows the frame itself clears it, whatever its
    // command.
    drive.searching = true;
    QSignalSpy chartSpy(&drive, SIGNAL(showDataOnChart(qlonglong,QList<double>)));
    QSignalSpy savedSpy(&drive, SIGNAL(saveParaSuccessSignal()));
    QSignalSpy refusedSpy(&drive, SIGNAL(saveParaFailureSignal()));
    // Any frame, from any drive ID, resets the link count.
    deliver(drive, 42, cmd, reg, kStatusExample);
    QCOMPARE(drive.missedReplies.load(), 0);
    QCOMPARE(drive.searching, false);
    QCOMPARE(chartSpy.count(), chart);
    QCOMPARE(savedSpy.count(), saved);
    QCOMPARE(refusedSpy.count(), refused);
    // The payload is the same in every row, so a position of 1000 where no chart point is due
    // would mean that a reply of another kind was taken for a status.
    QCOMPARE(drive.actualPos, chart ? 1000.0 : 0.0);
}

void TestKestroRvDecoding::readReplies_data()
{
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("copied");
    QTest::newRow("24 at 4") << 4 << 24 << true;
    QTest::newRow("1 at 255") << 255 << 1 << true;
    // The image has 256 registers. Six bytes at 250 end exactly on 255 and are copied. Ten would
    // end on 259, and such a reply is dropped whole, with no partial copy of the part that fits.
    QTest::newRow("6 at 250") << 250 << 6 << true;
    QTest::newRow("10 at 250") << 250 << 10 << false;
    QTest::newRow("2 at 255") << 255 << 2 << false;
}

void TestKestroRvDecoding::readReplies()
{
    QFETCH(int, reg);
    QFETCH(int, count);
    QFETCH(bool, copied);
    CSerial_KestroRobots_protocol_RV codec(nullptr);
    CKestro_RV drive(nullptr, &codec);
    QByteArray data;
    for (int i = 0; i < count; ++i)
        data.append(char(0x40 + i));
    deliver(drive, 1, 0x01, reg, data);
    // The second condition keeps the check itself inside the image in the rows that reach past
    // 255. The sent values start at 0x40, so a copied byte cannot be mistaken for an untouched
    // zero.
    for (int i = 0; i < count && reg + i < 256; ++i)
        QCOMPARE(int(drive.registerImage[reg + i]), copied ? 0x40 + i : 0);
    QCOMPARE(int(drive.registerImage[reg - 1]), 0);
}

void TestKestroRvDecoding::readBackComparison_data()
{
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("success");

    // The expected value is compared in little-endian order: the reply 80 3E is 0x3E80. With
    // length 1 only the first register counts.
    QTest::newRow("two bytes equal") << 24 << 2 << 0x3E80 << QByteArray::fromHex("803E") << true;
    QTest::newRow("two bytes differ") << 24 << 2 << 0x3E81 << QByteArray::fromHex("803E") << false;
    QTest::newRow("one byte equal") << 12 << 1 << 2 << QByteArray::fromHex("0200") << true;
    QTest::newRow("one byte differ") << 12 << 1 << 3 << QByteArray::fromHex("0200") << false;
    // Register 255 does receive the 07, but a two-byte comparison there would need register 256,
    // so it ends in failure although the low byte matches.
    QTest::newRow("two bytes at 255 fail") << 255 << 2 << 0x07 << QByteArray::fromHex("07") << false;
    QTest::newRow("one byte at 255") << 255 << 1 << 0x07 << QByteArray::fromHex("07") << true;
}

void TestKestroRvDecoding::readBackComparison()
{
    QFETCH(int, reg);
    QFETCH(int, length);
    QFETCH(int, expected);
    QFETCH(QByteArray, reply);
    QFETCH(bool, success);

    // The port is closed, so the armed read goes unanswered and the comparison waits.
    CSerial_KestroRobots_protocol_RV codec(nullptr);
    CKestro_RV drive(nullptr, &codec);
    QSignalSpy ok(&drive, SIGNAL(writeParaSuccessSignal()));
    QSignalSpy failed(&drive, SIGNAL(writeParaFailureSignal()));
    // The slot returns with the comparison still armed and busy already released. The result comes
    // later, from the decoding of a read reply at the same register.
    drive.VerifySlot(short(reg), length, expected);
    QVERIFY(drive.verifyPending);
    QVERIFY(!drive.busy);

    // A read reply at another register does not settle it.
    deliver(drive, 1, 0x01, 4, QByteArray::fromHex("0937"));
    QVERIFY(drive.verifyPending);
    QCOMPARE(ok.count() + failed.count(), 0);

    deliver(drive, 1, 0x01, reg, reply);
    QVERIFY(!drive.verifyPending);
    // Exactly one of the two signals is sent, once, and the comparison is disarmed with it.
    QCOMPARE(ok.count(), success ? 1 : 0);
    QCOMPARE(failed.count(), success ? 0 : 1);
}

// Speed is measured between the first reply past the start mark and the first one past the end
// mark. In the first row these are 250 at 1100 ms and 1850 at 1900 ms: 1600 of 2000 counts on a 50
// mm stroke is 40 mm, and 40 mm in 0.8 s gives 50 mm/s. The current is the mean of the replies
// from the start up to, but without, the end: (300 + 500 + 700) / 3 = 500.
void TestKestroRvDecoding::speedMeasurement_data()
{
    QTest::addColumn<double>("stroke");
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<double>("extendSpeed");
    QTest::addColumn<double>("retractSpeed");
    QTest::addColumn<double>("extendCurrent");
    QTest::addColumn<double>("retractCurrent");
    QTest::addColumn<int>("extending");
    QTest::addColumn<int>("retracting");

    // Earlier results are 7 mm/s and 70 mA (seeded by the test) unless replaced.
    QTest::newRow("extension at 50 mm/s")
        << 50.0 << QList<Step>{{150, 2000, 1000, 100}, {250, 2000, 1100, 300}, {1000, 2000, 1500, 500},
                               {1750, 2000, 1800, 700}, {1850, 2000, 1900, 900}}
        << 50.0 << 7.0 << 500.0 << 70.0 << 0 << 0;
    // Without the end mark nothing is published: the flag stays set and the earlier results stand.
    QTest::newRow("extension running")
        << 50.0 << QList<Step>{{150, 2000, 1000, 100}, {250, 2000, 1100, 300}, {1000, 2000, 1500, 500}}
        << 7.0 << 7.0 << 70.0 << 70.0 << 1 << 0;
    // The same in the other direction: from 1700 at 100 ms to 150 at 500 ms is 1550 counts, or
    // 77.5 mm of a 100 mm stroke, in 0.4 s, which gives 193.75 mm/s. The mean current is (20 + 40)
    // / 2 = 30.
    QTest::newRow("retraction, stroke 100")
        << 100.0 << QList<Step>{{1900, 0, 0, 10}, {1700, 0, 100, 20}, {900, 0, 300, 40}, {150, 0, 500, 99}}
        << 7.0 << 193.75 << 70.0 << 30.0 << 0 << 0;
    // Both marks are passed between two replies, so there is no interval to divide by. The flag
    // must still end at 0, or the next end mark would close a run that is already over.
    QTest::newRow("extension in one step keeps earlier values")
        << 50.0 << QList<Step>{{150, 2000, 1000, 100}, {1900, 2000, 1000, 300}}
        << 7.0 << 7.0 << 70.0 << 70.0 << 0 << 0;
    QTest::newRow("retraction in one step keeps earlier values")
        << 50.0 << QList<Step>{{1900, 0, 1000, 100}, {100, 0, 1000, 300}}
        << 7.0 << 7.0 << 70.0 << 70.0 << 0 << 0;
    QTest::newRow("extension end without start does not fire")
        << 50.0 << QList<Step>{{1750, 2000, 1000, 100}, {1850, 2000, 1800, 300}}
        << 7.0 << 7.0 << 70.0 << 70.0 << 0 << 0;
    QTest::newRow("retraction end without start does not fire")
        << 50.0 << QList<Step>{{250, 0, 1000, 100}, {150, 0, 1800, 300}}
        << 7.0 << 7.0 << 70.0 << 70.0 << 0 << 0;
    // The retraction started at 1700 is still open when the rod appears past the extension's end
    // mark. Each direction looks only at its own flag, so nothing is published and retracting
    // stays 1.
    QTest::newRow("extension end during retraction does not fire")
        << 50.0 << QList<Step>{{1900, 0, 0, 10}, {1700, 0, 100, 20}, {1850, 2000, 300, 40}}
        << 7.0 << 7.0 << 70.0 << 70.0 << 0 << 1;
    QTest::newRow("target not at the end does not start")
        << 50.0 << QList<Step>{{150, 1999, 1000, 100}, {250, 1999, 1100, 300}, {1850, 1999, 1900, 900}}
        << 7.0 << 7.0 << 70.0 << 70.0 << 0 << 0;
}

void TestKestroRvDecoding::speedMeasurement()
{
    QFETCH(double, stroke);
    QFETCH(QList<Step>, steps);
    QFETCH(double, extendSpeed);
    QFETCH(double, retractSpeed);
    QFETCH(double, extendCurrent);
    QFETCH(double, retractCurrent);
    QFETCH(int, extending);
    QFETCH(int, retracting);

    CSerial_KestroRobots_protocol_RV codec(nullptr);
    CKestro_RV drive(nullptr, &codec);
    drive.strokeMm = stroke;
    drive.extendSpeed = 7;
    drive.retractSpeed = 7;
    drive.extendCurrent = 70;
    drive.retractCurrent = 70;
    // Start from where the previous reply left the rod.
    drive.prevActualRaw = qint16(steps.first().actual);
    // The first reply repeats the seeded position and therefore crosses no mark. Seeded otherwise,
    // it could start a run by itself.
    for (const Step& s : steps)
        deliver(drive, 1, 0x20, 0, statusAt(s.actual, s.target, s.current), s.ts);
    QCOMPARE(drive.extendSpeed.load(), extendSpeed);
    QCOMPARE(drive.retractSpeed.load(), retractSpeed);
    QCOMPARE(drive.extendCurrent.load(), extendCurrent);
    QCOMPARE(drive.retractCurrent.load(), retractCurrent);
    QCOMPARE(drive.extending, extending);
    QCOMPARE(drive.retracting, retracting);
    QCOMPARE(int(drive.prevActualRaw), steps.last().actual);
}

void TestKestroRvDecoding::serialNumberText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // Bytes 0 and 1 give the model, the next word the date and the last word the running number,
    // 0x002A = 42. The date word 0x06E9 holds the day in its low 5 bits (9), the month in the next
    // 4 (7) and the years since 2018 above them (3). Nothing checks the date, so a later row
    // yields month 15.
    QTest::newRow("example") << QByteArray::fromHex("0211E9062A00") << QStringLiteral("RVS1606-2021.7.9-42");
    QTest::newRow("zeros") << QByteArray::fromHex("000000000000") << QStringLiteral("RV1002-2018.0.0-0");
    QTest::newRow("unknown codes") << QByteArray::fromHex("FFFF00000000") << QStringLiteral("*******-2018.0.0-0");
    QTest::newRow("RVF50 10") << QByteArray::fromHex("06330000FFFF") << QStringLiteral("RVF5010-2018.0.0-65535");
    QTest::newRow("RVSF30 09") << QByteArray::fromHex("0522FF1F0100") << QStringLiteral("RVSF3009-2033.15.31-1");
    // Only the part of the model that has no known code turns into asterisks. The row has seven
    // bytes, of which the test loads the first six.
    QTest::newRow("variant 7") << QByteArray::fromHex("07000000000000") << QStringLiteral("RV10**-2018.0.0-0");
}

void TestKestroRvDecoding::serialNumberText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    CSerial_KestroRobots_protocol_RV codec(nullptr);
    CKestro_RV drive(nullptr, &codec);
    // The serial number occupies registers 6 to 11, and the text is built from the image, not from
    // a reply.
    for (int i = 0; i < 6; ++i)
        drive.registerImage[6 + i] = quint8(bytes.at(i));
    QSignalSpy sn(&drive, SIGNAL(update_StringSN(QString)));
    drive.generate_string_from_SN();
    QCOMPARE(drive.snText, text);
    QCOMPARE(sn.count(), 0); // sent only by the parameter request
}

// The generated .moc file below needs the complete class, so its include has to stay after the
// class definition.
QTEST_MAIN(TestKestroRvDecoding)
#include "tst_kestro_rv_decoding.moc"
