// The word-register drive object's request side on the wire: construction, sendCmd's
// request types and its range checks, modifyMap, the register-operation gate, save, lock
// and unlock with the unlock key.

#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <climits>

#include "SpdRig.h"

namespace {
// Sends what f sends and returns the frames the simulated drive received: waits for as
// many as the drive counted as sent, however slow the machine, then a little longer
// for any it sent without counting.
template <typename F>
QList<SimulatedRequest> onTheWire(SpdRig& rig, F f)
{
    rig.sim->clearLog();
    const int before = rig.drive->missedReplies;
    f();
    rig.waitForRequests(rig.drive->missedReplies - before);
    // Where nothing was counted as sent, the wait above asks for zero requests, so this pause is
    // what lets a frame that went out uncounted still turn up in the log.
    rig.settle(40);
    return rig.sim->requests();
}
}

// QtTest runs the private slots as tests and takes a test's rows from the slot of the same name
// with _data added, so a new table needs exactly that name.
class TestKestroRvSpdRequests : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void requestTypes_data();
    void requestTypes();
    void modifyMap_data();
    void modifyMap();
    void operateRegisterGate_data();
    void operateRegisterGate();
    void savePara_data();
    void savePara();
    void lockAndUnlock_data();
    void lockAndUnlock();
    void unlockKeyIsASetting();
};

void TestKestroRvSpdRequests::defaults()
{
    CSerial_KestroRobots_protocol_RV codec(nullptr);
    CKestro_RVSpd drive(nullptr, &codec);
    QCOMPARE(drive.searching, false);
    for (quint16 w : drive.registerImage)
        QCOMPARE(int(w), 0);
    // 512 bytes are 256 words of 16 bits, registers 0 to 255, which is where the range limits in
    // the tables below come from.
    QCOMPARE(int(sizeof drive.registerImage), 512);
    QCOMPARE(drive.missedReplies.load(), 1000);
    QCOMPARE(drive.busy.load(), false);
    QCOMPARE(int(drive.deviceId), 1);
    QCOMPARE(int(drive.pendingId), 1);
    QCOMPARE(int(drive.faultBits), 0);
    QCOMPARE(drive.temperature.load(), 0.0);
    for (quint8* p : drive.paraPointers)
        QVERIFY(p == nullptr);
    QCOMPARE(drive.strokeMm.load(), 50.0);
    QCOMPARE(drive.extendSpeed.load(), 0.0);
    QCOMPARE(drive.snText, QString());
    QCOMPARE(drive.maxMissedReplies, 50);
    QCOMPARE(drive.unlockKey(), quint16(CKestro_RVSpd::kDefaultUnlockKey)); // a copy: a DLL exports no address for it
    QVERIFY(!drive.isConnected());
    QVERIFY(!drive.isAllowedToOperate());
    // QMetaType::type returns 0 for a name that isn't registered. Queued calls copy their
    // arguments by registered type, so both lists must be known to cross threads.
    QVERIFY(QMetaType::type("QList<qint16>") != 0);
    QVERIFY(QMetaType::type("QList<double>") != 0);

    const QMetaObject* mo = drive.metaObject();
    // String-based connections and invokeMethod look slots up by signature at run time, so a
    // changed argument type would still compile there. Here it fails and the message names the
    // signature.
    for (const char* sig : {"modifyMap(int,QList<qint16>)", "test_comm(int,bool*)", "test_comm_broadcast(int,bool*)",
                            "operateRegister(int,int,int)", "operateRegister_block(int,int,int,int,bool*)",
                            "readParaRequest(short,qint16*)", "readAllPara(bool*)", "savePara()",
                            "writeRegister(short,quint8*,short,int*)", "ReadRegister(short,short,int*)",
                            "GetRegisterValue(short,quint8*,short)", "UnlockPara(bool)", "SetID(int)",
                            "SetSearchID(int)", "generate_string_from_SN()"})
        QVERIFY2(mo->indexOfSlot(sig) >= 0, sig);
    for (const char* sig : {"ControlDrv_V0_Slot(int,int)", "VerifySlot(short,int,int)"})
        QVERIFY2(mo->indexOfSlot(sig) < 0, sig);
    for (const char* sig : {"paraTableUpdated(short,quint8**)", "update_StringSN(QString)",
                            "showDataOnChart(qlonglong,QList<double>)", "sig_setAxisYArrangeChart()",
                            "showDataOnChart(QList<QPointF>,QList<QPointF>)"})
        QVERIFY2(mo->indexOfSignal(sig) >= 0, sig);
    QVERIFY(mo->indexOfSignal("saveParaSuccessSignal()") < 0);
}

void TestKestroRvSpdRequests::requestTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("add");
    QTest::addColumn<int>("num");
    QTest::addColumn<QByteArray>("frame");

    // After 55aa come the length, device ID 01, command, register, data and a sum. The length
    // counts command, register and data; the sum is the low byte of all that follows the header,
    // here 02+01+30+00 = 33 in hex. The address 7 is ignored for this type.
    QTest::newRow("status, register field 0") << 3 << 7 << 0 << QByteArray("55aa0201300033");
    QTest::newRow("read 4 registers") << 1 << 0x20 << 4 << QByteArray("55aa030131200459");
    QTest::newRow("read count, low 8 bits") << 1 << 0x20 << 0x104 << QByteArray("55aa030131200459");
    // Length 6 is command, register and four data bytes. The words 1 and 0x0203, which
    // requestTypes puts in the image, go out low byte first as 01 00 03 02.
    QTest::newRow("write two words") << 2 << 0x20 << 2 << QByteArray("55aa06013220010003025f");
    QTest::newRow("write nothing") << 2 << 0x20 << 0 << QByteArray("55aa0201322055");
    // One word at register 255 ends exactly at the image's end and is still sent. Its sum is
    // 0x136, cut to 36. With two words the whole write is refused, not shortened.
    QTest::newRow("write the last register") << 2 << 255 << 1 << QByteArray("55aa040132ff000036");
    // Writes that leave the image send nothing.
    QTest::newRow("write past the last") << 2 << 255 << 2 << QByteArray();
    QTest::newRow("write after the image") << 2 << 256 << 1 << QByteArray();
    QTest::newRow("write before the image") << 2 << -1 << 1 << QByteArray();
    QTest::newRow("write a huge count") << 2 << 0 << INT_MAX << QByteArray();
    QTest::newRow("type 0") << 0 << 0x20 << 1 << QByteArray();
    QTest::newRow("type 4") << 4 << 0 << 0x20 << QByteArray();
    QTest::newRow("type -1") << -1 << 0 << 1 << QByteArray();
}

void TestKestroRvSpdRequests::requestTypes()
{
    QFETCH(int, type);
    QFETCH(int, add);
    QFETCH(int, num);
    QFETCH(QByteArray, frame);
    SpdRig rig(false);
    // A silent drive sends no reply that could change missedReplies, so the exact 0 or 1 checked
    // below is sendCmd's own doing.
    rig.sim->setMuted(true);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 0;
    rig.drive->registerImage[0x20] = 1;
    rig.drive->registerImage[0x21] = 0x0203;
    const QList<SimulatedRequest> sent = onTheWire(rig, [&] { rig.drive->sendCmd(type, add, num); });
    QCOMPARE(sent.size(), frame.isEmpty() ? 0 : 1);
    QCOMPARE(rig.drive->missedReplies.load(), frame.isEmpty() ? 0 : 1);
    if (!frame.isEmpty())
        QCOMPARE(sent.at(0).raw.toHex(), frame);
}

void TestKestroRvSpdRequests::modifyMap_data()
{
    QTest::addColumn<int>("add");
    QTest::addColumn<QList<qint16>>("list");
    QTest::addColumn<QList<int>>("changed"); // register, then its new word, in pairs

    QTest::newRow("10 to 12") << 10 << QList<qint16>{1, 2, 3} << QList<int>{10, 1, 11, 2, 12, 3};
    QTest::newRow("negative value") << 40 << QList<qint16>{-2} << QList<int>{40, 0xFFFE};
    QTest::newRow("runs past the end") << 254 << QList<qint16>{4, 5, 6, 7} << QList<int>{254, 4, 255, 5};
    // Values that fall outside the image are dropped one by one, unlike a write in sendCmd, which
    // is refused as a whole. From -2, the 4 and 5 would go to registers -2 and -1 and are lost,
    // and the 6 lands in register 0.
    QTest::newRow("starts before the image") << -2 << QList<qint16>{4, 5, 6} << QList<int>{0, 6};
    QTest::newRow("far outside") << INT_MAX << QList<qint16>{4, 5} << QList<int>();
    QTest::newRow("empty") << 10 << QList<qint16>() << QList<int>();
}

void TestKestroRvSpdRequests::modifyMap()
{
    QFETCH(int, add);
    QFETCH(QList<qint16>, list);
    QFETCH(QList<int>, changed);
    SpdRig rig(true);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 0;
    const QList<SimulatedRequest> sent = onTheWire(rig, [&] {
        // A blocking queued call deadlocks unless the receiver lives in another thread, hence
        // SpdRig(true) here. It returns after the slot has run, so the image can be compared
        // without a further wait.
        QMetaObject::invokeMethod(rig.drive, "modifyMap", Qt::BlockingQueuedConnection, Q_ARG(int, add),
                                  Q_ARG(QList<qint16>, list));
    });
    QCOMPARE(sent.size(), 0);
    QCOMPARE(rig.drive->missedReplies.load(), 0);
    QVector<int> expected(256, 0);
    for (int i = 0; i + 1 < changed.size(); i += 2)
        expected[changed.at(i)] = changed.at(i + 1);
    for (int r = 0; r < 256; ++r)
        QCOMPARE(int(rig.drive->registerImage[r]), expected.at(r));
}

void TestKestroRvSpdRequests::operateRegisterGate_data()
{
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("sent");
    QTest::newRow("open, idle") << true << false << true;
    QTest::newRow("busy") << true << true << false;
    QTest::newRow("port closed") << false << false << false;
}

void TestKestroRvSpdRequests::operateRegisterGate()
{
    QFETCH(bool, portOpen);
    QFETCH(bool, busy);
    QFETCH(bool, sent);
    SpdRig rig(false);
    if (portOpen)
        QVERIFY(rig.open());
    rig.drive->missedReplies = 0;
    rig.drive->busy = busy;
    const QList<SimulatedRequest> frames = onTheWire(rig, [&] { rig.drive->operateRegister(1, 0x20, 2); });
    QCOMPARE(frames.size(), sent ? 1 : 0);
    if (sent)
        QCOMPARE(frames.at(0).raw.toHex(), QByteArray("55aa030131200257"));
    else
        QCOMPARE(rig.drive->missedReplies.load(), 0);
}

void TestKestroRvSpdRequests::savePara_data()
{
    operateRegisterGate_data();
}

void TestKestroRvSpdRequests::savePara()
{
    QFETCH(bool, portOpen);
    QFETCH(bool, busy);
    QFETCH(bool, sent);
    SpdRig rig(false);
    if (portOpen)
        QVERIFY(rig.open());
    const QByteArray before = rig.sim->storedRegisters().mid(SimulatedRvWordProtocol::offset(0x21), 2);
    rig.setSimWord(0x21, 0x1234); // changed, not yet saved
    rig.drive->missedReplies = 0;
    rig.drive->busy = busy;
    // A save request carries two words, and the second is the lock register. This distinct value
    // shows that savePara sends whatever the image holds there, so a changed lock word goes out
    // with the next save.
    rig.drive->registerImage[CKestro_RVSpd::kRegLock] = 0x0506;
    const QList<SimulatedRequest> frames = onTheWire(rig, [&] { rig.drive->savePara(); });
    // The save word is 1 in the image for every row, also where the gate keeps the request from
    // being sent.
    QCOMPARE(int(rig.drive->registerImage[CKestro_RVSpd::kRegSave]), 1);
    QCOMPARE(frames.size(), sent ? 1 : 0);
    const QByteArray stored = rig.sim->storedRegisters().mid(SimulatedRvWordProtocol::offset(0x21), 2);
    // setSimWord changed only the working register, so the stored copy becomes 0x1234, low byte
    // first as 3412, only when the save reached the drive.
    QCOMPARE(stored.toHex(), sent ? QByteArray("3412") : before.toHex());
    if (sent) {
        // Registers 0x1C and 0x1D, the latter as the image holds it.
        QCOMPARE(frames.at(0).cmd, 0x32);
        QCOMPARE(frames.at(0).reg, 0x1C);
        QCOMPARE(frames.at(0).data.toHex(), QByteArray("01000605"));
    }
}

void TestKestroRvSpdRequests::lockAndUnlock_data()
{
    QTest::addColumn<bool>("lock");
    QTest::addColumn<int>("key");       // -1: the default key
    QTest::addColumn<bool>("unlocked");
    QTest::addColumn<bool>("busy");
    QTest::newRow("unlock") << false << -1 << true << false;
    // Locking and unlocking don't pass the gate that holds back operateRegister and savePara: with
    // busy set, the frame still goes out and the drive unlocks.
    QTest::newRow("unlock while busy") << false << -1 << true << true;
    QTest::newRow("unlock, wrong key") << false << 0x1234 << false << false;
    QTest::newRow("lock") << true << -1 << false << false;
}

void TestKestroRvSpdRequests::lockAndUnlock()
{
    QFETCH(bool, lock);
    QFETCH(int, key);
    QFETCH(bool, unlocked);
    QFETCH(bool, busy);
    SpdRig rig(false);
    QVERIFY(rig.open());
    // The drive starts in the state opposite to the one requested, unlocked before a lock and
    // locked before an unlock. Otherwise an UnlockPara without effect could pass.
    rig.sim->edit([](SimulatedDriveUnit& u) { u.unlocked = true; });
    if (!lock)
        rig.sim->edit([](SimulatedDriveUnit& u) { u.unlocked = false; });
    if (key >= 0)
        rig.drive->setUnlockKey(quint16(key));
    rig.drive->missedReplies = 0;
    rig.drive->busy = busy;
    const QList<SimulatedRequest> frames = onTheWire(rig, [&] { rig.drive->UnlockPara(lock); });
    // The argument true means lock and writes 0; false writes the key. A wrong key such as 0x1234
    // is sent all the same, as bytes 34 12, and it is the drive that ignores it.
    const quint16 word = lock ? 0 : rig.drive->unlockKey();
    QCOMPARE(int(rig.drive->registerImage[CKestro_RVSpd::kRegLock]), int(word));
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.at(0).cmd, 0x32);
    QCOMPARE(frames.at(0).reg, 0x1D);
    QCOMPARE(frames.at(0).data, QByteArray().append(char(word & 0xFF)).append(char(word >> 8)));
    QCOMPARE(rig.sim->unit().unlocked, unlocked);
}

void TestKestroRvSpdRequests::unlockKeyIsASetting()
{
    // Sent whatever the port's state, counted like every request, and never logged.
    static QStringList messages;
    // The message handler is a plain function pointer, so its lambda can't capture, and the list
    // it fills has to be static.
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { messages << text; });
    {
        // A failing QCOMPARE returns from the function at once, so a guard puts the old handler
        // back. The block ends before the messages are checked, which leaves that check's own
        // output to the usual handler.
        auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
        CSerial_KestroRobots_protocol_RV codec(nullptr);
        CKestro_RVSpd drive(nullptr, &codec);
        drive.setUnlockKey(0xBEEF);
        QCOMPARE(int(drive.unlockKey()), 0xBEEF);
        drive.missedReplies = 0;
        drive.UnlockPara(false);
        QCOMPARE(int(drive.registerImage[CKestro_RVSpd::kRegLock]), 0xBEEF);
        QCOMPARE(drive.missedReplies.load(), 1);
        drive.savePara();
    }
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestKestroRvSpdRequests)
#include "tst_kestro_rvspd_requests.moc"
