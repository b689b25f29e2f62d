// Link state and the blocking operations over the pty, with the drive object in the
// test's thread and, as in the program, in a worker thread reached by blocking queued
// calls: repeats and time limits, reply matching, the link tests, ID changes, the
// parameter table's operations, and the nesting of waits.

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "DriveCalls.h"
#include "DriveLinkChecks.h"
#include "DriveRig.h"
#include "Prefilled.h"
#include "QueuedSignalSpy.h"

// Stands in for the parameter table: its signals reach the drive by signature text.
class TableStandIn : public QObject
{
    Q_OBJECT
signals:
    // These signatures are matched as text by the SIGNAL() strings in tableConnectionsBySignature.
    // A changed parameter type here still compiles and shows only when connect returns false at
    // run time.
    void readPara(bool*);
    void readParaRequest_Signal(short, qint16*);
    void ReadSingleRegister_Signal(short, short, int*);
    void WriteSingleRegister_Signal(short, quint8*, short, int*);
    void GetRegisterValue_Signal(short, quint8*, short);
    void SavePara_Signal();
    void PIDPara_Lock(bool);

public slots:
    // Only the first byte behind each of the num pointers is kept. In tableConnectionsBySignature
    // the drive emits from its worker thread, so this slot is queued and follows the pointers
    // later, from the test's event loop; the rows must still exist by then.
    void paraTableUpdated(short num, quint8** pointers)
    {
        rows.clear();
        for (int i = 0; i < num; ++i)
            rows << *pointers[i];
        ++updates;
    }
    void update_StringSN(QString text)
    {
        sn = text;
        // Becomes true only if the text arrives before any table update, so a test can check the
        // order of the two signals after both have come in.
        snBeforeRows = updates == 0;
    }

public:
    QList<int> rows;
    int updates = 0;
    QString sn;
    bool snBeforeRows = false;
};

// Qt Test runs the private slots in the order declared here. A slot ending in _data is no test of
// its own: it fills the table for the slot of the same name without the suffix, which then runs
// once per row and takes its values with QFETCH. Column names and QFETCH names must agree in
// spelling and type, which is checked only at run time.
class TestKestroRvLink : public QObject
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
    void writeAckDoesNotAnswerRead();
    void onlyTheLastFrameCounts();
    void linkTestFindsDrive_data();
    void linkTestFindsDrive();
    void unansweredLinkTest_data();
    void unansweredLinkTest();
    void linkTestWithPortClosed();
    void probesStayIntactAroundNestedRequests();
    void wrongBaudIsNotAnswered();
    void setSearchId();
    void registerReadGate_data();
    void registerReadGate();
    void registerWrite_data();
    void registerWrite();
    void getRegisterValue_data();
    void getRegisterValue();
    void readAllParameters_data();
    void readAllParameters();
    void readAllReportsSilentBlock_data();
    void readAllReportsSilentBlock();
    void readAllRefusedWhenSilent();
    void setIdOnTheWire_data();
    void setIdOnTheWire();
    void setIdUnanswered();
    void invalidIdsRefused_data();
    void invalidIdsRefused();
    void parameterRequest_data();
    void parameterRequest();
    void busySurvivesNesting();
    void saveWindowNestedInBlockingOperation();
    void tableConnectionsBySignature();
    void sleepLastsAndDoesNotSpin();
    void blockingReadAfterThreadQuit();
    void blockingReadFromDecodingSlot_data();
    void blockingReadFromDecodingSlot();
    void rigTornDownDuringSaveWindow();
};

void TestKestroRvLink::linkStateRules()
{
    DriveLinkChecks::linkStateRules<CKestro_RV>();
}

// The expected count is the limit divided by the 30 ms repeat interval, rounded up, since requests
// go out at 0, 30, 60 ms and so on while time is left. A limit of 200 ms has sends at 0 to 180 ms,
// so 7; 100 ms has 0, 30, 60 and 90, so 4; 80 ms has 3.
void TestKestroRvLink::unansweredRepeats_data()
{
    QTest::addColumn<bool>("threaded");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<int>("requests");
    for (bool threaded : {false, true}) {
        const char* mode = threaded ? "worker" : "same thread";
        QTest::addRow("%s 200 ms", mode) << threaded << 200 << 7;
        QTest::addRow("%s 100 ms", mode) << threaded << 100 << 4;
        QTest::addRow("%s 80 ms", mode) << threaded << 80 << 3;
    }
}

void TestKestroRvLink::unansweredRepeats()
{
    QFETCH(bool, threaded);
    QFETCH(int, timeout);
    QFETCH(int, requests);
    // The expected frame is the header 55 aa, length 3, ID 1, command 1, register 4, a count of 2
    // and the checksum. The length covers command, register and data. The checksum is the low byte
    // of the sum of all that follows the header: 3 + 1 + 1 + 4 + 2 = 0x0b.
    DriveLinkChecks::unansweredRepeats<DriveRig>(threaded, timeout, requests, 30, 4, "55aa03010104020b");
}

void TestKestroRvLink::zeroTimeoutSendsNothing_data()
{
    addModes();
    QTest::newRow("same thread") << false;
    QTest::newRow("worker") << true;
}

void TestKestroRvLink::zeroTimeoutSendsNothing()
{
    QFETCH(bool, threaded);
    DriveLinkChecks::zeroTimeoutSendsNothing<DriveRig>(threaded, 4);
}

void TestKestroRvLink::answeredRead_data()
{
    addModes();
    QTest::newRow("same thread") << false;
    QTest::newRow("worker") << true;
}

void TestKestroRvLink::answeredRead()
{
    QFETCH(bool, threaded);
    // Eight registers from 4 on are read, hence the loop over 4 to 11. The simulated byte goes
    // through quint8 because char can be signed, and a value of 0x80 or more would then compare as
    // a negative number.
    DriveLinkChecks::answeredRead<DriveRig>(threaded, 4, 8, 30, [](DriveRig& rig) {
        const QByteArray regs = rig.sim->registers();
        for (int i = 4; i < 12; ++i)
            QCOMPARE(int(rig.drive->registerImage[i]), int(quint8(regs.at(i))));
    });
}

// A reply counts when it carries the drive object's own deviceId or the pendingId of an ID change.
// In the last row the reply comes from 5 while 9 is pending, which is neither, so the read has to
// run out its limit.
void TestKestroRvLink::replyMatching_data()
{
    QTest::addColumn<int>("answerAs");
    QTest::addColumn<int>("pendingId");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("deviceId") << -1 << 1 << true;
    QTest::newRow("pendingId") << 9 << 9 << true;
    QTest::newRow("another drive") << 5 << 9 << false;
}

void TestKestroRvLink::replyMatching()
{
    QFETCH(int, answerAs);
    QFETCH(int, pendingId);
    QFETCH(bool, accepted);
    DriveRig rig(false);
    QVERIFY(rig.open());
    rig.sim->setAnswerAsId(answerAs);
    rig.drive->pendingId = qint16(pendingId);
    QCOMPARE(blockingRead(rig, 1, 24, 2, 100), accepted);
}

void TestKestroRvLink::staleFrameIsNotTheAnswer()
{
    DriveLinkChecks::staleFrameIsNotTheAnswer<DriveRig>(1, 4, 60);
}

// The drive is muted, so the only frames that arrive are the injected ones. The rig has no worker
// thread here, so the timer can fire only because the blocking read runs events while it waits.
void TestKestroRvLink::writeAckDoesNotAnswerRead()
{
    DriveRig rig(false);
    QVERIFY(rig.open());
    rig.sim->setMuted(true);
    QTimer ack;
    QObject::connect(&ack, &QTimer::timeout, [&] {
        // The payload is ID 1, command 2, register 4: the right drive and the very register being
        // read, so only the command tells it from the wanted answer.
        rig.sim->inject(SimulatedDriveLine::encodeReply(QByteArray::fromHex("010204")));
    });
    ack.start(5);
    const bool ok = blockingRead(rig, 1, 4, 2, 120);
    ack.stop();
    QVERIFY(!ok);
    // One miss is allowed because the last request can have gone out after the last
    // acknowledgement was taken in.
    QCOMPARE(rig.drive->missedReplies.load() <= 1, true); // the acknowledgements still count as frames
}

void TestKestroRvLink::onlyTheLastFrameCounts()
{
    // The drive answers every read, but status replies keep arriving after the answer:
    // the frame seen at each check is a status reply, so the read is repeated.
    DriveRig rig(false);
    QVERIFY(rig.open());
    QTimer chatter;
    QObject::connect(&chatter, &QTimer::timeout, [&] {
        // The payload is ID 1, command 0x20, register 0 and 15 zero data bytes: a well-formed
        // frame from the right drive that answers a different request.
        rig.sim->inject(SimulatedDriveLine::encodeReply(QByteArray::fromHex("012000") + QByteArray(15, 0)));
    });
    // With one status reply every 3 ms, about ten arrive in each 30 ms repeat interval, so the
    // read's own answer is practically sure to be overtaken before the next check.
    chatter.start(3);
    const bool ok = blockingRead(rig, 1, 4, 2, 200);
    chatter.stop();
    QVERIFY(!ok);
    // Seven is the count of a fully unanswered 200 ms read, as in unansweredRepeats: the answers
    // that did come shortened nothing.
    QCOMPARE(requestsWith(*rig.sim, 1).size(), 7);
}

void TestKestroRvLink::linkTestFindsDrive_data()
{
    QTest::addColumn<bool>("threaded");
    QTest::addColumn<bool>("broadcast");
    QTest::newRow("broadcast, same thread") << false << true;
    QTest::newRow("broadcast, worker") << true << true;
    QTest::newRow("to ID 7, worker") << true << false;
}

void TestKestroRvLink::linkTestFindsDrive()
{
    QFETCH(bool, threaded);
    QFETCH(bool, broadcast);
    // Both probes ask for 0x18 = 24 registers from register 4. Only the ID differs, ff for the
    // broadcast and 07 for the single drive, and with it the checksum: 03 + ff + 01 + 04 + 18 is
    // 0x11f, of which the low byte 1f is sent.
    const QByteArray probe(broadcast ? "55aa03ff0104181f" : "55aa030701041827");
    DriveLinkChecks::linkTestFindsDrive<DriveRig>(threaded, broadcast, 7, 50, probe, [](DriveRig& rig) {
        // The probe's reply fills registers 4 to 27.
        const QByteArray regs = rig.sim->registers(7);
        for (int i = 4; i < 28; ++i)
            QCOMPARE(int(rig.drive->registerImage[i]), int(quint8(regs.at(i))));
    });
}

// Probes go out every 50 ms, slower than the 30 ms repeats of register reads: 400 / 50 = 8 and 100
// / 50 = 2.
void TestKestroRvLink::unansweredLinkTest_data()
{
    QTest::addColumn<bool>("threaded");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<int>("probes");
    QTest::newRow("400 ms, worker") << true << 400 << 8;
    QTest::newRow("100 ms, same thread") << false << 100 << 2;
}

void TestKestroRvLink::unansweredLinkTest()
{
    QFETCH(bool, threaded);
    QFETCH(int, timeout);
    QFETCH(int, probes);
    DriveLinkChecks::unansweredLinkTest<DriveRig>(threaded, timeout, probes, 2000, 30);
}

void TestKestroRvLink::linkTestWithPortClosed()
{
    DriveLinkChecks::linkTestWithPortClosed<DriveRig>("test_comm");
}

// A probe must be sent from its own bytes each time. If the repeats took whatever sendData holds,
// those after the nested command would go out with its contents.
void TestKestroRvLink::probesStayIntactAroundNestedRequests()
{
    DriveRig rig(false);
    rig.sim->setMuted(true);
    QVERIFY(rig.open());
    // A pacer command runs nested inside the test's waits and refills sendData.
    QTimer::singleShot(60, rig.drive, [&] { rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_POS, 1000); });
    QVERIFY(!linkTest(rig, "test_comm", 250));
    rig.settle(30);
    const QList<SimulatedRequest> probes = requestsWith(*rig.sim, 0x01);
    // 250 ms at one probe every 50 ms makes five. The nested command at 60 ms falls between the
    // second and the third, so probes from before and after it are compared.
    QCOMPARE(probes.size(), 5);
    for (const SimulatedRequest& p : probes)
        QCOMPARE(p.raw.toHex(), QByteArray("55aa030101041821"));
    // Shows that the nested command really went out during the test; without it the comparison of
    // the probes would prove nothing.
    QCOMPARE(requestsWith(*rig.sim, 0x21).size(), 1);
}

void TestKestroRvLink::wrongBaudIsNotAnswered()
{
    DriveRig rig(true);
    rig.sim->setBaudCode(3); // the drive listens at 921600
    QVERIFY(rig.open(115200));
    QVERIFY(!linkTest(rig, "test_comm_broadcast", 150));
    // The requests did reach the simulated drive at the wrong rate, so the failed link test is not
    // simply a matter of nothing having been sent.
    QVERIFY(rig.sim->wrongBaudRequests() >= 1);
    QVERIFY(rig.open(921600));
    // The rate change has to be visible on the pty before probing again, or the first probes could
    // still be judged by the old rate.
    QVERIFY(rig.pty.waitForBaudRate(921600, 1000));
    QVERIFY(linkTest(rig, "test_comm_broadcast", 150));
}

void TestKestroRvLink::setSearchId()
{
    CSerial_KestroRobots_protocol_RV codec(nullptr);
    CKestro_RV drive(nullptr, &codec);
    // The argument is wider than the ID: only its low part is kept, so 0x10023 becomes 0x23.
    // Setting the ID also clears the count of missed replies.
    drive.SetSearchID(0x10023);
    QCOMPARE(int(drive.deviceId), 0x23);
    QCOMPARE(drive.missedReplies.load(), 0);
}

void TestKestroRvLink::registerReadGate_data()
{
    DriveLinkChecks::addRegisterReadGateRows();
}

void TestKestroRvLink::registerReadGate()
{
    // Register 90 is 0x5a in the frame, and 3 + 1 + 1 + 0x5a + 2 gives the checksum 0x61.
    DriveLinkChecks::registerReadGate<DriveRig>(90, 30, "55aa0301015a0261", [](DriveRig& rig) {
        QCOMPARE(int(rig.drive->registerImage[90]), 120);
    });
}

// The image holds 256 one-byte registers, 0 to 255. One byte at 255 still fits, two bytes would
// need 256, and -1 lies before the start. Such a write is refused as a whole, with no frame sent
// and no part of it stored. Values go low byte first, so C8 00 is 200.
void TestKestroRvLink::registerWrite_data()
{
    QTest::addColumn<bool>("threaded");
    QTest::addColumn<int>("add");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("sent");
    QTest::newRow("P, worker") << true << 90 << QByteArray::fromHex("C800") << REG_RESULT_OK << true;
    QTest::newRow("P, same thread") << false << 90 << QByteArray::fromHex("C800") << REG_RESULT_OK << true;
    QTest::newRow("last register") << true << 255 << QByteArray::fromHex("07") << REG_RESULT_OK << true;
    QTest::newRow("past the image") << true << 255 << QByteArray::fromHex("0708") << REG_RESULT_NO_REPLY << false;
    QTest::newRow("below the image") << true << -1 << QByteArray::fromHex("07") << REG_RESULT_NO_REPLY << false;
}

void TestKestroRvLink::registerWrite()
{
    QFETCH(bool, threaded);
    QFETCH(int, add);
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    QFETCH(bool, sent);
    DriveRig rig(threaded);
    QVERIFY(rig.open());
    // Starts from a link with no missed replies, so that a refusal in the rows below comes from
    // the register range and not from a silent drive.
    rig.drive->missedReplies = 0;
    QCOMPARE(writeRegister(rig, short(add), bytes), result);
    rig.settle(30);
    QCOMPARE(rig.sim->requestCount() > 0, sent);
    // The checks index by add and read the first request, so they may run only for accepted
    // writes; in a refused row add can be -1 and the request list is empty.
    if (sent) {
        QCOMPARE(rig.sim->requests().at(0).data.toHex(), bytes.toHex());
        QCOMPARE(rig.sim->registers().mid(add, bytes.size()).toHex(), bytes.toHex());
        QCOMPARE(int(rig.drive->registerImage[add]), int(quint8(bytes.at(0))));
    }
}

void TestKestroRvLink::getRegisterValue_data()
{
    QTest::addColumn<int>("add");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("inside") << 10 << 3 << QByteArray::fromHex("0a0b0c");
    QTest::newRow("past the end") << 254 << 4 << QByteArray::fromHex("fe ff 00 00");
    // Covers registers -2, -1 and 0. The first two lie outside the image and read as zero, and
    // register 0 holds 0 in this test's pattern.
    QTest::newRow("before the start") << -2 << 3 << QByteArray::fromHex("000000");
    QTest::newRow("nothing") << 10 << 0 << QByteArray();
}

void TestKestroRvLink::getRegisterValue()
{
    QFETCH(int, add);
    QFETCH(int, length);
    QFETCH(QByteArray, expected);
    DriveRig rig(true);
    // The image and the flag are set in the drive's own thread, since the object is in use there.
    rig.inDrive([&] {
        for (int i = 0; i < 256; ++i)
            rig.drive->registerImage[i] = quint8(i);
        rig.drive->busy = true; // a flag left standing is cleared
    });
    // The 0x5A filling acts as a guard: the byte just after the requested length must keep it,
    // which shows that the slot wrote no further. With length 0 that is the first byte.
    QByteArray buffer(8, char(0x5A));
    // The slot writes straight into this local buffer, so the call must wait until it has
    // finished. A blocking queued call needs the drive in another thread; within one thread it
    // would deadlock, hence the threaded rig.
    QMetaObject::invokeMethod(rig.drive, "GetRegisterValue", Qt::BlockingQueuedConnection, Q_ARG(short, short(add)),
                              Q_ARG(quint8*, reinterpret_cast<quint8*>(buffer.data())), Q_ARG(short, short(length)));
    QByteArray want = expected;
    if (add == -2)
        want[2] = 0; // register 0
    QCOMPARE(buffer.left(length).toHex(), want.toHex());
    QCOMPARE(buffer.at(length), char(0x5A));
    QVERIFY(!rig.drive->busy);
}

void TestKestroRvLink::readAllParameters_data()
{
    addModes();
    QTest::newRow("same thread") << false;
    QTest::newRow("worker") << true;
}

void TestKestroRvLink::readAllParameters()
{
    QFETCH(bool, threaded);
    DriveRig rig(threaded);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 0;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(readAll(rig));
    const qint64 elapsed = clock.elapsed();
    // The lower bound is a fixed 100 ms plus 30 ms for each of the 11 blocks, 430 ms in all. The
    // upper one is wide, to leave room for a slow machine.
    QVERIFY2(elapsed >= 100 + 11 * 30 && elapsed < 3000, qPrintable(QString::number(elapsed)));
    // An answer that comes late makes the drive object ask again, so repeats are removed before
    // the order of the blocks is compared.
    const QList<SimulatedRequest> reqs = withoutRepeats(rig.sim->requests(), 30);
    QCOMPARE(reqs.size(), 11);
    // Each pair is a first register and a length, so {24, 10} stands for registers 24 to 33. The
    // length is the single data byte of the request.
    const int blocks[11][2] = {{2, 2}, {4, 2}, {6, 6}, {12, 2}, {24, 10}, {49, 2}, {67, 4}, {80, 2}, {88, 6}, {96, 4}, {100, 2}};
    const QByteArray regs = rig.sim->registers();
    for (int i = 0; i < 11; ++i) {
        QCOMPARE(reqs.at(i).cmd, 1);
        QCOMPARE(reqs.at(i).reg, blocks[i][0]);
        QCOMPARE(reqs.at(i).data, QByteArray(1, char(blocks[i][1])));
        for (int b = 0; b < blocks[i][1]; ++b)
            QCOMPARE(int(rig.drive->registerImage[blocks[i][0] + b]), int(quint8(regs.at(blocks[i][0] + b))));
    }
    QVERIFY(!rig.drive->busy);
}

void TestKestroRvLink::readAllReportsSilentBlock_data()
{
    addModes();
    QTest::newRow("same thread") << false;
    QTest::newRow("worker") << true;
}

void TestKestroRvLink::readAllReportsSilentBlock()
{
    QFETCH(bool, threaded);
    DriveRig rig(threaded);
    QVERIFY(rig.open());
    // Returning false leaves a request unanswered, here only the read of the block at 49; all
    // other blocks work as usual.
    rig.sim->setRequestFilter([](const SimulatedRequest& r) { return !(r.cmd == 1 && r.reg == 49); });
    rig.drive->missedReplies = 0;
    QVERIFY(!readAll(rig));
    const QList<SimulatedRequest> reads = requestsWith(*rig.sim, 1);
    const RequestsByRegister byRegister = splitByRegister(reads, 49);
    QCOMPARE(byRegister.at.size(), 3); // the silent block is asked three times
    QCOMPARE(withoutRepeats(byRegister.others, 30).size(), 10);
    // Every block that answered still reached the image, also after the silent one.
    QCOMPARE(int(rig.drive->registerImage[69]), int(quint8(rig.sim->registers().at(69))));
    QCOMPARE(int(rig.drive->registerImage[100]), 60);
    // The failed block leaves its zero in the image. Registers 69 and 100 belong to the blocks at
    // 67 and 100, both asked after 49, so one silent block makes the result false without ending
    // the run.
    QCOMPARE(int(rig.drive->registerImage[49]), 0);
}

void TestKestroRvLink::readAllRefusedWhenSilent()
{
    DriveLinkChecks::readAllRefusedWhenSilent<DriveRig>(30);
}

void TestKestroRvLink::setIdOnTheWire_data()
{
    QTest::addColumn<bool>("threaded");
    QTest::addColumn<bool>("viaWriteRegister");
    QTest::newRow("SetID, worker") << true << false;
    QTest::newRow("SetID, same thread") << false << false;
    QTest::newRow("writeRegister 2, worker") << true << true;
}

// ID 1 is told to become 9: the write carries 09 to register 2, with the checksum 3 + 1 + 2 + 2 +
// 9 = 0x11. The read already goes to ID 9 and asks for one register, with 3 + 9 + 1 + 2 + 1 =
// 0x10. Writing register 2 through writeRegister has to lead to the same two frames.
void TestKestroRvLink::setIdOnTheWire()
{
    QFETCH(bool, threaded);
    QFETCH(bool, viaWriteRegister);
    // The write to the old ID, the read back under the new one.
    DriveLinkChecks::setIdOnTheWire<DriveRig>(threaded, viaWriteRegister, 2, QByteArray::fromHex("09"), 30,
                                              "55aa030102020911", "55aa030901020110");
}

void TestKestroRvLink::setIdUnanswered()
{
    DriveLinkChecks::setIdUnanswered<DriveRig>(7);
}

void TestKestroRvLink::invalidIdsRefused_data()
{
    DriveLinkChecks::addInvalidIdRows();
}

void TestKestroRvLink::invalidIdsRefused()
{
    DriveLinkChecks::invalidIdsRefused<DriveRig>(2, 1, 30);
}

void TestKestroRvLink::parameterRequest_data()
{
    DriveLinkChecks::addParameterRequestColumns();
    // After the requested registers come the expected number of rows and whether the serial number
    // is reported, which depends on register 6 being among them. Registers outside the image still
    // count as rows, and an empty list stands for the 150-row request that is cut to 100.
    QTest::newRow("2 6 12") << QList<int>{2, 6, 12} << 3 << true;
    QTest::newRow("no serial number") << QList<int>{2, 12} << 2 << false;
    QTest::newRow("outside the image") << QList<int>{300, -1, 12} << 3 << false;
    QTest::newRow("at the image's end") << QList<int>{252, 253, 254, 255} << 4 << false;
    QTest::newRow("150 rows capped") << QList<int>() << 100 << false;
}

void TestKestroRvLink::parameterRequest()
{
    CSerial_KestroRobots_protocol_RV codec(nullptr);
    Prefilled<CKestro_RV> prefilled(0xCD, nullptr, &codec);
    CKestro_RV& drive = *prefilled;
    for (int i = 0; i < 256; ++i)
        drive.registerImage[i] = quint8(i);
    // Six bytes from register 6 on make up the serial number; they replace the counting pattern
    // there, and the other registers keep their own number as value.
    const quint8 serialNumber[6] = {0x02, 0x11, 0xE9, 0x06, 0x2A, 0x00};
    std::copy(serialNumber, serialNumber + 6, drive.registerImage + 6);
    DriveLinkChecks::parameterRequest<CKestro_RV>(drive, 12, drive.registerImage, 1);
}

void TestKestroRvLink::busySurvivesNesting()
{
    DriveLinkChecks::busySurvivesNesting<DriveRig>(4, 240, 12, 60, 40);
}

void TestKestroRvLink::saveWindowNestedInBlockingOperation()
{
    DriveRig rig(false);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 0;
    rig.sim->setRequestFilter([](const SimulatedRequest& r) { return r.cmd != 1; }); // reads stay silent
    bool busyAfterSave = false;
    bool readBlocked = true;
    // At 40 ms the timer fires inside the waits of readAll, so savePara runs nested in it. When
    // the inner operation ends it must put busy back to what it found rather than clear it, since
    // the outer one is still running.
    QTimer::singleShot(40, rig.drive, [&] {
        rig.drive->savePara();
        busyAfterSave = rig.drive->busy;
        // Still busy: a queued register request is dropped.
        const int before = rig.sim->requestCount();
        rig.drive->operateRegister(1, 12, 2);
        // Missed replies at 0 rule out that the request was dropped because of a silent link, so
        // busy is the only reason left.
        readBlocked = rig.drive->missedReplies == 0 && rig.sim->requestCount() == before;
    });
    QSignalSpy saved(rig.drive, SIGNAL(saveParaSuccessSignal()));
    QVERIFY(!readAll(rig));
    QVERIFY(busyAfterSave);
    QVERIFY(readBlocked);
    QCOMPARE(saved.count(), 1);
    QVERIFY(!rig.drive->busy);
}

void TestKestroRvLink::tableConnectionsBySignature()
{
    DriveRig rig(true);
    QVERIFY(rig.open());
    TableStandIn table;
    // The slots with result pointers write into locals of this test, so each emit has to return
    // only after the slot has finished. That works because the drive lives in the worker thread.
    const auto blocking = Qt::BlockingQueuedConnection;
    QVERIFY(QObject::connect(&table, SIGNAL(readPara(bool*)), rig.drive, SLOT(readAllPara(bool*)), blocking));
    QVERIFY(QObject::connect(&table, SIGNAL(readParaRequest_Signal(short,qint16*)), rig.drive,
                             SLOT(readParaRequest(short,qint16*)), blocking));
    QVERIFY(QObject::connect(&table, SIGNAL(ReadSingleRegister_Signal(short,short,int*)), rig.drive,
                             SLOT(ReadRegister(short,short,int*)), blocking));
    QVERIFY(QObject::connect(&table, SIGNAL(WriteSingleRegister_Signal(short,quint8*,short,int*)), rig.drive,
                             SLOT(writeRegister(short,quint8*,short,int*)), blocking));
    QVERIFY(QObject::connect(&table, SIGNAL(GetRegisterValue_Signal(short,quint8*,short)), rig.drive,
                             SLOT(GetRegisterValue(short,quint8*,short)), blocking));
    // These two pass no pointers back, so they use the default connection, which is queued across
    // the threads; their effects are awaited below.
    QVERIFY(QObject::connect(&table, SIGNAL(SavePara_Signal()), rig.drive, SLOT(savePara())));
    QVERIFY(QObject::connect(&table, SIGNAL(PIDPara_Lock(bool)), rig.drive, SLOT(UnlockPara(bool))));
    QVERIFY(QObject::connect(rig.drive, SIGNAL(paraTableUpdated(short,quint8**)), &table,
                             SLOT(paraTableUpdated(short,quint8**))));
    QVERIFY(QObject::connect(rig.drive, SIGNAL(update_StringSN(QString)), &table, SLOT(update_StringSN(QString))));

    rig.drive->missedReplies = 0;
    bool ok = false;
    emit table.readPara(&ok);
    QVERIFY(ok);

    // The rows are served from the image, which the full read above has just filled: registers 2,
    // 6 and 12 each start one of its blocks.
    qint16 rows[] = {2, 6, 12};
    emit table.readParaRequest_Signal(3, rows);
    QTRY_COMPARE(table.updates, 1);
    QCOMPARE(table.rows, (QList<int>{1, 0x02, 2}));
    QCOMPARE(table.sn, QStringLiteral("RVS1606-2021.7.9-42"));
    QVERIFY(table.snBeforeRows);

    int result = -1;
    emit table.ReadSingleRegister_Signal(98, 2, &result);
    QCOMPARE(result, REG_RESULT_OK);
    quint8 value[2] = {};
    emit table.GetRegisterValue_Signal(98, value, 2);
    QCOMPARE(value[0] + 256 * value[1], 80);

    quint8 gain[2] = {0x2C, 0x01};
    // Cleared again so that the OK left by the read cannot pass for the result of the write.
    result = -1;
    emit table.WriteSingleRegister_Signal(90, gain, 2, &result);
    QCOMPARE(result, REG_RESULT_OK);
    QCOMPARE(int(rig.sim->registerWord(90)), 300);

    QueuedSignalSpy saved(rig.drive, &CKestro_RV::saveParaSuccessSignal); // emitted in the drive's thread
    emit table.SavePara_Signal();
    QTRY_COMPARE(saved.count(), 1);
    // Looks at the stored registers, not the working ones: the write alone changed the latter, and
    // only the save carries 300 = 0x012C over. Its low byte is 0x2C.
    QCOMPARE(int(quint8(rig.sim->storedRegisters().at(90))), 0x2C);
    // The signal says whether to lock, so false is the value that unlocks, although the slot is
    // called UnlockPara.
    emit table.PIDPara_Lock(false);
    QTRY_VERIFY(rig.sim->unit().unlocked);
}

void TestKestroRvLink::sleepLastsAndDoesNotSpin()
{
    DriveLinkChecks::sleepLastsAndDoesNotSpin<CKestro_RV>();
}

void TestKestroRvLink::blockingReadAfterThreadQuit()
{
    // The program's destructor quits the device thread while a blocking operation may
    // run: the operation still gets its reply, and the thread ends after it.
    DriveRig rig(true);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 0;
    bool ok = false;
    qint64 elapsed = -1;
    rig.inDrive([&] {
        QThread::currentThread()->quit();
        QElapsedTimer clock;
        clock.start();
        rig.drive->operateRegister_block(CKestro_RV::REG_OP_READ, 4, 2, 200, &ok);
        elapsed = clock.elapsed();
    });
    const bool ended = rig.worker->wait(5000);
    rig.worker->start(); // the rig tears the drive down in its thread
    // Checked only after the worker is running again: a failing QVERIFY returns at once, and the
    // rig's teardown needs that thread.
    QVERIFY(ended);
    QVERIFY(ok);
    // Answered, not timed out after the 7 requests of an unanswered read.
    QVERIFY2(elapsed < 180, qPrintable(QString::number(elapsed)));
    // The seventh request of an unanswered read would go out at 6 * 30 = 180 ms, which is also
    // where the time limit above comes from.
    QVERIFY(requestsWith(*rig.sim, CKestro_RV::FRAME_CMD_READ).size() < 7);
}

void TestKestroRvLink::blockingReadFromDecodingSlot_data()
{
    QTest::addColumn<bool>("direct");
    QTest::newRow("direct: hears no reply") << true;
    QTest::newRow("queued") << false;
}

void TestKestroRvLink::blockingReadFromDecodingSlot()
{
    // What the drive classes' headers warn of: a slot connected directly to a decoding
    // signal runs inside the port's readyRead, which QSerialPort does not emit again
    // meanwhile, so a blocking operation started there hears none of its replies.
    QFETCH(bool, direct);
    DriveRig rig(false);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 0;
    int calls = 0;
    // Starts as the opposite of what is expected, so a slot that never ran cannot pass the test.
    bool ok = !direct;
    // Declared last, so it is destroyed first and takes the connection with it; the lambda cannot
    // run on dead locals while the rig is torn down.
    QObject context;
    QObject::connect(rig.drive, QOverload<qlonglong, QList<double>>::of(&CKestro_RV::showDataOnChart), &context,
                     [&] {
                         // Only the first call starts a read, as later frames may emit the signal
                         // again while it is still waiting.
                         if (calls++ == 0)
                             rig.drive->operateRegister_block(CKestro_RV::REG_OP_READ, 4, 2, 100, &ok);
                     },
                     direct ? Qt::DirectConnection : Qt::QueuedConnection);
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_STATUS, 0);
    QTRY_VERIFY(calls >= 1);
    QCOMPARE(ok, !direct);
    if (direct) {
        // It went on repeating to its limit while the replies waited unread.
        QCOMPARE(requestsWith(*rig.sim, CKestro_RV::FRAME_CMD_READ).size(), 4);
        // Bytes left in the port show that the drive did answer; the read failed because nobody
        // was told of them.
        QVERIFY(rig.codec->serialPort->bytesAvailable() > 0);
    }
}

void TestKestroRvLink::rigTornDownDuringSaveWindow()
{
    // The worker rig must not delete the drive from inside one of its waits (caught by
    // the sanitizer pass): its end comes while the save window is still open.
    DriveRig rig(true);
    QVERIFY(rig.open());
    QMetaObject::invokeMethod(rig.drive, "savePara", Qt::QueuedConnection);
    // A set busy flag means savePara is inside its wait. The test ends right here, so the rig's
    // destructor runs during that wait.
    QTRY_VERIFY(rig.drive->busy);
}

QTEST_MAIN(TestKestroRvLink)
#include "tst_kestro_rv_link.moc"
