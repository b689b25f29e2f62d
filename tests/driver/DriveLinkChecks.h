#pragma once
// Checks of the link state and the blocking operations that every drive class passes
// alike, each run with the class's own step, counts, registers and request bytes: the
// link rules, repeats and time limits, the link tests, the register-operation gate,
// ID changes, the parameter-read gate, the parameter-table rows, the nesting of waits
// and the wait itself.

#include <QTimer>
#include <QtTest>

#include <functional>

#include "CSerial_KestroRobots_protocol_RV.h"
#include "DriveCalls.h"
#include "RegisterResult.h"

namespace DriveLinkChecks {

// A parameter-table row reads up to 4 bytes through its pointer: the image's bytes from
// the row's first byte on as far as the image goes, zeros past its end and for a row
// outside it. A row whose 4 bytes all lie inside points into the image, so the table
// sees the image as it is when its slot runs.
inline void rowReadsImageOrZeros(quint8* const row, const quint8* image, int imageBytes, int offset, bool rowInImage)
{
    for (int k = 0; k < 4; ++k) {
        const int at = offset + k;
        QCOMPARE(int(row[k]), rowInImage && at < imageBytes ? int(image[at]) : 0);
    }
    if (rowInImage && offset + 4 <= imageBytes)
        QVERIFY(row == image + offset);
}

template <class Drive>
void linkStateRules()
{
    CSerial_KestroRobots_protocol_RV codec(nullptr);
    Drive drive(nullptr, &codec);
    QVERIFY(!drive.isConnected());
    drive.missedReplies = 50;
    QVERIFY(drive.isConnected());
    QVERIFY(drive.isAllowedToOperate());
    drive.missedReplies = 51;
    QVERIFY(!drive.isConnected());
    drive.missedReplies = 0;
    drive.busy = true;
    QVERIFY(drive.isConnected());
    QVERIFY(!drive.isAllowedToOperate());
}

// An unanswered read of two from `add`: `requests` requests, one every stepMs.
template <class Rig>
void unansweredRepeats(bool threaded, int timeout, int requests, int stepMs, int add, const QByteArray& frame)
{
    Rig rig(threaded);
    rig.sim->setMuted(true);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 3;
    QElapsedTimer clock;
    clock.start();
    const bool ok = blockingRead(rig, 1, add, 2, timeout);
    const qint64 elapsed = clock.elapsed();
    QVERIFY(!ok);
    QCOMPARE(rig.drive->missedReplies.load(), 3 + requests);
    QVERIFY(!rig.drive->busy);
    const int expectedMs = requests * stepMs;
    QVERIFY2(elapsed >= expectedMs && elapsed < expectedMs + 1500, qPrintable(QString::number(elapsed)));
    QVERIFY(rig.waitForRequests(requests));
    rig.settle(stepMs);
    QCOMPARE(rig.sim->requestCount(), requests);
    for (const SimulatedRequest& r : rig.sim->requests())
        QCOMPARE(r.raw.toHex(), frame);
}

template <class Rig>
void zeroTimeoutSendsNothing(bool threaded, int add)
{
    Rig rig(threaded);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 0;
    QVERIFY(!blockingRead(rig, 1, add, 2, 0));
    QVERIFY(!linkTest(rig, "test_comm", 0));
    rig.settle(50);
    QCOMPARE(rig.sim->requestCount(), 0);
    QVERIFY(!rig.drive->busy);
}

// A read of `num` from `add`, answered at once; `checkImage` compares what arrived.
// One request, or the same one repeated a step (stepMs) later when the reply was late.
template <class Rig>
void answeredRead(bool threaded, int add, int num, int stepMs, const std::function<void(Rig&)>& checkImage)
{
    Rig rig(threaded);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 0;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(blockingRead(rig, 1, add, num, 200));
    QVERIFY(clock.elapsed() < 1000);
    QCOMPARE(withoutRepeats(rig.sim->requests(), stepMs).size(), 1);
    QCOMPARE(rig.drive->missedReplies.load(), 0);
    QVERIFY(!rig.drive->busy);
    checkImage(rig);
}

// A matching frame that arrived before the request, and a write that the closed port
// dropped (so the fields were not reset), must not pass for an answer.
template <class Rig>
void staleFrameIsNotTheAnswer(int readReply, int add, int timeout)
{
    Rig rig(false);
    QVERIFY(rig.open());
    rig.codec->connected = false;
    rig.codec->frameDeviceAdd = 1;
    rig.codec->frameTypeCmd = readReply;
    rig.codec->frameRegAdd = add;
    QVERIFY(!blockingRead(rig, 1, add, 2, timeout));
}

// The simulated drive answers as simId; `probe` is the first request's bytes.
template <class Rig>
void linkTestFindsDrive(bool threaded, bool broadcast, int simId, int minMs, const QByteArray& probe,
                        const std::function<void(Rig&)>& checkImage)
{
    Rig rig(threaded, simId);
    QVERIFY(rig.open());
    if (!broadcast)
        rig.drive->deviceId = qint16(simId);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(linkTest(rig, broadcast ? "test_comm_broadcast" : "test_comm", 400));
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed >= minMs && elapsed < 1000, qPrintable(QString::number(elapsed)));
    QCOMPARE(int(rig.drive->deviceId), simId);
    QCOMPARE(rig.drive->missedReplies.load(), 0);
    QVERIFY(!rig.drive->busy);
    QVERIFY(!rig.drive->searching);
    QCOMPARE(rig.sim->requests().at(0).raw.toHex(), probe);
    checkImage(rig);
}

template <class Rig>
void unansweredLinkTest(bool threaded, int timeout, int probes, int initialMissed, int stepMs)
{
    Rig rig(threaded);
    rig.sim->setMuted(true);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 0;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!linkTest(rig, "test_comm", timeout));
    QVERIFY(clock.elapsed() >= timeout);
    QCOMPARE(rig.drive->missedReplies.load(), initialMissed); // probes are not counted
    QVERIFY(!rig.drive->isAllowedToOperate());
    QVERIFY(rig.waitForRequests(probes));
    rig.settle(stepMs);
    QCOMPARE(rig.sim->requestCount(), probes);
}

template <class Rig>
void linkTestWithPortClosed(const char* slot)
{
    Rig rig(false);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!linkTest(rig, slot, 200));
    QVERIFY(clock.elapsed() >= 200);
    QVERIFY(!rig.drive->busy);
}

inline void addRegisterReadGateRows()
{
    QTest::addColumn<bool>("threaded");
    QTest::addColumn<int>("missed");
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<bool>("muted");
    QTest::addColumn<int>("result");
    QTest::newRow("51 missed") << true << 51 << true << false << REG_RESULT_NO_LINK;
    QTest::newRow("50 missed, answered") << true << 50 << true << false << REG_RESULT_OK;
    QTest::newRow("50 missed, same thread") << false << 50 << true << false << REG_RESULT_OK;
    QTest::newRow("port closed") << true << 0 << false << false << REG_RESULT_NO_LINK;
    QTest::newRow("no answer") << true << 0 << true << true << REG_RESULT_NO_REPLY;
}

// ReadRegister(add) against the rows above; `frame` is the read request's bytes.
template <class Rig>
void registerReadGate(short add, int stepMs, const QByteArray& frame, const std::function<void(Rig&)>& checkImage)
{
    QFETCH(bool, threaded);
    QFETCH(int, missed);
    QFETCH(bool, portOpen);
    QFETCH(bool, muted);
    QFETCH(int, result);
    Rig rig(threaded);
    rig.sim->setMuted(muted);
    if (portOpen)
        QVERIFY(rig.open());
    rig.drive->missedReplies = missed;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(readRegister(rig, add), result);
    if (result == REG_RESULT_NO_LINK) {
        // Refused at once: well inside the 200 ms an attempted read would wait.
        QVERIFY2(clock.elapsed() < 150, qPrintable(QString::number(clock.elapsed())));
        rig.settle(stepMs);
        QCOMPARE(rig.sim->requestCount(), 0);
    }
    if (result == REG_RESULT_OK) {
        QCOMPARE(rig.sim->requests().at(0).raw.toHex(), frame);
        checkImage(rig);
    }
}

template <class Rig>
void readAllRefusedWhenSilent(int stepMs)
{
    Rig rig(true);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 10;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!readAll(rig));
    QVERIFY(clock.elapsed() >= 100 && clock.elapsed() < 1000);
    rig.settle(stepMs);
    QCOMPARE(rig.sim->requestCount(), 0);
    QVERIFY(!rig.drive->busy);
}

// The change to ID 9, by SetID or by a write of idBytes to the ID register: the write
// goes to the old ID, the read back to the new one (repeated a step, stepMs, later when
// its reply was late).
template <class Rig>
void setIdOnTheWire(bool threaded, bool viaWriteRegister, short idRegister, const QByteArray& idBytes,
                    int stepMs, const QByteArray& write, const QByteArray& readBack)
{
    Rig rig(threaded);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 0;
    if (viaWriteRegister)
        QCOMPARE(writeRegister(rig, idRegister, idBytes), REG_RESULT_OK);
    else
        QVERIFY(setId(rig, 9));
    QCOMPARE(int(rig.drive->deviceId), 9);
    QCOMPARE(int(rig.drive->pendingId), 9);
    QVERIFY(!rig.drive->busy);
    QCOMPARE(rig.sim->driveIds(), QList<int>{9});
    const QList<SimulatedRequest> reqs = withoutRepeats(rig.sim->requests(), stepMs);
    QCOMPARE(reqs.size(), 2);
    QCOMPARE(reqs.at(0).raw.toHex(), write);
    QCOMPARE(reqs.at(1).raw.toHex(), readBack);
    // The pause between the two on the line, judged on the drive's clock from the time
    // the line was last empty before the write (a late-running drive thread does not
    // shorten it).
    const qint64 gap = reqs.at(1).timeMs - reqs.at(0).earliestMs;
    QVERIFY2(gap >= 45, qPrintable(QString::number(gap)));
}

// An unanswered change: the write and `reads` read-back requests.
template <class Rig>
void setIdUnanswered(int reads)
{
    Rig rig(true);
    rig.sim->setMuted(true);
    QVERIFY(rig.open());
    QVERIFY(!setId(rig, 5));
    QCOMPARE(int(rig.drive->deviceId), 1);
    QCOMPARE(int(rig.drive->pendingId), 5);
    QVERIFY(!rig.drive->busy);
    QCOMPARE(rig.sim->requestCount(), 1 + reads);
}

inline void addInvalidIdRows()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("viaWriteRegister");
    QTest::newRow("0") << 0 << false;
    QTest::newRow("255 broadcast") << 255 << false;
    QTest::newRow("300") << 300 << false;
    QTest::newRow("-1") << -1 << false;
    QTest::newRow("write 0") << 0 << true;
    QTest::newRow("write 255") << 255 << true;
}

// Against the rows above; a write carries the ID in idWidth bytes, low byte first.
template <class Rig>
void invalidIdsRefused(short idRegister, int idWidth, int stepMs)
{
    QFETCH(int, id);
    QFETCH(bool, viaWriteRegister);
    Rig rig(true);
    QVERIFY(rig.open());
    rig.drive->missedReplies = 0;
    if (viaWriteRegister) {
        QByteArray bytes(idWidth, 0);
        bytes[0] = char(id);
        QCOMPARE(writeRegister(rig, idRegister, bytes), REG_RESULT_NO_REPLY);
    } else {
        QVERIFY(!setId(rig, id));
    }
    rig.settle(stepMs);
    QCOMPARE(rig.sim->requestCount(), 0);
    QCOMPARE(int(rig.drive->deviceId), 1);
    QCOMPARE(int(rig.drive->registerImage[idRegister]), 0);
}

inline void addParameterRequestColumns()
{
    QTest::addColumn<QList<int>>("addresses");   // empty: 150 rows of fillAddress
    QTest::addColumn<int>("rows");               // rows handed to the table
    QTest::addColumn<bool>("sn");                // the serial-number text goes first
}

// readParaRequest on `drive`, whose image (256 registers of registerBytes bytes) holds
// the serial number RVS1606-2021.7.9-42: one paraTableUpdated with the drive's own
// pointer array, rows capped at 100, every row reading as rowReadsImageOrZeros says and
// each row inside the image also checked by `checkRow`; the serial-number text before
// the rows when a row asks for it.
template <class Drive>
void parameterRequest(Drive& drive, int fillAddress, const quint8* image, int registerBytes,
                      const std::function<void(Drive&, int address, const quint8* row)>& checkRow = nullptr)
{
    QFETCH(QList<int>, addresses);
    QFETCH(int, rows);
    QFETCH(bool, sn);
    if (addresses.isEmpty())
        for (int i = 0; i < 150; ++i)
            addresses << fillAddress;
    QVector<qint16> table;
    for (int a : addresses)
        table << qint16(a);

    QList<QString> emitted;
    QString text;
    QObject::connect(&drive, &Drive::update_StringSN, [&](QString s) {
        emitted << "sn";
        text = s;
    });
    short emittedRows = -1;
    quint8** pointers = nullptr;
    QObject::connect(&drive, &Drive::paraTableUpdated, [&](short n, quint8** p) {
        emitted << "rows";
        emittedRows = n;
        pointers = p;
    });
    drive.readParaRequest(short(table.size()), table.data());
    QCOMPARE(emitted.count("rows"), 1);
    QCOMPARE(emittedRows, short(rows));
    QVERIFY(pointers == drive.paraPointers);
    for (int i = 0; i < rows; ++i) {
        const int a = addresses.at(i);
        const bool inImage = a >= 0 && a < 256;
        rowReadsImageOrZeros(pointers[i], image, 256 * registerBytes, a * registerBytes, inImage);
        if (inImage && checkRow)
            checkRow(drive, a, pointers[i]);
    }
    QCOMPARE(emitted.count("sn"), sn ? 1 : 0);
    if (sn) {
        QCOMPARE(text, QStringLiteral("RVS1606-2021.7.9-42"));
        QCOMPARE(emitted, (QList<QString>{"sn", "rows"}));
    }
}

// A blocking read that arrives while an outer one waits runs nested inside it; the
// outer one still holds busy when the inner one ends.
template <class Rig>
void busySurvivesNesting(int outerAdd, int outerTimeout, int innerAdd, int innerTimeout, int atMs)
{
    Rig rig(false);
    rig.sim->setMuted(true);
    QVERIFY(rig.open());
    bool busyAfterInner = false;
    bool innerRan = false;
    QTimer::singleShot(atMs, rig.drive, [&] {
        bool ok = true;
        rig.drive->operateRegister_block(1, innerAdd, 2, innerTimeout, &ok);
        innerRan = !ok;
        busyAfterInner = rig.drive->busy;
    });
    QVERIFY(!blockingRead(rig, 1, outerAdd, 2, outerTimeout));
    QVERIFY(innerRan);
    QVERIFY(busyAfterInner);
    QVERIFY(!rig.drive->busy);
}

// Sleep lasts its time, runs the thread's events meanwhile and does not spin.
template <class Drive>
void sleepLastsAndDoesNotSpin()
{
    CSerial_KestroRobots_protocol_RV codec(nullptr);
    Drive drive(nullptr, &codec);
    bool ran = false;
    QTimer::singleShot(100, [&ran] { ran = true; });
    QElapsedTimer clock;
    clock.start();
    const qint64 cpu0 = CpuTime::threadMs();
    drive.Sleep(1000);
    const qint64 cpu = CpuTime::threadMs() - cpu0;
    const qint64 elapsed = clock.elapsed();
    QVERIFY(ran);
    QVERIFY2(elapsed >= 1000 && elapsed < 2500, qPrintable(QString::number(elapsed)));
    QVERIFY2(cpu < 50, qPrintable(QString::number(cpu)));
}

} // namespace DriveLinkChecks
