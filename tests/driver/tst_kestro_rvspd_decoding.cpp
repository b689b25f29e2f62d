// The word-register drive object's reply decoding: the ID filter, status replies into
// the live values and the chart feed with the frame's own time stamp, read replies into
// the 512-byte image, the speed measurement and the serial-number text with its stroke.

#include <QDateTime>
#include <QSignalSpy>
#include <QtTest>

#include "DriveCalls.h"
#include "QueuedSignalSpy.h"
#include "SpdRig.h"

namespace {
// Words travel low byte first, so D0 07 is 0x07D0 = 2000. In order: target 2000, actual 1000,
// current 300, force 1000 and sensor 10000, then one byte of temperature (0x23 = 35) and one of
// fault bits (1).
const QByteArray kStatusExample = QByteArray::fromHex("D007E8032C01E80310272301");

// No port is opened here; the tests hand frames straight to handle_dataSeg(). The codec must stay
// declared above the drive, because the drive is built with its address, and members are destroyed
// in reverse order, so the codec also outlives the drive.
struct Fixture
{
    CSerial_KestroRobots_protocol_RV codec{nullptr};
    CKestro_RVSpd drive{nullptr, &codec};
};
}

// Qt Test runs the private slots in the order declared. A slot ending in _data is not a test
// itself: it fills the table for the slot of the same name, which then runs once per row, with a
// new Fixture or SpdRig built in its body each time.
class TestKestroRvSpdDecoding : public QObject
{
    Q_OBJECT
private slots:
    void statusExample();
    void shortStatusReply();
    void replyKinds_data();
    void replyKinds();
    void idFilter_data();
    void idFilter();
    void otherDriveOnTheWire();
    void statusOnTheWire();
    void readReplies_data();
    void readReplies();
    void speedMeasurement_data();
    void speedMeasurement();
    void speedMeasuredOnTheWire();
    void serialNumberText_data();
    void serialNumberText();
    void serialNumberFromTheDrive();
};

void TestKestroRvSpdDecoding::statusExample()
{
    Fixture f;
    QSignalSpy chart(&f.drive, SIGNAL(showDataOnChart(qlonglong,QList<double>)));
    // The arguments are sender ID, command, register, data bytes and the frame's time stamp. The
    // stamp 12345 is far from any real clock value, so finding it in the chart signal shows that
    // it was passed through.
    f.drive.handle_dataSeg(1, 0x30, 0, kStatusExample, 12345);
    QCOMPARE(f.drive.targetPos, 2000.0);
    QCOMPARE(f.drive.actualPos, 1000.0);
    QCOMPARE(f.drive.currentMa, 300.0);
    QCOMPARE(f.drive.forceGram, 1000.0);
    QVERIFY(qFuzzyCompare(f.drive.forceN, 9.8));
    QCOMPARE(f.drive.sensorRaw, 10000.0);
    QCOMPARE(f.drive.temperature.load(), 35.0);
    QCOMPARE(int(f.drive.faultBits), 1);
    QCOMPARE(int(f.drive.targetRaw), 2000);
    QCOMPARE(int(f.drive.actualRaw), 1000);
    QCOMPARE(chart.count(), 1);
    // Stamped with the frame's own time stamp.
    QCOMPARE(chart.at(0).at(0).toLongLong(), 12345LL);
    // The chart list has its own order: target, actual, current, sensor, force. The last one is in
    // newtons (9.8 for 1000 g), not the raw gram value, so the list can't be compared with the
    // wire order one to one.
    const QList<double> values = chart.at(0).at(1).value<QList<double>>();
    QCOMPARE(values.size(), 5);
    QCOMPARE(values.at(0), 2000.0);
    QCOMPARE(values.at(1), 1000.0);
    QCOMPARE(values.at(2), 300.0);
    QCOMPARE(values.at(3), 10000.0);
    QVERIFY(qFuzzyCompare(values.at(4), 9.8));
}

void TestKestroRvSpdDecoding::shortStatusReply()
{
    // Missing bytes count as 0; earlier values do not survive.
    Fixture f;
    // The full reply comes first to make every live value non-zero. Without it, the zeros checked
    // below would also be met by a decoder that left missing fields alone.
    f.drive.handle_dataSeg(1, 0x30, 0, kStatusExample, 1);
    // Seven bytes end in the middle of the force word: target, actual and current are whole, and
    // of E8 03 just the E8 arrives. The force therefore becomes 0x00E8 = 232 instead of 1000.
    // Command 0x32 carries the same status layout as 0x30.
    f.drive.handle_dataSeg(1, 0x32, 0x20, kStatusExample.left(7), 2);
    QCOMPARE(f.drive.actualPos, 1000.0);
    QCOMPARE(f.drive.forceGram, double(0xE8));
    QCOMPARE(f.drive.sensorRaw, 0.0);
    QCOMPARE(f.drive.temperature.load(), 0.0);
    QCOMPARE(int(f.drive.faultBits), 0);
}

// Rows with status true must update the live values and the chart. The others come from the same
// drive and so still prove that the link works, but their bytes must not be taken for a status.
void TestKestroRvSpdDecoding::replyKinds_data()
{
    QTest::addColumn<int>("cmd");
    QTest::addColumn<int>("reg");
    QTest::addColumn<bool>("status");
    QTest::newRow("status 0x30") << 0x30 << 0 << true;
    QTest::newRow("write reply 0x32") << 0x32 << 0x20 << true;
    QTest::newRow("read reply 0x31") << 0x31 << 0x40 << false;
    QTest::newRow("byte-register status 0x20") << 0x20 << 0 << false;
    QTest::newRow("byte-register save reply") << 0x04 << 0xAA << false;
    QTest::newRow("unknown") << 0x77 << 0 << false;
}

void TestKestroRvSpdDecoding::replyKinds()
{
    QFETCH(int, cmd);
    QFETCH(int, reg);
    QFETCH(bool, status);
    Fixture f;
    QSignalSpy chart(&f.drive, SIGNAL(showDataOnChart(qlonglong,QList<double>)));
    f.drive.handle_dataSeg(1, cmd, reg, kStatusExample, 5);
    // A new drive object starts at 1000 missed replies, so a 0 here can come only from this frame.
    // That holds for the unknown command 0x77 too: the ID decides whether a reply counts, not the
    // command.
    QCOMPARE(f.drive.missedReplies.load(), 0);
    QCOMPARE(chart.count(), status ? 1 : 0);
    QCOMPARE(f.drive.actualPos, status ? 1000.0 : 0.0);
}

// A frame is let through if its sender is deviceId (1 in a new object) or pendingId (9 here), or
// if a search is running, when an ID that matches neither is admitted.
void TestKestroRvSpdDecoding::idFilter_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("cmd");
    QTest::addColumn<bool>("searching");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("status from drive 5") << 5 << 0x30 << false << false;
    QTest::newRow("read reply from drive 5") << 5 << 0x31 << false << false;
    QTest::newRow("status from deviceId") << 1 << 0x30 << false << true;
    QTest::newRow("status from pendingId") << 9 << 0x30 << false << true;
    QTest::newRow("drive 5 during a link test") << 5 << 0x31 << true << true;
}

void TestKestroRvSpdDecoding::idFilter()
{
    QFETCH(int, from);
    QFETCH(int, cmd);
    QFETCH(bool, searching);
    QFETCH(bool, accepted);
    Fixture f;
    f.drive.pendingId = 9;
    // Any value other than 0 works as a marker: it must still be 7 after a refused frame and 0
    // after an accepted one.
    f.drive.missedReplies = 7;
    f.drive.searching = searching;
    QSignalSpy chart(&f.drive, SIGNAL(showDataOnChart(qlonglong,QList<double>)));
    f.drive.handle_dataSeg(from, cmd, 0, kStatusExample, 5);
    QCOMPARE(f.drive.missedReplies.load(), accepted ? 0 : 7);
    // The first accepted frame ends the search. If the flag stayed set, later frames from other
    // drives would go on passing the ID filter.
    QCOMPARE(f.drive.searching, searching && !accepted);
    // A status shows itself in the chart signal, but a read reply does not. The 0x31 rows use
    // register 0, so the first two bytes, D0 07, must land in the first image word as 0x07D0.
    const bool decoded = cmd == 0x30 ? chart.count() == 1 : f.drive.registerImage[0] == 0x07D0;
    QCOMPARE(decoded, accepted);
    if (!accepted)
        QCOMPARE(f.drive.actualPos, 0.0);
}

void TestKestroRvSpdDecoding::otherDriveOnTheWire()
{
    // A status reply from drive 5 while the object talks to drive 1 changes nothing.
    SpdRig rig(false);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 12;
    QSignalSpy chart(rig.drive, SIGNAL(showDataOnChart(qlonglong,QList<double>)));
    // The three bytes in front are sender ID, command and register. Both injected frames carry
    // position 1000, so the position can't tell them apart; the current can, being 300 in this
    // full frame and missing, hence 0, in the four-byte frame after it.
    rig.sim->inject(SimulatedDriveLine::encodeReply(QByteArray::fromHex("053000") + kStatusExample));
    rig.sim->inject(SimulatedDriveLine::encodeReply(QByteArray::fromHex("013000") + kStatusExample.left(4)));
    QTRY_COMPARE(chart.count(), 1);
    QCOMPARE(rig.drive->missedReplies.load(), 0);
    QCOMPARE(rig.drive->currentMa, 0.0); // the second, short reply from drive 1 only
    QCOMPARE(rig.drive->actualPos, 1000.0);
    QCOMPARE(rig.codec->frameDeviceAdd.load(), 1);
}

// This follows a status all the way round: request, simulated drive, codec, drive object, chart
// signal. With false the rig keeps the drive in the test's own thread, so its fields can be read
// directly.
void TestKestroRvSpdDecoding::statusOnTheWire()
{
    SpdRig rig(false);
    QVERIFY(rig.open());
    rig.sim->setTemperature(41);
    rig.sim->setPosition(1234);
    rig.sim->setForceGram(-15);
    QSignalSpy chart(rig.drive, SIGNAL(showDataOnChart(qlonglong,QList<double>)));
    // The stamp is wall-clock time in milliseconds since the epoch. It can't be known beforehand,
    // so it is bracketed by one reading before the request and one after the reply.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    rig.drive->sendCmd(3, 0, 0);
    QTRY_COMPARE(chart.count(), 1);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    QCOMPARE(rig.drive->actualPos, 1234.0);
    QCOMPARE(rig.drive->temperature.load(), 41.0);
    // -15 g is about -0.147 N, and the value is held to one decimal, giving -0.1. The negative
    // force also checks that the word is read as signed; unsigned, it would be 65521 g.
    QCOMPARE(rig.drive->forceN, -0.1);
    QCOMPARE(rig.drive->sensorRaw, 2048.0 - 15);
    QCOMPARE(rig.drive->missedReplies.load(), 0);
    const qint64 stamp = chart.at(0).at(0).toLongLong();
    QVERIFY(stamp >= before && stamp <= after);
}

// The limit is in bytes: 2 * reg + count may not exceed 512. A reply that would run over is
// dropped whole, not cut off at the end of the image.
void TestKestroRvSpdDecoding::readReplies_data()
{
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("count");   // bytes
    QTest::addColumn<bool>("copied");
    QTest::newRow("24 registers at 0x16") << 0x16 << 48 << true;
    QTest::newRow("odd byte count") << 0x20 << 3 << true;
    QTest::newRow("last register") << 255 << 2 << true;
    QTest::newRow("past the last register") << 255 << 3 << false;
    // 2 * 200 + 112 = 512 just fits. A check that added registers to bytes would get 312 and
    // wrongly refuse it. One byte more, in the next row, gives 513.
    QTest::newRow("fits exactly, a + n > 256") << 200 << 112 << true;
    QTest::newRow("one byte too many") << 200 << 113 << false;
    QTest::newRow("register 256") << 256 << 0 << false;
}

void TestKestroRvSpdDecoding::readReplies()
{
    QFETCH(int, reg);
    QFETCH(int, count);
    QFETCH(bool, copied);
    Fixture f;
    QByteArray data;
    for (int i = 0; i < count; ++i)
        data.append(char(0x40 + i));
    f.drive.handle_dataSeg(1, 0x31, reg, data, 0);
    // A reply that is too long for the image still came from the right drive, so it resets the
    // counter even though nothing is copied.
    QCOMPARE(f.drive.missedReplies.load(), 0);
    const quint8* bytes = reinterpret_cast<const quint8*>(f.drive.registerImage);
    // The whole image is checked, not just the target range, so a stray write shows. Reply bytes
    // start at 0x40 and are never 0 in these rows, which keeps them distinct from untouched bytes.
    for (int i = 0; i < 512; ++i) {
        const int rel = i - 2 * reg;
        const bool inReply = copied && rel >= 0 && rel < count;
        QCOMPARE(int(bytes[i]), inReply ? 0x40 + rel : 0);
    }
}

// The thresholds lie at 200 and 1800 of 2000 units. A crossing is taken at the first sample beyond
// a threshold. In the extension row that is 250 at 1100 ms and 1850 at 1900 ms: 1600 units are 40
// mm, and over 800 ms that makes 50 mm/s.
void TestKestroRvSpdDecoding::speedMeasurement_data()
{
    QTest::addColumn<QList<int>>("steps"); // actual, target, time, current per reply
    QTest::addColumn<double>("extendSpeed");
    QTest::addColumn<double>("retractSpeed");
    QTest::addColumn<double>("extendCurrent");

    // Earlier results are 7 mm/s and 70 mA unless replaced; stroke 50 mm.
    QTest::newRow("extension at 50 mm/s")
        << QList<int>{150, 2000, 1000, 100, 250, 2000, 1100, 300, 1750, 2000, 1800, 700, 1850, 2000, 1900, 900}
        << 50.0 << 7.0 << 500.0;
    // The start is 1700 at 100 ms and the end 150 at 500 ms: 1550 units are 38.75 mm, divided by
    // 0.4 s is 96.875 mm/s. The extension's current stays at 70, as a retraction does not touch
    // it.
    QTest::newRow("retraction")
        << QList<int>{1900, 0, 0, 10, 1700, 0, 100, 20, 150, 0, 500, 99} << 7.0 << 96.875 << 70.0;
    QTest::newRow("end without start does not fire")
        << QList<int>{1750, 2000, 1000, 100, 1850, 2000, 1800, 300} << 7.0 << 7.0 << 70.0;
    // Both thresholds are passed between two samples with the same stamp. There is no usable
    // distance or time, and dividing would be by zero, so the earlier results must stay.
    QTest::newRow("one step keeps earlier values")
        << QList<int>{150, 2000, 1000, 100, 1900, 2000, 1000, 300} << 7.0 << 7.0 << 70.0;
}

void TestKestroRvSpdDecoding::speedMeasurement()
{
    QFETCH(QList<int>, steps);
    QFETCH(double, extendSpeed);
    QFETCH(double, retractSpeed);
    QFETCH(double, extendCurrent);
    Fixture f;
    f.drive.extendSpeed = 7;
    f.drive.retractSpeed = 7;
    f.drive.extendCurrent = 70;
    // The previous position is set to the first sample, so the first reply is no movement. Left at
    // 0, a first sample of 1750 would pass 200 upwards and start an extension, which would spoil
    // the row about an end without a start.
    f.drive.prevActualRaw = qint16(steps.first());
    for (int i = 0; i + 3 < steps.size(); i += 4)
        f.drive.handle_dataSeg(1, 0x30, 0, spdStatus(steps.at(i + 1), steps.at(i), steps.at(i + 3)), steps.at(i + 2));
    QCOMPARE(f.drive.extendSpeed.load(), extendSpeed);
    QCOMPARE(f.drive.retractSpeed.load(), retractSpeed);
    QCOMPARE(f.drive.extendCurrent.load(), extendCurrent);
    QCOMPARE(f.drive.extending, 0);
    QCOMPARE(f.drive.retracting, 0);
}

void TestKestroRvSpdDecoding::speedMeasuredOnTheWire()
{
    // The simulated rod runs out at 1000 units/s over a 50 mm stroke: 25 mm/s, timed by
    // the frames' own stamps while status requests go out every 20 ms. It is seen only at
    // 5, 15, 25, ... while it moves: a sample exactly on a threshold (200, 1800) fires
    // neither crossing, and the measurement would rightly stay empty.
    SpdRig rig(false);
    QVERIFY(rig.open());
    rig.sim->setPosition(0);
    rig.sim->setSpeed(1000);
    rig.sim->setReportGrid(10, 5);
    rig.sim->setCurrent(250);
    // This reply puts position 0 into the object before the rod moves. The counter starts at 1000,
    // so its fall to 0 marks the reply's arrival.
    rig.drive->sendCmd(3, 0, 0);
    QTRY_COMPARE(rig.drive->missedReplies.load(), 0);
    // The target is set inside the simulator, not by a command from the drive object, so the
    // status requests below are the only traffic while the rod moves.
    rig.sim->edit([](SimulatedDriveUnit& u) { u.setTarget(2000); });
    QElapsedTimer clock;
    clock.start();
    // 2000 units at 1000 units/s take about 2 s; the 5 s limit only keeps a failing run from
    // hanging.
    while (rig.drive->actualPos < 2000 && clock.elapsed() < 5000) {
        rig.drive->sendCmd(3, 0, 0);
        rig.settle(20);
    }
    QCOMPARE(rig.drive->actualPos, 2000.0);
    const double speed = rig.drive->extendSpeed;
    const QString measured = QStringLiteral("%1 mm/s from %2 at %3 ms to %4 at %5 ms")
                                 .arg(speed)
                                 .arg(rig.drive->extendStartPos)
                                 .arg(rig.drive->extendStartTime)
                                 .arg(rig.drive->extendEndPos)
                                 .arg(rig.drive->extendEndTime);
    // The range around 25 mm/s is wide because the stamps depend on when the host gets each frame.
    // The text with both measuring points is printed on failure.
    QVERIFY2(speed > 18 && speed < 32, qPrintable(measured));
    // A remainder of 5 shows that both points were taken from samples during the movement. The
    // resting positions 0 and 2000 would leave 0.
    QCOMPARE(rig.drive->extendStartPos % 10, 5);
    QCOMPARE(rig.drive->extendEndPos % 10, 5);
    QCOMPARE(rig.drive->extendCurrent.load(), 250.0);
    QCOMPARE(rig.drive->extending, 0);
}

// Word 3 holds the type in its top digit, the size in the next and a further code in the low byte.
// Word 4 packs the date: 0x06E9 >> 9 = 3 gives 2018 + 3 = 2021, bits 5 to 8 give month 7 and the
// low five bits day 9. Word 5 is the running number.
void TestKestroRvSpdDecoding::serialNumberText_data()
{
    QTest::addColumn<int>("w3");
    QTest::addColumn<int>("w4");
    QTest::addColumn<int>("w5");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("stroke");
    QTest::newRow("RVSF 16") << 0x2100 << 0 << 0 << QStringLiteral("RVSF1602-2018.0.0-0") << 16.0;
    QTest::newRow("example") << 0x1102 << 0x06E9 << 42 << QStringLiteral("RVS1606-2021.7.9-42") << 16.0;
    QTest::newRow("zeros, size 10") << 0 << 0 << 0 << QStringLiteral("RV1002-2018.0.0-0") << 10.0;
    QTest::newRow("size 30") << 0x3206 << 0 << 65535 << QStringLiteral("RVF3010-2018.0.0-65535") << 30.0;
    QTest::newRow("size 50") << 0x0300 << 0 << 1 << QStringLiteral("RV5002-2018.0.0-1") << 50.0;
    // Codes outside the tables give asterisks in the text, and the stroke falls back to 10 mm, so
    // a speed is still computed from a non-zero stroke.
    QTest::newRow("unknown codes") << 0xFFFF << 0 << 0 << QStringLiteral("*******-2018.0.0-0") << 10.0;
}

void TestKestroRvSpdDecoding::serialNumberText()
{
    QFETCH(int, w3);
    QFETCH(int, w4);
    QFETCH(int, w5);
    QFETCH(QString, text);
    QFETCH(double, stroke);
    Fixture f;
    f.drive.registerImage[3] = quint16(w3);
    f.drive.registerImage[4] = quint16(w4);
    f.drive.registerImage[5] = quint16(w5);
    QSignalSpy sn(&f.drive, SIGNAL(update_StringSN(QString)));
    f.drive.generate_string_from_SN();
    QCOMPARE(f.drive.snText, text);
    QCOMPARE(f.drive.strokeMm.load(), stroke);
    QCOMPARE(sn.count(), 0); // sent only by the parameter request
}

void TestKestroRvSpdDecoding::serialNumberFromTheDrive()
{
    SpdRig rig(true);
    rig.setSimWord(3, 0x2100);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 0;
    // The text is built from the image, not from the wire, so words 3 to 5 have to be read into it
    // before the parameter request.
    QVERIFY(blockingRead(rig, 1, 3, 3, 200));
    QueuedSignalSpy sn(rig.drive, &CKestro_RVSpd::update_StringSN); // emitted in the drive's thread
    qint16 rows[] = {3};
    // The blocking call returns after the slot has finished in the drive's thread. That keeps the
    // local array rows valid for as long as the slot uses it; a plain queued call would not.
    QMetaObject::invokeMethod(rig.drive, "readParaRequest", Qt::BlockingQueuedConnection, Q_ARG(short, 1),
                              Q_ARG(qint16*, rows));
    QTRY_COMPARE(sn.count(), 1);
    QVERIFY(sn.at(0).at(0).toString().startsWith(QLatin1String("RVSF16")));
    QCOMPARE(sn.at(0).at(0).toString(), QStringLiteral("RVSF1602-2021.7.9-42"));
    QCOMPARE(rig.drive->strokeMm.load(), 16.0);
}

// The test class is declared in a .cpp file, so its generated meta-object code has to be included
// here, after the class; without it the program does not link.
QTEST_MAIN(TestKestroRvSpdDecoding)
#include "tst_kestro_rvspd_decoding.moc"
