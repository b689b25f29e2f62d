// The drive object's request side on the wire: construction, the drive commands,
// sendCmd's request types and range checks, the save window, lock and unlock, and the
// answers the command test window waits for.

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "DriveRig.h"

// Exercises a drive object through a real pty: a test calls one of its slots, and the simulated
// drive's request log shows which bytes went out. Except for defaults(), each test builds its own
// rig with drive and codec in the test's thread, so no counter, image byte or pending answer
// carries over between rows. In that thread, writes leave and replies arrive only while events are
// processed, hence the settle(), waitForRequests() and QTRY_ calls between an action and its
// check. Request tests mute the simulator so that no reply disturbs the missed-reply counter;
// reply tests let it answer, or inject payloads and watch the codec's and the drive's signals.
class TestKestroRvCommands : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void driveCommands_data();
    void driveCommands();
    void ignoredCommandCodes_data();
    void ignoredCommandCodes();
    void requestTypes_data();
    void requestTypes();
    void outOfImageRequestsSendNothing_data();
    void outOfImageRequestsSendNothing();
    void operateRegisterGate_data();
    void operateRegisterGate();
    void saveWindow();
    void saveReplies_data();
    void saveReplies();
    void lockAndUnlock_data();
    void lockAndUnlock();
    void commandTestCodes_data();
    void commandTestCodes();
    void commandTestControlAnswerIsItsOwn_data();
    void commandTestControlAnswerIsItsOwn();
    void commandTestCodeSurvivesStatusRequests_data();
    void commandTestCodeSurvivesStatusRequests();
    void commandTestIgnoresOtherDrives();
};

void TestKestroRvCommands::defaults()
{
    // No rig is needed because nothing is sent. The codec is declared first, so it is destroyed
    // after the drive that holds its pointer.
    CSerial_KestroRobots_protocol_RV codec(nullptr);
    CKestro_RV drive(nullptr, &codec);
    QCOMPARE(drive.searching, false);
    for (quint8 b : drive.registerImage)
        QCOMPARE(int(b), 0);
    // The counter starts far above maxMissedReplies (2000 against 50, checked below), and a drive
    // that has heard no reply yet must report itself as not connected.
    QCOMPARE(drive.missedReplies.load(), 2000);
    QCOMPARE(drive.busy.load(), false);
    QCOMPARE(int(drive.deviceId), 1);
    QCOMPARE(int(drive.pendingId), 1);
    QCOMPARE(int(drive.faultBits), 0);
    QCOMPARE(drive.temperature.load(), 0.0);
    for (quint8* p : drive.paraPointers)
        QVERIFY(p == nullptr);
    QCOMPARE(drive.strokeMm.load(), 50.0);
    QCOMPARE(drive.extendSpeed.load(), 0.0);
    QCOMPARE(drive.retractCurrent.load(), 0.0);
    QCOMPARE(drive.extending, 0);
    QCOMPARE(drive.snText, QString());
    QCOMPARE(drive.verifyPending, false);
    QCOMPARE(drive.maxMissedReplies, 50);
    QVERIFY(!drive.isConnected());
    QVERIFY(!drive.isAllowedToOperate());
    QVERIFY(drive.sendData.isEmpty());
    // QMetaType::type gives 0 for an unregistered name. The type must be registered under exactly
    // this text, or showDataOnChart could not carry its list over a queued connection between
    // threads.
    QCOMPARE(QMetaType::type("QList<double>") != 0, true);
    // The other classes connect by these texts.
    const QMetaObject* mo = drive.metaObject();
    // A text-based connect to a missing slot still compiles and only warns at run time, so a
    // renamed slot or a changed parameter type has to be caught here. The texts must be in
    // normalized form, without spaces, for the lookup to match.
    for (const char* sig : {"readAllPara(bool*)", "readParaRequest(short,qint16*)", "ReadRegister(short,short,int*)",
                            "writeRegister(short,quint8*,short,int*)", "GetRegisterValue(short,quint8*,short)",
                            "savePara()", "UnlockPara(bool)", "ControlDrv_V0_Slot(int,int)", "SetID(int)",
                            "SetSearchID(int)", "test_comm(int,bool*)", "test_comm_broadcast(int,bool*)",
                            "operateRegister(int,int,int)", "Register_Operate_Slot(int,int,int)",
                            "Generate_CodeString_Slot()", "VerifySlot(short,int,int)"})
        QVERIFY2(mo->indexOfSlot(sig) >= 0, sig);
    // Signals are looked up apart from slots: indexOfSignal returns -1 for a method that exists
    // but is not a signal.
    for (const char* sig : {"paraTableUpdated(short,quint8**)", "update_StringSN(QString)",
                            "showDataOnChart(qlonglong,QList<double>)", "saveParaSuccessSignal()",
                            "saveParaFailureSignal()", "sig_test_result(qint16)"})
        QVERIFY2(mo->indexOfSignal(sig) >= 0, sig);
}

// Frames read 55 AA, length, ID, command, register, data, checksum. The length counts command,
// register and data but not the ID; the checksum is the low byte of the sum from the length on.
// For the status row: 1 command + 1 register + 1 data byte = 3, and 03+01+04+00+22 = 2A.
void TestKestroRvCommands::driveCommands_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("val");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("reg");          // register image checked afterwards (-1 none)
    QTest::addColumn<QByteArray>("image");

    QTest::newRow("0 status") << 0 << 0 << hexFrame("55AA03010400222A") << -1 << QByteArray();
    // 1000 is 0x03E8 and goes low byte first as E8 03 to register 55 (0x37). The sum
    // 04+01+21+37+E8+03 is 0x148, so the checksum byte is 48.
    QTest::newRow("1 position 1000") << 1 << 1000 << hexFrame("55AA04012137E80348") << 55 << hexFrame("E803");
    QTest::newRow("2 servo 1000") << 2 << 1000 << hexFrame("55AA04012237E80349") << 55 << hexFrame("E803");
    // Negative values travel as two's complement: -200 is 0xFF38, sent as 38 FF.
    QTest::newRow("3 output -200") << 3 << -200 << hexFrame("55AA04012F3738FFA2") << 55 << hexFrame("38FF");
    // 0x123E8 loses its top digit and leaves 0x23E8, so both the frame and the image hold E8 23.
    // No range check rejects the value.
    QTest::newRow("1 position cut to 16 bits") << 1 << 0x123E8 << hexFrame("55AA04012137E82368") << 55 << hexFrame("E823");
    // Commands without a value share one shape: command 04, register 0 and a single data byte that
    // tells them apart, here 0x14. They write nothing to the register image, hence -1.
    QTest::newRow("4 stop") << 4 << 0 << hexFrame("55AA03010400141C") << -1 << QByteArray();
    QTest::newRow("5 clear fault") << 5 << 0 << hexFrame("55AA030104001E26") << -1 << QByteArray();
    QTest::newRow("6 save") << 6 << 0 << hexFrame("55AA030104002028") << -1 << QByteArray();
    QTest::newRow("7 unlock") << 7 << 0 << hexFrame("55AA030104002830") << -1 << QByteArray();
    QTest::newRow("8 lock") << 8 << 0 << hexFrame("55AA030104002931") << -1 << QByteArray();
    QTest::newRow("9 restore") << 9 << 0 << hexFrame("55AA030104002129") << -1 << QByteArray();
    // This one is a plain write (command 02) of the word 1 to register 31 (0x1F), so unlike the
    // control requests it does leave a trace in the image.
    QTest::newRow("10 force zero, value ignored") << 10 << 77 << hexFrame("55AA0401021F010027") << 31 << hexFrame("0100");
    QTest::newRow("11 e-stop") << 11 << 0 << hexFrame("55AA03010400232B") << -1 << QByteArray();
    QTest::newRow("12 cancel e-stop") << 12 << 0 << hexFrame("55AA03010400040C") << -1 << QByteArray();
}

// Checks one command for its exact frame, for the count of unanswered requests and for the value
// left in the register image.
void TestKestroRvCommands::driveCommands()
{
    QFETCH(int, code);
    QFETCH(int, val);
    QFETCH(QByteArray, frame);
    QFETCH(int, reg);
    QFETCH(QByteArray, image);

    DriveRig rig(false);
    rig.sim->setMuted(true); // only the request is looked at
    QVERIFY(rig.open());
    // A known start value makes a single increment visible: 5 must become 6. With the simulator
    // muted, no reply can set the counter back, not even in the save row, where events are
    // processed inside the call.
    rig.drive->missedReplies = 5;
    rig.drive->ControlDrv_V0_Slot(code, val);
    QCOMPARE(rig.drive->missedReplies.load(), 6); // counted at once
    QVERIFY(rig.waitForRequests(1));
    // waitForRequests() returns at the first request; the extra 20 ms give a second, unwanted
    // frame time to show up before the count is compared.
    rig.settle(20);
    QCOMPARE(rig.sim->requestCount(), 1);
    QCOMPARE(rig.sim->requests().at(0).raw.toHex(), frame.toHex());
    // Rows with -1 must skip this check, since the offset would point in front of the image.
    if (reg >= 0)
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(rig.drive->registerImage + reg), image.size()).toHex(),
                 image.toHex());
}

void TestKestroRvCommands::ignoredCommandCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("13") << 13;
    QTest::newRow("-1") << -1;
    QTest::newRow("100") << 100;
}

// An unknown code must neither send a frame nor count as an unanswered request; otherwise stray
// codes would push the counter up without anything having been asked. An absent request cannot be
// waited for, so a fixed 60 ms has to do.
void TestKestroRvCommands::ignoredCommandCodes()
{
    QFETCH(int, code);
    DriveRig rig(false);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 3;
    rig.drive->ControlDrv_V0_Slot(code, 0);
    rig.settle(60);
    QCOMPARE(rig.sim->requestCount(), 0);
    QCOMPARE(rig.drive->missedReplies.load(), 3);
}

// The meaning of num depends on the type: for a read it is the byte count asked for, for a control
// request it is the data byte itself, and for a write it is how many data bytes follow.
void TestKestroRvCommands::requestTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("add");
    QTest::addColumn<int>("num");
    QTest::addColumn<QByteArray>("frame"); // empty: nothing is sent or counted

    // The requested count is the only data byte: 24 is 0x18, and 03+01+01+04+18 gives the checksum
    // 21.
    QTest::newRow("read 24 from 4") << 1 << 4 << 24 << hexFrame("55AA030101041821");
    QTest::newRow("control status") << 4 << 0 << 0x22 << hexFrame("55AA03010400222A");
    // A write of zero bytes is still a valid request: the length drops to 2 (command and
    // register), no data follows, and it counts as one unanswered request.
    QTest::newRow("write no bytes") << 2 << 40 << 0 << hexFrame("55AA020102282D");
    QTest::newRow("type 3") << 3 << 0 << 0 << QByteArray();
    QTest::newRow("type 0") << 0 << 0 << 1 << QByteArray();
    QTest::newRow("type 8") << 8 << 0 << 1 << QByteArray();
    QTest::newRow("type -1") << -1 << 0 << 1 << QByteArray();
}

void TestKestroRvCommands::requestTypes()
{
    QFETCH(int, type);
    QFETCH(int, add);
    QFETCH(int, num);
    QFETCH(QByteArray, frame);

    DriveRig rig(false);
    rig.sim->setMuted(true);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 0;
    rig.drive->sendCmd(type, add, num);
    // Compared before any events run, so this shows that sendCmd counts at the moment of the call
    // and leaves the counter alone for types it does not send.
    QCOMPARE(rig.drive->missedReplies.load(), frame.isEmpty() ? 0 : 1);
    rig.settle(40);
    if (frame.isEmpty()) {
        QCOMPARE(rig.sim->requestCount(), 0);
    } else {
        QVERIFY(rig.waitForRequests(1));
        QCOMPARE(rig.sim->requests().at(0).raw.toHex(), frame.toHex());
    }
}

// A request must start within 0 to 255, and start plus count may reach 256 but not pass it: 200+56
// = 256 is sent, 200+57 = 257 is not. The row at 256 with count 0 shows that the start needs its
// own check, because its sum alone would still pass.
void TestKestroRvCommands::outOfImageRequestsSendNothing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("add");
    QTest::addColumn<int>("num");
    QTest::addColumn<bool>("sent");

    QTest::newRow("write below 0") << 2 << -1 << 2 << false;
    QTest::newRow("write at 256") << 2 << 256 << 0 << false;
    QTest::newRow("write past 255") << 2 << 250 << 7 << false;
    QTest::newRow("servo past 255") << 5 << 255 << 2 << false;
    QTest::newRow("position at 300") << 6 << 300 << 1 << false;
    QTest::newRow("output 57 from 200") << 7 << 200 << 57 << false;
    QTest::newRow("write last two") << 2 << 254 << 2 << true;
    QTest::newRow("position last one") << 6 << 255 << 1 << true;
    QTest::newRow("output 56 from 200") << 7 << 200 << 56 << true;
}

void TestKestroRvCommands::outOfImageRequestsSendNothing()
{
    QFETCH(int, type);
    QFETCH(int, add);
    QFETCH(int, num);
    QFETCH(bool, sent);

    DriveRig rig(false);
    rig.sim->setMuted(true);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 0;
    rig.drive->sendCmd(type, add, num);
    // A refused request must not be counted either, or a bad range would look like a drive that
    // fails to answer.
    QCOMPARE(rig.drive->missedReplies.load(), sent ? 1 : 0);
    if (sent) {
        QVERIFY(rig.waitForRequests(1));
        // The simulator's data field holds the bytes after the register, so its size equals the
        // count asked for.
        QCOMPARE(rig.sim->requests().at(0).data.size(), num);
    } else {
        rig.settle(40);
        QCOMPARE(rig.sim->requestCount(), 0);
    }
}

void TestKestroRvCommands::operateRegisterGate_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("sent");
    QTest::newRow("open, idle") << true << false << true;
    QTest::newRow("busy") << true << true << false;
    QTest::newRow("port closed") << false << false << false;
}

// operateRegister() sends only while the codec is connected and the drive is not busy; a request
// stopped at this gate is dropped, not kept for later.
void TestKestroRvCommands::operateRegisterGate()
{
    QFETCH(bool, connected);
    QFETCH(bool, busy);
    QFETCH(bool, sent);

    DriveRig rig(false);
    rig.sim->setMuted(true);
    QVERIFY(rig.open());
    // Only the flag is changed, after open() has set it; the pty itself stays open. A missing
    // request is therefore due to the gate and not to a failed write.
    rig.codec->connected = connected;
    rig.drive->busy = busy;
    rig.drive->missedReplies = 0;
    rig.drive->operateRegister(1, 102, 16);
    QCOMPARE(rig.drive->missedReplies.load(), sent ? 1 : 0);
    rig.settle(40);
    QCOMPARE(rig.sim->requestCount(), sent ? 1 : 0);
    // The same gate holds for the command test's register request.
    rig.drive->Register_Operate_Slot(1, 2, 12);
    rig.settle(40);
    // The log is not cleared between the two calls, so the open case now expects 2 requests in
    // total.
    QCOMPARE(rig.sim->requestCount(), sent ? 2 : 0);
}

// savePara() returns only after its waiting window, but processes events meanwhile. The test looks
// at the drive's state from inside that window and again afterwards.
void TestKestroRvCommands::saveWindow()
{
    DriveRig rig(false);
    // A reply within the window would reset the counter and spoil the expected value of 1.
    rig.sim->setMuted(true);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 0;
    // The start values are the opposite of what is expected, so the test fails if the timer never
    // fires during the call.
    bool busyInside = false;
    bool allowedInside = true;
    int countInside = -1;
    // Must be armed before savePara() blocks. At 50 ms it falls in the middle of the 100 ms window
    // and runs from the drive's own event processing.
    QTimer::singleShot(50, [&] {
        busyInside = rig.drive->busy;
        allowedInside = rig.drive->isAllowedToOperate();
        countInside = rig.drive->missedReplies;
    });
    QElapsedTimer clock;
    clock.start();
    rig.drive->savePara();
    const qint64 elapsed = clock.elapsed();
    QVERIFY(busyInside);
    QVERIFY(!allowedInside);
    QCOMPARE(countInside, 1);
    QVERIFY(!rig.drive->busy);
    // The lower bound proves that the window is kept; the wide upper one leaves room for a slow
    // machine.
    QVERIFY2(elapsed >= 100 && elapsed < 1000, qPrintable(QString::number(elapsed)));
    // No events are processed after the return, so the frame must have gone out within the window
    // itself.
    QCOMPARE(rig.sim->requestCount(), 1);
    QCOMPARE(rig.sim->requests().at(0).raw.toHex(), hexFrame("55AA030104002028").toHex());
}

void TestKestroRvCommands::saveReplies_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("saved") << false;
    QTest::newRow("refused") << true;
}

// A save ends in exactly one of two signals, and the simulator's stored registers show whether the
// change to register 90 was really kept: 77 after a success, still 120 after a refusal.
void TestKestroRvCommands::saveReplies()
{
    QFETCH(bool, fails);
    DriveRig rig(false);
    QVERIFY(rig.open());
    rig.sim->setSaveFails(fails);
    rig.sim->setRegister(90, 77); // an unsaved change
    // The spies have to exist before the command, since the reply is already handled when the call
    // returns.
    QSignalSpy ok(rig.drive, SIGNAL(saveParaSuccessSignal()));
    QSignalSpy failed(rig.drive, SIGNAL(saveParaFailureSignal()));
    QSignalSpy chart(rig.drive, SIGNAL(showDataOnChart(qlonglong,QList<double>)));
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_SAVE, 0);
    // The reply is decoded inside the 100 ms window.
    QCOMPARE(ok.count(), fails ? 0 : 1);
    QCOMPARE(failed.count(), fails ? 1 : 0);
    // A save reply carries no status values, so it must not add a point to the chart.
    QCOMPARE(chart.count(), 0);
    // A refusal is a reply too: in both rows the counter falls from its start value of 2000 to 0.
    QCOMPARE(rig.drive->missedReplies.load(), 0);
    QCOMPARE(int(quint8(rig.sim->storedRegisters().at(90))), fails ? 120 : 77);
}

void TestKestroRvCommands::lockAndUnlock_data()
{
    QTest::addColumn<bool>("lock");
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("unlock") << false << hexFrame("55AA030104002830");
    QTest::newRow("lock") << true << hexFrame("55AA030104002931");
}

// The argument means lock, contrary to what the slot's name suggests: true sends 0x29 and false
// sends 0x28. The simulator's lock state must follow.
void TestKestroRvCommands::lockAndUnlock()
{
    QFETCH(bool, lock);
    QFETCH(QByteArray, frame);
    DriveRig rig(false);
    QVERIFY(rig.open());
    rig.drive->busy = true; // not looked at
    rig.drive->UnlockPara(lock);
    QVERIFY(rig.waitForRequests(1));
    QCOMPARE(rig.sim->requests().at(0).raw.toHex(), frame.toHex());
    QTRY_COMPARE(rig.sim->unit().unlocked, !lock);
}

namespace {
// A reply payload (ID CMD REG DATA) of drive 1 with a status reply's 15 data bytes.
QByteArray withStatus(const char* head)
{
    // The head is hex text, while the zeros are appended as raw bytes: "012137" becomes 01 21 37
    // followed by fifteen 00, 18 bytes in all.
    return QByteArray::fromHex(head) + QByteArray(15, 0);
}

// Injects the reply onto the line and waits until the drive object has decoded it.
void deliver(DriveRig& rig, const QByteArray& payload)
{
    // A fresh spy starts at zero, so call this only when no other reply is still on its way; an
    // earlier frame would be taken for the injected one.
    QSignalSpy frames(rig.codec, SIGNAL(receivedFrame(int,int,int,QByteArray,qlonglong)));
    rig.sim->inject(SimulatedDriveLine::encodeReply(payload));
    QTRY_COMPARE(frames.count(), 1);
}

// Flattens the spy to the emitted codes in order, so that one comparison covers their number,
// order and values.
QList<qint16> codesOf(const QSignalSpy& spy)
{
    QList<qint16> codes;
    for (const QList<QVariant>& args : spy)
        codes << args.at(0).value<qint16>();
    return codes;
}
}

// Each command the test window steps through arms one answer code, and the kind of reply decides
// whether that code is emitted. The simulator's reply commands are set per row to offer the right
// kind or a wrong one.
void TestKestroRvCommands::commandTestCodes_data()
{
    QTest::addColumn<int>("command");     // -1: the test window's register read
    QTest::addColumn<int>("statusCmd");   // reply command to status requests
    QTest::addColumn<int>("controlCmd");  // reply command to the other control requests
    QTest::addColumn<int>("code");        // -1: no answer
    QTest::addColumn<QByteArray>("again"); // the same reply once more

    // Twelve data bytes from register 2 match the read that the test makes with (1, 2, 12).
    QTest::newRow("read") << -1 << 0x20 << 0x04 << 0 << (QByteArray::fromHex("010102") + QByteArray(12, 0));
    QTest::newRow("position") << 1 << 0x20 << 0x04 << 1 << withStatus("012137");
    QTest::newRow("servo") << 2 << 0x20 << 0x04 << 2 << withStatus("012237");
    // A status request accepts its answer under either reply command, 0x20 here or 0x04 in the
    // next row, and both give code 10.
    QTest::newRow("status 0x20") << 0 << 0x20 << 0x04 << 10 << withStatus("012000");
    QTest::newRow("status 0x04") << 0 << 0x04 << 0x04 << 10 << withStatus("010400");
    // The save answer is recognised by register AA under command 04 and has no data bytes.
    QTest::newRow("save") << 6 << 0x20 << 0x04 << 11 << QByteArray::fromHex("0104AA");
    QTest::newRow("stop") << 4 << 0x20 << 0x04 << 12 << withStatus("010400");
    QTest::newRow("e-stop") << 11 << 0x20 << 0x04 << 13 << withStatus("010400");
    QTest::newRow("cancel e-stop") << 12 << 0x20 << 0x04 << 14 << withStatus("010400");
    QTest::newRow("clear fault") << 5 << 0x04 << 0x04 << 15 << withStatus("010400");
    // A status reply is no answer to a control command.
    QTest::newRow("save, status reply") << 6 << 0x20 << 0x20 << -1 << withStatus("012000");
    QTest::newRow("stop, status reply") << 4 << 0x20 << 0x20 << -1 << withStatus("012000");
    QTest::newRow("e-stop, status reply") << 11 << 0x20 << 0x20 << -1 << withStatus("012000");
    QTest::newRow("cancel e-stop, status reply") << 12 << 0x20 << 0x20 << -1 << withStatus("012000");
    QTest::newRow("clear fault, status reply") << 5 << 0x04 << 0x20 << -1 << withStatus("012000");
    // The commands the test window does not step through arm nothing.
    QTest::newRow("output") << 3 << 0x20 << 0x04 << -1 << withStatus("012F37");
    QTest::newRow("unlock") << 7 << 0x20 << 0x04 << -1 << withStatus("010400");
    QTest::newRow("lock") << 8 << 0x20 << 0x04 << -1 << withStatus("010400");
    QTest::newRow("restore") << 9 << 0x20 << 0x04 << -1 << withStatus("010400");
    QTest::newRow("force zero") << 10 << 0x20 << 0x04 << -1 << QByteArray::fromHex("01021F");
}

void TestKestroRvCommands::commandTestCodes()
{
    QFETCH(int, command);
    QFETCH(int, statusCmd);
    QFETCH(int, controlCmd);
    QFETCH(int, code);
    QFETCH(QByteArray, again);

    DriveRig rig(false);
    rig.sim->setStatusCommand(statusCmd);
    rig.sim->setControlReplyCommand(controlCmd);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 0;
    QSignalSpy spy(rig.drive, SIGNAL(sig_test_result(qint16)));
    QSignalSpy frames(rig.codec, SIGNAL(receivedFrame(int,int,int,QByteArray,qlonglong)));
    // The register read is called by name through the meta-object; in the same thread this runs at
    // once, like a direct call. The value 500 below matters only to commands that take one.
    if (command < 0)
        QMetaObject::invokeMethod(rig.drive, "Register_Operate_Slot", Q_ARG(int, 1), Q_ARG(int, 2), Q_ARG(int, 12));
    else
        rig.drive->ControlDrv_V0_Slot(command, 500);
    // Waits until a reply has been decoded, so that in the rows with -1 an empty list means "not
    // an answer" and not "not yet arrived".
    QTRY_COMPARE(frames.count(), 1);
    rig.settle(20);
    QCOMPARE(codesOf(spy), code < 0 ? QList<qint16>() : QList<qint16>{qint16(code)});
    // Emitted once: a repeated reply does not answer again.
    deliver(rig, again);
    rig.settle(20);
    QCOMPARE(spy.count(), code < 0 ? 0 : 1);
}

// A control command's step passes on the control reply that follows it, and on nothing
// else: not on one that came before it, not on a status reply to a routine status
// request, not on another kind of reply.
void TestKestroRvCommands::commandTestControlAnswerIsItsOwn_data()
{
    QTest::addColumn<int>("command");
    // The data byte by which the request filter recognises the command to ignore.
    QTest::addColumn<int>("opcode");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("own");

    const QByteArray control = withStatus("010400");
    QTest::newRow("save") << 6 << 0x20 << 11 << QByteArray::fromHex("0104AA");
    QTest::newRow("stop") << 4 << 0x14 << 12 << control;
    QTest::newRow("e-stop") << 11 << 0x23 << 13 << control;
    QTest::newRow("cancel e-stop") << 12 << 0x04 << 14 << control;
    QTest::newRow("clear fault") << 5 << 0x1E << 15 << control;
}

void TestKestroRvCommands::commandTestControlAnswerIsItsOwn()
{
    QFETCH(int, command);
    QFETCH(int, opcode);
    QFETCH(int, code);
    QFETCH(QByteArray, own);

    DriveRig rig(false);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 0;
    // The drive ignores the command itself and answers everything else.
    rig.sim->setRequestFilter([opcode](const SimulatedRequest& r) {
        // Comparing the command alone would not do: a status request is also a control request,
        // with data byte 0x22, and must still be answered. In the stop row only the one with 0x14
        // is dropped.
        return !(r.cmd == CKestro_RV::FRAME_CMD_CONTROL && r.data == QByteArray(1, char(opcode)));
    });
    QSignalSpy spy(rig.drive, SIGNAL(sig_test_result(qint16)));

    // Before the command.
    deliver(rig, own);
    rig.drive->ControlDrv_V0_Slot(command, 0);
    // An ignored request is still logged, so this confirms that the command has left before the
    // status request follows.
    QVERIFY(rig.waitForRequests(1));
    // The pacer's status request between the command and its answer, answered by a
    // status reply: that answers the status step only.
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_STATUS, 0);
    // A count of 1 also shows that the reply delivered before the command was not remembered for
    // it; that would have made a second emission.
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<qint16>(), CKestro_RV::kTestStatusReply);
    // Replies of every other kind.
    const QList<QByteArray> others = {
        withStatus("012000"), withStatus("012137"), withStatus("012F37"), withStatus("012237"),
        QByteArray::fromHex("010102") + QByteArray(12, 0), QByteArray::fromHex("01021F"),
        own == QByteArray::fromHex("0104AA") ? withStatus("010400") : QByteArray::fromHex("0104AA"),
        QByteArray::fromHex("010455")};
    // The list adapts to the row: the save row gets the plain control reply and the others get the
    // save reply, so a row's own answer is never among them.
    for (const QByteArray& reply : others)
        deliver(rig, reply);
    rig.settle(20);
    // Still just the status code: none of these replies answered the command, and none used up its
    // pending answer, as the last step shows.
    QCOMPARE(codesOf(spy), QList<qint16>{CKestro_RV::kTestStatusReply});
    // Its own reply, at last.
    deliver(rig, own);
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).value<qint16>(), qint16(code));
}

// Save has no row here: its call waits 100 ms, longer than the 40 ms reply delay used below, so
// its reply is in before a status request could follow.
void TestKestroRvCommands::commandTestCodeSurvivesStatusRequests_data()
{
    QTest::addColumn<int>("command"); // -1: the test window's register read
    QTest::addColumn<int>("code");
    QTest::newRow("read") << -1 << 0;
    QTest::newRow("position") << 1 << 1;
    QTest::newRow("servo") << 2 << 2;
    QTest::newRow("stop") << 4 << 12;
    QTest::newRow("e-stop") << 11 << 13;
    QTest::newRow("cancel e-stop") << 12 << 14;
    QTest::newRow("clear fault") << 5 << 15;
}

void TestKestroRvCommands::commandTestCodeSurvivesStatusRequests()
{
    QFETCH(int, command);
    QFETCH(int, code);
    DriveRig rig(false);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 0;
    // Holds the replies back so that the command and the status request are both unanswered at the
    // same time.
    rig.sim->setReplyDelay(40);
    QSignalSpy spy(rig.drive, SIGNAL(sig_test_result(qint16)));
    auto sendCommand = [&] {
        if (command < 0)
            rig.drive->Register_Operate_Slot(1, 2, 12);
        else
            rig.drive->ControlDrv_V0_Slot(command, 500);
    };
    // A routine status request (the pacer's) between the command and its reply: both
    // answers come, the command's first.
    sendCommand();
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_STATUS, 0);
    // Waits for at least two answers; the settling time after it would reveal a third before the
    // exact count is compared.
    QTRY_VERIFY(spy.count() >= 2);
    rig.settle(100);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).value<qint16>(), qint16(code));
    QCOMPARE(spy.at(1).at(0).value<qint16>(), qint16(CKestro_RV::kTestStatusReply)); // a copy: a DLL exports no address for it

    // Any other request answers anew: the status request's answer is disarmed.
    spy.clear();
    // Without this the earlier requests would already satisfy the wait for 2 below.
    rig.sim->clearLog();
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_STATUS, 0);
    // This command arms no code of its own and cancels the status answer still pending, so the
    // status reply that arrives later stays silent.
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_PWM, 100);
    QVERIFY(rig.waitForRequests(2));
    // 150 ms is well beyond the 40 ms reply delay, so silence means that the replies were not
    // reported, not that they were late.
    rig.settle(150);
    QCOMPARE(spy.count(), 0);
}

// A reply under another ID proves that the line is alive but must not pass a test step of this
// drive.
void TestKestroRvCommands::commandTestIgnoresOtherDrives()
{
    DriveRig rig(false);
    QVERIFY(rig.open());
    // The simulator answers as drive 5, while the drive object keeps its default ID 1.
    rig.sim->setAnswerAsId(5);
    QSignalSpy spy(rig.drive, SIGNAL(sig_test_result(qint16)));
    rig.drive->ControlDrv_V0_Slot(CKestro_RV::CMD_STATUS, 0);
    QVERIFY(rig.waitForRequests(1));
    rig.settle(80);
    // The fall from 2000 to 0 proves that the reply was decoded; without it, the missing signal
    // could just mean a lost frame.
    QCOMPARE(rig.drive->missedReplies.load(), 0); // the reply still counts for the link
    QCOMPARE(spy.count(), 0);
}

// Supplies main() with the application object that timers and event processing need. The moc file
// is included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestKestroRvCommands)
#include "tst_kestro_rv_commands.moc"
