// The simulated drive fixture itself, reached through the RV codec and drive object:
// motion model, faults and their causes, save and restart, bus mode and the line
// faults it injects.

#include <QSignalSpy>
#include <QtTest>

#include "DriveCalls.h"
#include "DriveRig.h"

namespace {
// One status request from the drive object, answered and decoded.
void status(DriveRig& rig)
{
    // The spy must exist before the request goes out, or the reply's signal could be missed.
    // Callers read the drive object's fields once this has returned.
    QSignalSpy chart(rig.drive, SIGNAL(showDataOnChart(qlonglong,QList<double>)));
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_STATUS, 0);
    QTRY_VERIFY(chart.count() >= 1);
}

int deliveredFrames(DriveRig& rig, int waitMs)
{
    // Only frames delivered from here on are counted. Callers send their requests first, so they
    // must not let events run between sending and this call.
    QSignalSpy frames(rig.codec, SIGNAL(receivedFrame(int,int,int,QByteArray,qlonglong)));
    rig.settle(waitMs);
    return frames.count();
}
}

class TestSimulatedDrive : public QObject
{
    Q_OBJECT
private slots:
    void motionFollowsTargetWithinLimits();
    void outputDrivesOpenLoop();
    void stopAndEmergencyStop();
    void faultBits_data();
    void faultBits();
    void saveAndRestart();
    void controlRequestReplies_data();
    void controlRequestReplies();
    void readOnlyAndCommandRegisters();
    void busAnswersInAscendingOrder();
    void busLinkTestsFindOnlyPresentIds();
    void lineFaults_data();
    void lineFaults();
    void dropAndMuteAfter();
    void badRequestsCounted();
    void requestTimesBracketArrival();
    void requestLogIsHandedOutDetached();
};

void TestSimulatedDrive::motionFollowsTargetWithinLimits()
{
    DriveRig rig(false);
    QVERIFY(rig.open());
    rig.sim->setSpeed(2000);
    // DC 05 is 0x05DC = 1500, low byte first. The drive cuts the requested 1800 to this maximum,
    // and the status reply reports the cut value as its target.
    rig.sim->setRegisters(69, QByteArray::fromHex("DC05")); // max position 1500
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_POS, 1800);
    QTRY_COMPARE(rig.sim->unit().target, 1500.0);
    QTRY_COMPARE_WITH_TIMEOUT(rig.sim->position(), 1500, 3000);
    status(rig);
    QCOMPARE(rig.drive->targetPos, 1500.0);
    QCOMPARE(rig.drive->actualPos, 1500.0);
}

void TestSimulatedDrive::outputDrivesOpenLoop()
{
    DriveRig rig(false);
    QVERIFY(rig.open());
    rig.sim->setPosition(1000);
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_PWM, -500);
    QTRY_COMPARE_WITH_TIMEOUT(rig.sim->position(), 0, 5000); // runs to the minimum and stays there
    QCOMPARE(rig.sim->unit().output, -500);
}

void TestSimulatedDrive::stopAndEmergencyStop()
{
    DriveRig rig(false);
    QVERIFY(rig.open());
    rig.sim->setSpeed(500);
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_POS, 2000);
    QTRY_VERIFY(rig.sim->position() > 50);
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_ESTOP, 0);
    QTRY_VERIFY(rig.sim->unit().estop);
    // The position is read only once the drive shows the stop, so it is the resting place that the
    // refused move is measured against.
    const int held = rig.sim->position();
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_POS, 1000); // refused while stopped
    rig.settle(100);
    QVERIFY(qAbs(rig.sim->position() - held) <= 1);
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_ESTOP_CANCEL, 0);
    QTRY_VERIFY(!rig.sim->unit().estop);
    // Cancelling lifts the block, and the test then sends a fresh target to get motion again. That
    // target has to lie more than 10 beyond the held position for the next wait to succeed.
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_POS, 1000);
    QTRY_VERIFY(rig.sim->position() > held + 10);
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_STOP, 0);
    QTRY_COMPARE(int(rig.sim->unit().mode), int(SimulatedDriveUnit::Mode::Hold));
}

void TestSimulatedDrive::faultBits_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<int>("bits");
    QTest::addColumn<bool>("clearedByReset");
    QTest::newRow("stall") << "stall" << 0x01 << true;
    // Over-temperature and unsaved parameters last as long as their cause, so a clear request
    // leaves their bits set. The other three go with the clear.
    QTest::newRow("over-temperature") << "heat" << 0x02 << false;
    QTest::newRow("over-current") << "current" << 0x04 << true;
    QTest::newRow("fault") << "fault" << 0x08 << true;
    QTest::newRow("unsaved parameters") << "unsaved" << 0x10 << false;
}

void TestSimulatedDrive::faultBits()
{
    QFETCH(QString, cause);
    QFETCH(int, bits);
    QFETCH(bool, clearedByReset);
    DriveRig rig(false);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 0;
    if (cause == "stall")
        rig.sim->setStall(true);
    else if (cause == "heat")
        rig.sim->setTemperature(85);
    else if (cause == "current")
        rig.sim->setCurrent(3500);
    else if (cause == "fault")
        rig.sim->setFault(true);
    else {
        // The result starts at -1, so the 1 checked below must come from the write itself. The
        // bytes are the word 200, low byte first, and the write alone is enough to raise the
        // unsaved bit.
        int r = -1;
        quint8 p[2] = {200, 0};
        rig.drive->writeRegister(90, p, 2, &r);
        QCOMPARE(r, 1);
    }
    status(rig);
    QCOMPARE(int(rig.drive->faultBits), bits);
    // The high current is taken away before the clear, while the stall and fault settings stay as
    // they are and their bits still go.
    if (cause == "current")
        rig.sim->setCurrent(-1);
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_CLEAR_FAULT, 0);
    // The clear request is answered too. The pause lets that reply pass before status() starts to
    // count signals for its own request.
    rig.settle(30);
    status(rig);
    QCOMPARE(int(rig.drive->faultBits), clearedByReset ? 0 : bits);
    if (cause == "heat") {
        rig.sim->setTemperature(70); // above the restart value: still hot
        status(rig);
        QCOMPARE(int(rig.drive->faultBits), bits);
        // Between 85, where the bit came on, and 55 there is a gap in which it holds, as 70
        // showed. Below it the bit goes by itself, with no second clear request.
        rig.sim->setTemperature(55);
        status(rig);
        QCOMPARE(int(rig.drive->faultBits), 0);
    }
    if (cause == "unsaved") {
        rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_SAVE, 0);
        status(rig);
        QCOMPARE(int(rig.drive->faultBits), 0);
    }
}

void TestSimulatedDrive::saveAndRestart()
{
    DriveRig rig(false);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 0;
    int r = -1;
    // The bytes 2C 01 are 0x012C = 300, against the drive's starting value of 120.
    quint8 gain[2] = {0x2C, 0x01};
    rig.drive->writeRegister(90, gain, 2, &r);
    QCOMPARE(r, 1);
    rig.sim->restart();
    QCOMPARE(int(rig.sim->registerWord(90)), 120); // not saved: gone
    rig.drive->writeRegister(90, gain, 2, &r);
    // The restart follows with no wait, so this step relies on the save having reached the drive
    // by the time savePara returns.
    rig.drive->savePara();
    rig.sim->restart();
    QCOMPARE(int(rig.sim->registerWord(90)), 300);
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_RESTORE, 0);
    rig.settle(30);
    QCOMPARE(int(rig.sim->registerWord(90)), 120);
    // Restoring brings the working value back to 120 but counts as an unsaved change.
    QVERIFY(rig.sim->unit().unsaved);
}

void TestSimulatedDrive::controlRequestReplies_data()
{
    QTest::addColumn<int>("command");     // drive command sent
    QTest::addColumn<int>("statusCmd");   // setStatusCommand
    QTest::addColumn<int>("controlCmd");  // setControlReplyCommand
    QTest::addColumn<int>("replyCmd");
    QTest::addColumn<int>("replyReg");

    QTest::newRow("status request") << 0 << 0x20 << 0x04 << 0x20 << 0;
    QTest::newRow("status request, 0x04 firmware") << 0 << 0x04 << 0x04 << 0x04 << 0;
    QTest::newRow("stop") << 4 << 0x20 << 0x04 << 0x04 << 0;
    QTest::newRow("e-stop") << 11 << 0x20 << 0x04 << 0x04 << 0;
    QTest::newRow("cancel e-stop") << 12 << 0x20 << 0x04 << 0x04 << 0;
    QTest::newRow("clear fault") << 5 << 0x20 << 0x04 << 0x04 << 0;
    // With separate control replies, a save is answered on register 0xAA with no data. When the
    // drive is set to answer everything with 0x20, as two rows below, the same save gets a full
    // 15-byte status frame on register 0.
    QTest::newRow("save") << 6 << 0x20 << 0x04 << 0x04 << 0xAA;
    QTest::newRow("stop, status replies only") << 4 << 0x20 << 0x20 << 0x20 << 0;
    QTest::newRow("save, status replies only") << 6 << 0x20 << 0x20 << 0x20 << 0;
    QTest::newRow("status request, status replies only") << 0 << 0x20 << 0x20 << 0x20 << 0;
}

void TestSimulatedDrive::controlRequestReplies()
{
    QFETCH(int, command);
    QFETCH(int, statusCmd);
    QFETCH(int, controlCmd);
    QFETCH(int, replyCmd);
    QFETCH(int, replyReg);
    DriveRig rig(false);
    QVERIFY(rig.open());
    rig.sim->setStatusCommand(statusCmd);
    rig.sim->setControlReplyCommand(controlCmd);
    // Starting with unsaved changes makes the save visible: only the save command may clear this
    // flag, whichever reply form the row selects.
    rig.sim->edit([](SimulatedDriveUnit& u) { u.unsaved = true; });
    QSignalSpy frames(rig.codec, SIGNAL(receivedFrame(int,int,int,QByteArray,qlonglong)));
    rig.drive->ControlDrv_V0_Slot(command, 0);
    QTRY_COMPARE(frames.count(), 1);
    // The signal's arguments are ID, command, register, data and time, so index 1 is the command
    // and index 2 the register.
    QCOMPARE(frames.at(0).at(1).toInt(), replyCmd);
    QCOMPARE(frames.at(0).at(2).toInt(), replyReg);
    // A status reply carries the drive's state; the save's control reply only its result.
    QCOMPARE(frames.at(0).at(3).toByteArray().size(), replyReg == 0 ? 15 : 0);
    // The save is made whatever the reply says.
    QCOMPARE(rig.sim->unit().unsaved, command != CKestro_RV::CMD_SAVE);
}

void TestSimulatedDrive::readOnlyAndCommandRegisters()
{
    DriveRig rig(false);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 0;
    const QByteArray before = rig.sim->registers();
    int r = -1;
    quint8 junk[2] = {0x11, 0x22};
    rig.drive->writeRegister(6, junk, 2, &r);
    QCOMPARE(r, 1); // acknowledged, not stored
    // Registers are addressed by byte here, so the write to 6 covers bytes 6 and 7. The compared
    // range, bytes 4 to 11, also shows that its neighbours are untouched.
    QCOMPARE(rig.sim->registers().mid(4, 8), before.mid(4, 8));
    rig.sim->setForceGram(400);
    status(rig);
    QCOMPARE(rig.drive->forceGram, 400.0);
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_FORCE_ZERO, 0);
    rig.settle(30);
    status(rig);
    QCOMPARE(rig.drive->forceGram, 0.0);
    QCOMPARE(rig.sim->registers().mid(31, 2), before.mid(31, 2)); // a command, not a store
}

void TestSimulatedDrive::busAnswersInAscendingOrder()
{
    DriveRig rig(false, 7);
    // The drives are added as 7, 3, 5, so the expected 3, 5, 7 proves an order by ID and not by
    // when they joined.
    rig.sim->addDrive(3);
    rig.sim->addDrive(5);
    QCOMPARE(rig.sim->driveIds(), (QList<int>{3, 5, 7}));
    QVERIFY(rig.open());
    QList<int> ids;
    QObject::connect(rig.codec, &CSerial_KestroRobots_protocol_RV::receivedFrame,
                     [&](int id, int, int, QByteArray, qlonglong) { ids << id; });
    rig.drive->deviceId = 0xFF;
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_STATUS, 0);
    QTRY_COMPARE(ids.size(), 3);
    QCOMPARE(ids, (QList<int>{3, 5, 7}));
    ids.clear();
    rig.drive->deviceId = 5;
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_STATUS, 0);
    QTRY_COMPARE(ids.size(), 1);
    // The wait above ends with the first reply. This pause gives a drive that wasn't addressed
    // time to show up as a second one.
    rig.settle(30);
    QCOMPARE(ids, QList<int>{5});
}

void TestSimulatedDrive::busLinkTestsFindOnlyPresentIds()
{
    // Two drives on one line, probed the way the ID-range search does it.
    DriveRig rig(true, 3);
    rig.sim->addDrive(7);
    QVERIFY(rig.open());
    QList<int> answered;
    for (int id = 1; id <= 10; ++id) {
        rig.drive->deviceId = static_cast<qint16>(id);
        if (linkTest(rig, "test_comm", 150))
            answered << id;
        // Whether or not a drive answered, the link test must leave the ID it was given in place,
        // unlike the broadcast test, which takes over the ID of a drive that replied.
        QCOMPARE(int(rig.drive->deviceId), id);
    }
    QCOMPARE(answered, (QList<int>{3, 7}));
    QVERIFY(requestsWith(*rig.sim, 0x01).size() >= 10);

    // Both answer a broadcast probe; the drive object adopts one of them.
    QVERIFY(linkTest(rig, "test_comm_broadcast", 150));
    QVERIFY(rig.drive->deviceId == 3 || rig.drive->deviceId == 7);

    // One drive silenced: the other still answers its own ID.
    rig.sim->setDriveMuted(true, 7);
    rig.drive->deviceId = 7;
    QVERIFY(!linkTest(rig, "test_comm", 150));
    rig.drive->deviceId = 3;
    QVERIFY(linkTest(rig, "test_comm", 150));
    rig.sim->setDriveMuted(true, 3);
    QVERIFY(!linkTest(rig, "test_comm_broadcast", 150));
}

void TestSimulatedDrive::lineFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("delivered"); // frames after two status requests
    QTest::newRow("none") << "none" << 2;
    QTest::newRow("bad sums") << "badsum" << 0;
    QTest::newRow("split replies") << "split" << 2;
    // The first reply is held until the second is ready, then both arrive in one write, and the
    // codec has to take two frames from a single read.
    QTest::newRow("two replies in one write") << "pair" << 2;
    QTest::newRow("garbage prefix") << "garbage" << 2;
    QTest::newRow("muted") << "mute" << 0;
    QTest::newRow("raw injection") << "inject" << 3;
}

void TestSimulatedDrive::lineFaults()
{
    QFETCH(QString, fault);
    QFETCH(int, delivered);
    DriveRig rig(false);
    QVERIFY(rig.open());
    if (fault == "badsum")
        rig.sim->setBadSums(true);
    else if (fault == "split")
        rig.sim->setSplitReplies(true);
    else if (fault == "pair")
        rig.sim->setPairReplies(true);
    else if (fault == "garbage")
        rig.sim->setGarbagePrefix(QByteArray::fromHex("AA0155AA"));
    else if (fault == "mute")
        rig.sim->setMuted(true);
    QSignalSpy frames(rig.codec, SIGNAL(receivedFrame(int,int,int,QByteArray,qlonglong)));
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_STATUS, 0);
    // Waiting for the request to arrive keeps the two apart, so the second is sent only after the
    // drive has seen the first.
    QVERIFY(rig.waitForRequests(1));
    if (fault == "pair") {
        rig.settle(60);
        QCOMPARE(frames.count(), 0); // held back for the next one
    }
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_STATUS, 0);
    if (fault == "inject")
        rig.sim->inject(SimulatedDriveLine::encodeReply(QByteArray::fromHex("0902040506")));
    // Split replies arrive in pieces and take longer to complete, hence the longer wait.
    rig.settle(fault == "split" ? 250 : 120);
    QCOMPARE(frames.count(), delivered);
    // The faults touch only the reply side: both requests are received and counted in every row,
    // even with the drive muted.
    QCOMPARE(rig.sim->requestCount(), 2);
}

void TestSimulatedDrive::dropAndMuteAfter()
{
    DriveRig rig(false);
    QVERIFY(rig.open());
    rig.sim->dropEvery(2);
    for (int i = 0; i < 4; ++i)
        rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_STATUS, 0);
    // Every second request goes unanswered, so four requests leave two replies.
    QCOMPARE(deliveredFrames(rig, 120), 2);
    rig.sim->dropEvery(0);
    // The count for muting starts at this call, not at the first request of the test: after four
    // earlier requests, one of the next three is still answered.
    rig.sim->muteAfter(1);
    rig.sim->setReplyDelay(30);
    for (int i = 0; i < 3; ++i)
        rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_STATUS, 0);
    QCOMPARE(deliveredFrames(rig, 150), 1);
}

void TestSimulatedDrive::badRequestsCounted()
{
    DriveRig rig(false);
    QVERIFY(rig.open());
    // Sent through the codec, since a wrong sum has to be written by hand. The sum of
    // 03+01+04+00+22 is 2a in hex: the first frame ends in 00 and is only counted as bad, the
    // second ends in 2a and is the one entry in the log.
    QMetaObject::invokeMethod(rig.codec, "writeData", Q_ARG(QByteArray, QByteArray::fromHex("55AA030104002200")));
    QMetaObject::invokeMethod(rig.codec, "writeData", Q_ARG(QByteArray, QByteArray::fromHex("55AA03010400222A")));
    QVERIFY(rig.waitForRequests(1));
    QCOMPARE(rig.sim->badFrames(), 1);
    QCOMPARE(rig.sim->requests().at(0).raw.toHex(), QByteArray("55aa03010400222a"));
}

// Each request's earliestMs..timeMs brackets its arrival, so the gap between two of them
// is bounded from both ends however late the line's thread ran.
void TestSimulatedDrive::requestTimesBracketArrival()
{
    DriveRig rig(false);
    QVERIFY(rig.open());
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_STATUS, 0);
    QVERIFY(rig.waitForRequests(1));
    // The sleep begins only after the first request is known to have arrived and ends before the
    // second is sent, so at least 80 ms lie between the two arrivals.
    QThread::msleep(80);
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_STATUS, 0);
    QVERIFY(rig.waitForRequests(2));
    const QList<SimulatedRequest> reqs = rig.sim->requests();
    QVERIFY(reqs.at(0).earliestMs <= reqs.at(0).timeMs);
    QVERIFY(reqs.at(1).earliestMs <= reqs.at(1).timeMs);
    // The line was seen empty between the two.
    QVERIFY(reqs.at(1).earliestMs >= reqs.at(0).timeMs);
    // The latest time of the second minus the earliest time of the first is the upper bound of the
    // gap. A late line thread can only make it larger, so the 80 ms check doesn't depend on
    // machine speed.
    QVERIFY2(reqs.at(1).timeMs - reqs.at(0).earliestMs >= 80,
             qPrintable(QString::number(reqs.at(1).timeMs - reqs.at(0).earliestMs)));
}

// The line's thread appends to its log while a test reads the list it was handed: the two
// must share nothing.
void TestSimulatedDrive::requestLogIsHandedOutDetached()
{
    DriveRig rig(false);
    QVERIFY(rig.open());
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_STATUS, 0);
    QVERIFY(rig.waitForRequests(1));
    QList<SimulatedRequest> handed = rig.sim->requests();
    // Qt lists share their data until one side changes it, so a plain copy of the log would still
    // be tied to the drive's own list. isDetached shows that this one already has its own data.
    QVERIFY(handed.isDetached());
    QCOMPARE(handed.size(), 1);
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_STATUS, 0);
    QVERIFY(rig.waitForRequests(2));
    QCOMPARE(handed.size(), 1);
    QCOMPARE(rig.sim->requests().size(), 2);
}

QTEST_MAIN(TestSimulatedDrive)
#include "tst_simulated_drive.moc"
