// The word-register drive object's link state and blocking operations over the pty, in
// the test's thread and in a worker thread: 40 ms repeats, reply matching, the link
// tests, ID changes, the parameter table's operations and the nesting of waits.

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <climits>

#include "DriveCalls.h"
#include "DriveLinkChecks.h"
#include "Prefilled.h"
#include "SpdRig.h"

namespace {
// Each test that uses these rows runs once with the drive object in its own thread and once with
// it in a worker, and fetches the flag as threaded.
void addBothModes()
{
    addModes();
    QTest::newRow("same thread") << false;
    QTest::newRow("worker") << true;
}

// Register words 0..255 of the simulated drive as the drive object's image must hold them.
void compareWithDrive(SpdRig& rig, int from, int count)
{
    // A failing QCOMPARE returns only from this helper. The failure is recorded, but the calling
    // test goes on with its next line.
    for (int r = from; r < from + count; ++r)
        QCOMPARE(int(rig.drive->registerImage[r]), int(rig.simWord(r)));
}
}

class TestKestroRvSpdLink : public QObject
{
    Q_OBJECT
private slots:
    void linkStateRules();
    void unansweredRepeats_data();
    void unansweredRepeats();
    void zeroTimeoutSendsNothing_data();
    void zeroTimeoutSendsNothing();
    void answeredRead_data();
    void answeredRead();
    void replyMatching_data();
    void replyMatching();
    void staleFrameIsNotTheAnswer();
    void linkTestFindsDrive_data();
    void linkTestFindsDrive();
    void unansweredLinkTest_data();
    void unansweredLinkTest();
    void linkTestWithPortClosed();
    void freshProbeAroundNestedRequests();
    void registerReadGate_data();
    void registerReadGate();
    void registerWrite_data();
    void registerWrite();
    void getRegisterValue_data();
    void getRegisterValue();
    void readAllParameters_data();
    void readAllParameters();
    void readAllStopsAtSilentRegister();
    void readAllRefusedWhenSilent();
    void setIdOnTheWire_data();
    void setIdOnTheWire();
    void setIdUnanswered();
    void invalidIdsRefused_data();
    void invalidIdsRefused();
    void parameterRequest_data();
    void parameterRequest();
    void busySurvivesNesting();
    void sleepLastsAndDoesNotSpin();
};

void TestKestroRvSpdLink::linkStateRules()
{
    DriveLinkChecks::linkStateRules<CKestro_RVSpd>();
    CSerial_KestroRobots_protocol_RV codec(nullptr);
    CKestro_RVSpd drive(nullptr, &codec);
    // A new object starts with a high count of missed replies, so the link counts as down until a
    // drive has been heard.
    QCOMPARE(drive.missedReplies.load(), 1000);
    // Any value other than 0 would do; it makes the reset by SetSearchID visible.
    drive.missedReplies = 70;
    drive.SetSearchID(0x10023);
    QCOMPARE(int(drive.deviceId), 0x23);
    QCOMPARE(drive.missedReplies.load(), 0);
}

// Requests go out every 40 ms while time is left: 200 ms has 0, 40, 80, 120 and 160, so 5; 100 ms
// has 0, 40 and 80, so 3. At 80 ms the third would fall on the limit itself and is not sent, which
// leaves 2.
void TestKestroRvSpdLink::unansweredRepeats_data()
{
    QTest::addColumn<bool>("threaded");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<int>("requests");
    for (bool threaded : {false, true}) {
        const char* mode = threaded ? "worker" : "same thread";
        QTest::addRow("%s 200 ms", mode) << threaded << 200 << 5;
        QTest::addRow("%s 100 ms", mode) << threaded << 100 << 3;
        QTest::addRow("%s 80 ms", mode) << threaded << 80 << 2;
    }
}

void TestKestroRvSpdLink::unansweredRepeats()
{
    QFETCH(bool, threaded);
    QFETCH(int, timeout);
    QFETCH(int, requests);
    // The frame asks ID 1 with command 0x31 for 2 registers from 0x20. Its checksum is 03 + 01 +
    // 31 + 20 + 02 = 0x57, in hex.
    DriveLinkChecks::unansweredRepeats<SpdRig>(threaded, timeout, requests, 40, 0x20, "55aa030131200257");
}

void TestKestroRvSpdLink::zeroTimeoutSendsNothing_data()
{
    addBothModes();
}

void TestKestroRvSpdLink::zeroTimeoutSendsNothing()
{
    QFETCH(bool, threaded);
    DriveLinkChecks::zeroTimeoutSendsNothing<SpdRig>(threaded, 0x20);
}

void TestKestroRvSpdLink::answeredRead_data()
{
    addBothModes();
}

void TestKestroRvSpdLink::answeredRead()
{
    QFETCH(bool, threaded);
    // Four word registers are asked for, 0x20 to 0x23. Register 0x24 has to stay 0, which shows
    // that the reply was not stored beyond its own length.
    DriveLinkChecks::answeredRead<SpdRig>(threaded, 0x20, 4, 40, [](SpdRig& rig) {
        compareWithDrive(rig, 0x20, 4);
        QCOMPARE(int(rig.drive->registerImage[0x24]), 0);
    });
}

void TestKestroRvSpdLink::replyMatching_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("answerAs");
    QTest::addColumn<int>("pendingId");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("read, deviceId") << 1 << -1 << 1 << true;
    QTest::newRow("read, pendingId") << 1 << 9 << 9 << true;
    QTest::newRow("read, another drive") << 1 << 5 << 9 << false;
    // A write has no acknowledgement of its own kind here: the status frame with command 0x32 is
    // what ends the wait, and it still has to come from the right drive.
    QTest::newRow("write answered by status 0x32") << 2 << -1 << 1 << true;
    QTest::newRow("write, another drive") << 2 << 5 << 1 << false;
}

void TestKestroRvSpdLink::replyMatching()
{
    QFETCH(int, type);
    QFETCH(int, answerAs);
    QFETCH(int, pendingId);
    QFETCH(bool, accepted);
    SpdRig rig(false);
    QVERIFY(rig.open());
    rig.sim->setAnswerAsId(answerAs);
    rig.drive->pendingId = qint16(pendingId);
    // Starts away from 0 so that both outcomes can be told apart. An accepted reply clears the
    // count; otherwise the 120 ms limit leaves room for 120 / 40 = 3 requests, each adding one,
    // which makes 23.
    rig.drive->missedReplies = 20;
    QCOMPARE(blockingRead(rig, type, 0x20, 2, 120), accepted);
    // A reply from another drive is no answer and does not keep the link alive.
    QCOMPARE(rig.drive->missedReplies.load(), accepted ? 0 : 20 + 3);
}

void TestKestroRvSpdLink::staleFrameIsNotTheAnswer()
{
    DriveLinkChecks::staleFrameIsNotTheAnswer<SpdRig>(0x31, 0x20, 80);
}

void TestKestroRvSpdLink::linkTestFindsDrive_data()
{
    QTest::addColumn<bool>("threaded");
    QTest::addColumn<bool>("broadcast");
    QTest::newRow("broadcast, same thread") << false << true;
    QTest::newRow("broadcast, worker") << true << true;
    QTest::newRow("to ID 3, worker") << true << false;
}

void TestKestroRvSpdLink::linkTestFindsDrive()
{
    QFETCH(bool, threaded);
    QFETCH(bool, broadcast);
    // The drive answers as 3 while the object still expects 1: searching admits it.
    const QByteArray probe(broadcast ? "55aa03ff31161861" : "55aa030331161865");
    // The probe asks for 0x18 = 24 registers from 0x16, so the reply covers 0x16 to 0x2D. Register
    // 0x16 is the ID, which is why it must read 3 afterwards. The broadcast checksum is the low
    // byte of 03 + ff + 31 + 16 + 18 = 0x161.
    DriveLinkChecks::linkTestFindsDrive<SpdRig>(threaded, broadcast, 3, 40, probe, [](SpdRig& rig) {
        QVERIFY(rig.drive->isAllowedToOperate());
        // The probe's reply fills the 24 registers from the ID on.
        compareWithDrive(rig, 0x16, 24);
        QCOMPARE(int(rig.drive->registerImage[0x16]), 3);
    });
}

// Probes follow the same 40 ms interval as the reads: 400 / 40 = 10, and 100 ms has sends at 0, 40
// and 80, so 3.
void TestKestroRvSpdLink::unansweredLinkTest_data()
{
    QTest::addColumn<bool>("threaded");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<int>("probes");
    QTest::newRow("400 ms, worker") << true << 400 << 10;
    QTest::newRow("100 ms, same thread") << false << 100 << 3;
}

void TestKestroRvSpdLink::unansweredLinkTest()
{
    QFETCH(bool, threaded);
    QFETCH(int, timeout);
    QFETCH(int, probes);
    DriveLinkChecks::unansweredLinkTest<SpdRig>(threaded, timeout, probes, 1000, 40);
}

void TestKestroRvSpdLink::linkTestWithPortClosed()
{
    DriveLinkChecks::linkTestWithPortClosed<SpdRig>("test_comm_broadcast");
}

void TestKestroRvSpdLink::freshProbeAroundNestedRequests()
{
    SpdRig rig(false);
    rig.sim->setMuted(true);
    QVERIFY(rig.open());
    // A request nested inside the test's waits refills sendData.
    rig.drive->registerImage[0x20] = 0x0707;
    // The write takes its data from the image, which is why a value was put there first. At 60 ms
    // it falls between the second probe and the third.
    QTimer::singleShot(60, rig.drive, [&] { rig.drive->sendCmd(2, 0x20, 1); });
    QVERIFY(!linkTest(rig, "test_comm", 200));
    rig.settle(40);
    const QList<SimulatedRequest> probes = requestsWith(*rig.sim, 0x31);
    // 200 ms at 40 ms intervals makes five probes, and all must be the same frame, with the
    // checksum 03 + 01 + 31 + 16 + 18 = 0x63. One built before the nested write and sent again
    // from sendData would carry the write's bytes.
    QCOMPARE(probes.size(), 5);
    for (const SimulatedRequest& p : probes)
        QCOMPARE(p.raw.toHex(), QByteArray("55aa030131161863"));
    // Confirms that the nested write took place; otherwise identical probes would mean nothing.
    QCOMPARE(requestsWith(*rig.sim, 0x32).size(), 1);
}

void TestKestroRvSpdLink::registerReadGate_data()
{
    DriveLinkChecks::addRegisterReadGateRows();
}

void TestKestroRvSpdLink::registerReadGate()
{
    // Two registers, whatever the length asked for.
    DriveLinkChecks::registerReadGate<SpdRig>(0x20, 40, "55aa030131200257",
                                              [](SpdRig& rig) { compareWithDrive(rig, 0x20, 2); });
}

void TestKestroRvSpdLink::registerWrite_data()
{
    QTest::addColumn<bool>("threaded");
    QTest::addColumn<int>("add");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("sent");   // data bytes of the write, empty: nothing sent
    QTest::addColumn<int>("word");          // the image's word at add afterwards

    // The image holds 0x0A0B at 0x20 before each row.
    QTest::newRow("one word, worker") << true << 0x20 << QByteArray::fromHex("0501") << REG_RESULT_OK
                                      << QByteArray::fromHex("0501") << 0x0105;
    QTest::newRow("one word, same thread") << false << 0x20 << QByteArray::fromHex("0501") << REG_RESULT_OK
                                           << QByteArray::fromHex("0501") << 0x0105;
    // Only whole words can be sent. The single byte 07 replaces the low byte and the high byte 0A
    // comes from the image, so 07 0A goes out and the word becomes 0x0A07.
    QTest::newRow("low byte only") << true << 0x20 << QByteArray::fromHex("07") << REG_RESULT_OK
                                   << QByteArray::fromHex("070A") << 0x0A07;
    // Three bytes reach into a second register. 01 02 makes 0x0201 at 0x20, 03 is the low byte at
    // 0x21, and the missing high byte is the 00 the image holds there.
    QTest::newRow("three bytes, two registers") << true << 0x20 << QByteArray::fromHex("010203") << REG_RESULT_OK
                                                << QByteArray::fromHex("01020300") << 0x0201;
    QTest::newRow("last register") << true << 255 << QByteArray::fromHex("0708") << REG_RESULT_OK
                                   << QByteArray::fromHex("0708") << 0x0807;
    // Three bytes need registers 255 and 256, and the second does not exist, so the whole write is
    // refused and the word at 255 keeps its 0.
    QTest::newRow("past the image") << true << 255 << QByteArray::fromHex("070809") << REG_RESULT_NO_REPLY << QByteArray() << 0;
    // A word of -1 means there is no such register in the image, so the test skips that comparison
    // and does not index outside the array.
    QTest::newRow("after the image") << true << 256 << QByteArray::fromHex("07") << REG_RESULT_NO_REPLY << QByteArray() << -1;
    QTest::newRow("before the image") << true << -1 << QByteArray::fromHex("07") << REG_RESULT_NO_REPLY << QByteArray() << -1;
}

void TestKestroRvSpdLink::registerWrite()
{
    QFETCH(bool, threaded);
    QFETCH(int, add);
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    QFETCH(QByteArray, sent);
    QFETCH(int, word);
    SpdRig rig(threaded);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 0;
    rig.drive->registerImage[0x20] = 0x0A0B;
    QCOMPARE(writeRegister(rig, short(add), bytes), result);
    rig.settle(40);
    // An accepted write is sent exactly once: its answer arrives before the 40 ms repeat is due. A
    // refused one sends nothing.
    QCOMPARE(rig.sim->requestCount(), sent.isEmpty() ? 0 : 1);
    if (!sent.isEmpty()) {
        const SimulatedRequest r = rig.sim->requests().at(0);
        QCOMPARE(r.cmd, 0x32);
        QCOMPARE(r.reg, add);
        QCOMPARE(r.data.toHex(), sent.toHex());
        QCOMPARE(int(rig.simWord(add)), word);
    }
    if (word >= 0)
        QCOMPARE(int(rig.drive->registerImage[add]), word);
    // Nothing outside the image was touched: the rest of the image is as before.
    for (int r = 0; r < 256; ++r)
        if (r != add && r != add + 1 && r != 0x20)
            QCOMPARE(int(rig.drive->registerImage[r]), 0);
}

void TestKestroRvSpdLink::getRegisterValue_data()
{
    QTest::addColumn<int>("add");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("expected");
    // Register r holds the word 0x10r (low byte r, high byte 0x10 + r / 256).
    QTest::newRow("one word") << 10 << 2 << QByteArray::fromHex("0a10");
    // The third byte is the low half of register 11, 0x100B; its high half is left out, and the
    // guard byte behind it must stay as it was.
    QTest::newRow("odd length") << 10 << 3 << QByteArray::fromHex("0a100b");
    QTest::newRow("past the end") << 255 << 4 << QByteArray::fromHex("ff100000");
    // Register -1 gives two zero bytes, then register 0 follows with 0x1000, low byte first as 00
    // 10. The part inside the image is still served.
    QTest::newRow("before the start") << -1 << 4 << QByteArray::fromHex("00000010");
    QTest::newRow("far outside") << 300 << 2 << QByteArray::fromHex("0000");
    QTest::newRow("nothing") << 10 << 0 << QByteArray();
}

void TestKestroRvSpdLink::getRegisterValue()
{
    QFETCH(int, add);
    QFETCH(int, length);
    QFETCH(QByteArray, expected);
    SpdRig rig(true);
    rig.inDrive([&] {
        for (int r = 0; r < 256; ++r)
            rig.drive->registerImage[r] = quint16(0x1000 + r);
        rig.drive->busy = true; // a flag left standing is cleared
    });
    // No row asks for more than 4 of the 8 bytes, so there is always a 0x5A left just behind the
    // requested length to show a write that goes too far.
    QByteArray buffer(8, char(0x5A));
    QMetaObject::invokeMethod(rig.drive, "GetRegisterValue", Qt::BlockingQueuedConnection, Q_ARG(short, short(add)),
                              Q_ARG(quint8*, reinterpret_cast<quint8*>(buffer.data())), Q_ARG(short, short(length)));
    QCOMPARE(buffer.left(length).toHex(), expected.toHex());
    QCOMPARE(buffer.at(length), char(0x5A));
    QVERIFY(!rig.drive->busy);
}

void TestKestroRvSpdLink::readAllParameters_data()
{
    addBothModes();
}

void TestKestroRvSpdLink::readAllParameters()
{
    QFETCH(bool, threaded);
    SpdRig rig(threaded);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 0;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(readAll(rig));
    const qint64 elapsed = clock.elapsed();
    // The lower bound is a fixed 100 ms plus 40 ms for each of the 48 reads, 2020 ms in all.
    QVERIFY2(elapsed >= 100 + 48 * 40 && elapsed < 6000, qPrintable(QString::number(elapsed)));
    const QList<SimulatedRequest> reqs = withoutRepeats(rig.sim->requests(), 40);
    QCOMPARE(reqs.size(), 48);
    // The reads overlap: each asks for two registers but the start moves on by only one, so 1 and
    // 2 are followed by 2 and 3, up to 48 and 49. That is why 48 requests fill the 49 registers
    // compared below.
    for (int i = 0; i < 48; ++i) {
        QCOMPARE(reqs.at(i).cmd, 0x31);
        QCOMPARE(reqs.at(i).reg, 1 + i);
        QCOMPARE(reqs.at(i).data, QByteArray(1, char(2)));
    }
    compareWithDrive(rig, 1, 49);
    QVERIFY(!rig.drive->busy);
}

void TestKestroRvSpdLink::readAllStopsAtSilentRegister()
{
    SpdRig rig(true);
    QVERIFY(rig.open());
    // Only the read that starts at 20 stays unanswered. Register 20 is also the second one of the
    // read at 19, which is answered.
    rig.sim->setRequestFilter([](const SimulatedRequest& r) { return !(r.cmd == 0x31 && r.reg == 20); });
    rig.drive->missedReplies = 0;
    QVERIFY(!readAll(rig));
    const QList<SimulatedRequest> reads = requestsWith(*rig.sim, 0x31);
    const RequestsByRegister byRegister = splitByRegister(reads, 20);
    QCOMPARE(byRegister.at.size(), 5); // the silent register is asked five times, nothing after it
    // The 19 others are the reads at 1 to 19. Unlike the byte-register drive object, which goes on
    // to its later blocks, this one gives up at the first silent register.
    QCOMPARE(withoutRepeats(byRegister.others, 40).size(), 19);
    QCOMPARE(reads.last().reg, 20);
    // Register 20 is included because the read at 19 brought it along. Register 21 could only have
    // come from the reads at 20 and 21, so it is still 0.
    compareWithDrive(rig, 1, 20);
    QCOMPARE(int(rig.drive->registerImage[21]), 0);
    QVERIFY(!rig.drive->busy);
}

void TestKestroRvSpdLink::readAllRefusedWhenSilent()
{
    DriveLinkChecks::readAllRefusedWhenSilent<SpdRig>(40);
}

void TestKestroRvSpdLink::setIdOnTheWire_data()
{
    QTest::addColumn<bool>("threaded");
    QTest::addColumn<bool>("viaWriteRegister");
    QTest::newRow("SetID, worker") << true << false;
    QTest::newRow("SetID, same thread") << false << false;
    QTest::newRow("writeRegister 0x16, worker") << true << true;
}

// ID 1 is told to become 9. The write carries the words 9 and 0, low byte first, so its length is
// 6 and its checksum 06 + 01 + 32 + 16 + 09 = 0x58. The read back goes to ID 9 and ends in 03 + 09
// + 31 + 16 + 02 = 0x55.
void TestKestroRvSpdLink::setIdOnTheWire()
{
    QFETCH(bool, threaded);
    QFETCH(bool, viaWriteRegister);
    // Registers 0x16 and 0x17 to the old ID, the read back under the new one.
    DriveLinkChecks::setIdOnTheWire<SpdRig>(threaded, viaWriteRegister, 0x16, QByteArray::fromHex("0900"), 40,
                                            "55aa060132160900000058", "55aa030931160255");
}

void TestKestroRvSpdLink::setIdUnanswered()
{
    DriveLinkChecks::setIdUnanswered<SpdRig>(5);
}

void TestKestroRvSpdLink::invalidIdsRefused_data()
{
    DriveLinkChecks::addInvalidIdRows();
}

void TestKestroRvSpdLink::invalidIdsRefused()
{
    DriveLinkChecks::invalidIdsRefused<SpdRig>(0x16, 2, 40);
}

void TestKestroRvSpdLink::parameterRequest_data()
{
    DriveLinkChecks::addParameterRequestColumns();
    // The serial number is tied to register 3 in this drive object, so asking for 3 reports it and
    // asking for 6, as the next row does, is an ordinary request.
    QTest::newRow("0x16 3 0x20") << QList<int>{0x16, 3, 0x20} << 3 << true;
    QTest::newRow("6 is no serial number") << QList<int>{6, 0x20} << 2 << false;
    QTest::newRow("outside the image") << QList<int>{256, -1, 0x20} << 3 << false;
    QTest::newRow("at the image's end") << QList<int>{254, 255} << 2 << false;
    QTest::newRow("150 rows capped") << QList<int>() << 100 << false;
}

void TestKestroRvSpdLink::parameterRequest()
{
    CSerial_KestroRobots_protocol_RV codec(nullptr);
    Prefilled<CKestro_RVSpd> prefilled(0xCD, nullptr, &codec);
    CKestro_RVSpd& drive = *prefilled;
    for (int r = 0; r < 256; ++r)
        drive.registerImage[r] = quint16(0x1000 + r);
    // Registers 3 to 5 hold the same six bytes as the byte-register test, 02 11 E9 06 2A 00, here
    // packed into words with the low byte first.
    drive.registerImage[3] = 0x1102;
    drive.registerImage[4] = 0x06E9;
    drive.registerImage[5] = 42;
    // The image is passed as bytes with 2 bytes per register, so register 0x20 begins at byte 64.
    // A row pointer therefore leads to the low byte of its word, and the extra check joins two
    // bytes to compare the full value.
    DriveLinkChecks::parameterRequest<CKestro_RVSpd>(
        drive, 0x20, reinterpret_cast<const quint8*>(drive.registerImage), 2,
        [](CKestro_RVSpd& d, int a, const quint8* row) {
            // The first byte of the word; the word reads back low byte first.
            QCOMPARE(row[0] | (row[1] << 8), int(d.registerImage[a]));
        });
}

void TestKestroRvSpdLink::busySurvivesNesting()
{
    DriveLinkChecks::busySurvivesNesting<SpdRig>(0x20, 320, 0x21, 80, 50);
}

void TestKestroRvSpdLink::sleepLastsAndDoesNotSpin()
{
    DriveLinkChecks::sleepLastsAndDoesNotSpin<CKestro_RVSpd>();
}

QTEST_MAIN(TestKestroRvSpdLink)
#include "tst_kestro_rvspd_link.moc"
