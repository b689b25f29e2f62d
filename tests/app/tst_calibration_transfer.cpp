// Calibration export and import on the wire: the transfer against a drive object in its
// own thread, the simulated drive on the far end of a pty pair.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <memory>

#include "CKestro_RV.h"
#include "CSerial_KestroRobots_protocol_RV.h"
#include "CalibrationFile.h"
#include "CalibrationTransfer.h"
#include "MessageBoxAnswerer.h"
#include "PtyPair.h"
#include "SimulatedDrive.h"

namespace {

// framesOf() prints the command and a one-byte payload in hex, so these values can be read in the
// expected texts: "04 0 28" is kCmdControl with kOpUnlock, and "04 0 20" is kCmdControl with
// kOpSave.
constexpr int kCmdRead = 0x01;
constexpr int kCmdWrite = 0x02;
constexpr int kCmdControl = 0x04;
constexpr int kOpStatus = 0x22;
constexpr int kOpUnlock = 0x28;
constexpr int kOpSave = 0x20;

// One complete setup per test. The codec and the drive object live in the worker thread, while the
// transfer, its window, the answerer and the spies stay in the test's thread. A click therefore
// crosses threads for each block it moves, and results come back through the pointers passed in
// the signals. Members are destroyed in reverse order, so the spies go before the window, and the
// simulated drive before the pty it was built on.
struct Rig
{
    Rig()
    {
        sim = std::make_unique<SimulatedDrive>(pty, 1);
        codec = new CSerial_KestroRobots_protocol_RV(nullptr);
        drive = new CKestro_RV(nullptr, codec);
        worker.start();
        // Each object is moved by its own call, because moveToThread takes along only an object's
        // children and the drive merely holds a pointer to the codec.
        codec->moveToThread(&worker);
        drive->moveToThread(&worker);
        transfer = new CalibrationTransfer(&window);
        // The three block signals use a blocking connection: the emitter sleeps until the slot has
        // returned, so the buffers and result flags it passes by pointer stay valid and are filled
        // in when the emit ends. This works only across threads; with both ends in one thread it
        // would deadlock.
        QObject::connect(transfer, SIGNAL(readBlock(int,int,int,int,bool*)), drive,
                         SLOT(operateRegister_block(int,int,int,int,bool*)), Qt::BlockingQueuedConnection);
        QObject::connect(transfer, SIGNAL(copyBlock(short,quint8*,short)), drive,
                         SLOT(GetRegisterValue(short,quint8*,short)), Qt::BlockingQueuedConnection);
        QObject::connect(transfer, SIGNAL(writeBlock(short,quint8*,short,int*)), drive,
                         SLOT(writeRegister(short,quint8*,short,int*)), Qt::BlockingQueuedConnection);
        // With the default connection type this signal is queued, so the emitter does not wait. Qt
        // delivers events to one receiver in posting order, so a command emitted before a block
        // write still reaches the drive object first, as the unlock at the head of kImportFrames
        // requires.
        QObject::connect(transfer, SIGNAL(driveCommand(int,int)), drive, SLOT(ControlDrv_V0_Slot(int,int)));
        // The spies are attached before any click, so their counts cover the whole life of the
        // transfer, and a second click in a test adds to the first one's count.
        periods = std::make_unique<QSignalSpy>(transfer, &CalibrationTransfer::setPacerPeriod);
        stops = std::make_unique<QSignalSpy>(transfer, &CalibrationTransfer::stopPacer);
    }

    // The drive and the codec are deleted inside the worker thread, where they live, and the drive
    // goes first because it was built on the codec. The call blocks, so both are gone before the
    // event loop is told to quit.
    ~Rig()
    {
        CKestro_RV* d = drive;
        CSerial_KestroRobots_protocol_RV* c = codec;
        QMetaObject::invokeMethod(codec, [d, c] { delete d; delete c; }, Qt::BlockingQueuedConnection);
        worker.quit();
        // A QThread must not be destroyed while it still runs, so the destructor waits here before
        // the members go.
        worker.wait();
    }

    // Opens the slave side of the pty as "path,baud" and then lets test_comm talk to the simulated
    // drive. It returns false without trying test_comm when the port did not open. Both calls
    // block, so connected and ok are final when they are read.
    bool open()
    {
        const QString para = pty.slavePath() + QStringLiteral(",115200");
        QMetaObject::invokeMethod(codec, "Connect", Qt::BlockingQueuedConnection, Q_ARG(QString, para));
        if (!codec->connected)
            return false;
        bool ok = false;
        QMetaObject::invokeMethod(drive, "test_comm", Qt::BlockingQueuedConnection, Q_ARG(int, 400),
                                  Q_ARG(bool*, &ok));
        // The requests of the connection test are dropped here, so that a test's request list
        // starts with its own click.
        sim->clearLog();
        return ok;
    }

    void clickExport() { transfer->exportToFile(); }
    void clickImport() { transfer->importFromFile(); }
    // Gives the first argument of every setPacerPeriod signal so far, oldest first. An empty list
    // means that the pacer's period was never set.
    QList<int> pacerPeriods() const
    {
        QList<int> out;
        for (const QList<QVariant>& args : *periods)
            out << args.at(0).toInt();
        return out;
    }
    int pacerStops() const { return stops->size(); }
    QWidget* dialogParent() { return &window; }

    PtyPair pty;
    std::unique_ptr<SimulatedDrive> sim;
    MessageBoxAnswerer answerer;
    QWidget window;
    QThread worker;
    CSerial_KestroRobots_protocol_RV* codec = nullptr;
    CKestro_RV* drive = nullptr;
    CalibrationTransfer* transfer = nullptr;
    std::unique_ptr<QSignalSpy> periods;
    std::unique_ptr<QSignalSpy> stops;
};

// Stores a 16-bit value low byte first, one byte per register, in two's complement. For example
// -12 is 0xFFF4, so at register 67 it puts F4 into 67 and FF into 68. Higher bits are cut off, and
// both bytes must lie within regs.
void putWord(QByteArray& regs, int reg, int value)
{
    regs[reg] = char(value & 0xFF);
    regs[reg + 1] = char((value >> 8) & 0xFF);
}

// A calibration table with negative and extreme values: record 0 (-12, 2010), record k
// (1000 - 77k, 300k - 32768).
void loadKnownTable(SimulatedDrive& sim)
{
    // Starting from the drive's current registers keeps 71 to 101, the gap between record 0 and
    // record 1, as they were when the range is written back below.
    QByteArray regs = sim.registers().mid(0, 256);
    putWord(regs, 67, -12);
    putWord(regs, 69, 2010);
    for (int k = 1; k < 32; ++k) {
        // Each record takes four registers, two per value: record 1 (923, -32468) starts at 102
        // and record 31 (-1387, -23468) at 222, ending at 225.
        putWord(regs, 98 + 4 * k, 1000 - 77 * k);
        putWord(regs, 100 + 4 * k, 300 * k - 32768);
    }
    // The 159 bytes from 67 on end at register 225, the last byte of record 31.
    sim.setRegisters(67, regs.mid(67, 159));
}

// Builds the file text that belongs to loadKnownTable(), so the formulas in the two functions must
// stay the same. Records end in ";" and a carriage return without a line feed, which leaves all 32
// of them on one line, as the import demands.
QByteArray knownTableText()
{
    QByteArray text = "-12,2010;\r";
    for (int k = 1; k < 32; ++k)
        text += QByteArray::number(1000 - 77 * k) + ',' + QByteArray::number(300 * k - 32768) + ";\r";
    return text;
}

// Picks the 128 bytes of the 32 records: 4 from register 67 and 124 from register 102. The
// registers between the two ranges are left out, so a difference there does not count in a
// comparison.
QByteArray calibrationBytes(const QByteArray& regs)
{
    return regs.mid(67, 4) + regs.mid(102, 124);
}

bool isStatusRequest(const SimulatedRequest& r)
{
    return r.cmd == kCmdControl && r.data.size() == 1 && quint8(r.data.at(0)) == kOpStatus;
}

// The requests, status requests left out, as "cmd reg data" texts.
QStringList framesOf(const QList<SimulatedRequest>& requests)
{
    QStringList out;
    for (const SimulatedRequest& r : requests) {
        if (isStatusRequest(r))
            continue;
        // A longer write is shown by its size only, as in "02 67 4 bytes"; its content is checked
        // through the drive's registers instead. A single byte stays visible, so "02 12 02" also
        // proves the value written to register 12.
        QString data = QString::fromLatin1(r.data.toHex());
        if (r.cmd == kCmdWrite && r.data.size() > 1)
            data = QStringLiteral("%1 bytes").arg(r.data.size());
        out << QStringLiteral("%1 %2 %3").arg(r.cmd, 2, 16, QLatin1Char('0')).arg(r.reg).arg(data);
    }
    return out;
}

// Hidden files are listed too, so a leftover dot file would also make an "is empty" or "exactly
// one file" check fail.
QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A file that cannot be opened gives a marker text instead of an empty array, so it cannot pass
// for an empty file in a comparison.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A failed check in here marks the test as failed but leaves just this helper; the calling test
// runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// The complete import in wire order: unlock, the four table blocks, the byte for register 12, and
// the save command last. Since the save comes after every write, a failed write can stop the
// sequence before anything is stored. The dropped-write test compares with the first part of this
// list.
const QStringList kImportFrames = {
    QStringLiteral("04 0 28"), QStringLiteral("02 67 4 bytes"), QStringLiteral("02 102 40 bytes"),
    QStringLiteral("02 142 40 bytes"), QStringLiteral("02 182 44 bytes"), QStringLiteral("02 12 02"),
    QStringLiteral("04 0 20"),
};

} // namespace

class TestCalibrationTransfer : public QObject
{
    Q_OBJECT
private slots:
    void exportWritesDriveTable();
    void exportFramesAreTheBlockReads();
    void silentDriveGivesWarningAndNoFile_data();
    void silentDriveGivesWarningAndNoFile();
    void cancelledFolderGivesNoFile();
    void takenNameGetsNumber();
    void unwritableFolderGivesBox();
    void importIntoSecondDrive();
    void droppedWriteGivesWarningAndNoSave_data();
    void droppedWriteGivesWarningAndNoSave();
    void refusedFileSendsNothing_data();
    void refusedFileSendsNothing();
    void cancelledOrMissingImportFile();
    void secondClickWhileRunningIsIgnored();
};

void TestCalibrationTransfer::exportWritesDriveTable()
{
    Rig rig;
    QVERIFY(rig.open());
    loadKnownTable(*rig.sim);
    QTemporaryDir dir;
    // The answer has to be queued before the click, because the dialog opens and closes inside
    // clickExport().
    rig.answerer.queueFileName(dir.path());

    const QDateTime before = QDateTime::currentDateTime();
    rig.clickExport();
    const QDateTime after = QDateTime::currentDateTime();

    const QStringList files = filesIn(dir.path());
    QCOMPARE(files.size(), 1);
    bool named = false;
    // The name depends on the second in which the export built it, so each second between the two
    // clock readings is tried. Cutting the start to a whole second matters: from 05.700 to 06.100
    // the loop tries 05 and 06, whereas steps from 05.700 would jump to 06.700 and miss 06.
    for (QDateTime t = before.addMSecs(-before.time().msec()); t <= after; t = t.addSecs(1))
        named = named || files.first() == CalibrationFile::fileName(t);
    QVERIFY2(named, qPrintable(files.first()));
    QCOMPARE(readFile(QDir(dir.path()).filePath(files.first())), knownTableText());

    // The folder dialog: caption, start folder, directories only, over the window.
    QCOMPARE(rig.answerer.count(), 1);
    const MessageBoxAnswerer::Record dialog = rig.answerer.records().first();
    QCOMPARE(dialog.kind, MessageBoxAnswerer::Kind::FileDialog);
    QCOMPARE(dialog.title, QStringLiteral("请选择数据存储路径..."));
    QCOMPARE(dialog.directory, QDir(QStringLiteral("./")).absolutePath());
    QCOMPARE(dialog.parent, rig.dialogParent());
    QCOMPARE(rig.pacerStops(), 1);
    QCOMPARE(rig.pacerPeriods(), QList<int>{10});
}

void TestCalibrationTransfer::exportFramesAreTheBlockReads()
{
    Rig rig;
    QVERIFY(rig.open());
    QTemporaryDir dir;
    rig.answerer.queueFileName(dir.path());
    rig.clickExport();
    // The last byte is the length in hex: 4 registers from 67, then 40, 40 and 44 from 102, 142
    // and 182. The last three join without a gap (102 + 40 = 142, 142 + 40 = 182) and end at 225.
    QCOMPARE(framesOf(rig.sim->requests()),
             (QStringList{QStringLiteral("01 67 04"), QStringLiteral("01 102 28"), QStringLiteral("01 142 28"),
                          QStringLiteral("01 182 2c")}));
}

void TestCalibrationTransfer::silentDriveGivesWarningAndNoFile_data()
{
    QTest::addColumn<int>("silentFrom");   // block reads answered before the drive falls silent
    QTest::addColumn<bool>("portOpen");
    QTest::newRow("silent drive") << 0 << true;
    QTest::newRow("silent after two blocks") << 2 << true;
    QTest::newRow("never connected") << 0 << false;
}

void TestCalibrationTransfer::silentDriveGivesWarningAndNoFile()
{
    QFETCH(int, silentFrom);
    QFETCH(bool, portOpen);
    Rig rig;
    if (portOpen)
        QVERIFY(rig.open());
    // The drive is muted after open(), whose connection test has to succeed first.
    rig.sim->muteAfter(silentFrom);
    QTemporaryDir dir;
    // This answer stays unused. It is queued so that a folder dialog, if one did appear, would be
    // given a valid folder and the missing file would still have to be explained by the failed
    // read.
    rig.answerer.queueFileName(dir.path());
    rig.clickExport();

    QVERIFY(filesIn(dir.path()).isEmpty());
    QCOMPARE(rig.answerer.count(), 1);   // the box; no folder dialog
    const MessageBoxAnswerer::Record box = rig.answerer.last();
    QCOMPARE(box.kind, MessageBoxAnswerer::Kind::MessageBox);
    QCOMPARE(box.title, QStringLiteral("error"));
    QCOMPARE(box.text, QStringLiteral("The calibration data could not be read from the drive: it did not answer. "
                                      "No file was written."));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.parent, rig.dialogParent());
    QCOMPARE(rig.pacerPeriods(), QList<int>{10});
}

void TestCalibrationTransfer::cancelledFolderGivesNoFile()
{
    Rig rig;
    QVERIFY(rig.open());
    // An empty name stands for a cancelled dialog. The working directory is compared before and
    // after, because a file name joined to an empty folder would end up there.
    rig.answerer.queueFileName(QString());
    const QStringList before = filesIn(QStringLiteral("."));
    rig.clickExport();
    QCOMPARE(rig.answerer.count(), 1);
    QCOMPARE(rig.answerer.last().kind, MessageBoxAnswerer::Kind::FileDialog);
    QCOMPARE(filesIn(QStringLiteral(".")), before);
    QCOMPARE(rig.pacerPeriods(), QList<int>{10});
}

void TestCalibrationTransfer::takenNameGetsNumber()
{
    Rig rig;
    QVERIFY(rig.open());
    loadKnownTable(*rig.sim);
    QTemporaryDir dir;
    // Every name the export could build in the next half minute is taken already.
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = -1; s < 30; ++s)
        writeFile(QDir(dir.path()).filePath(CalibrationFile::fileName(now.addSecs(s))), "earlier");
    rig.answerer.queueFileName(dir.path());
    rig.clickExport();

    QStringList numbered;
    for (const QString& name : filesIn(dir.path())) {
        if (name.endsWith(QStringLiteral("-1.txt")))
            numbered << name;
        else
            QCOMPARE(readFile(QDir(dir.path()).filePath(name)), QByteArray("earlier"));
    }
    // Exactly one new file may appear, with "-1" before its extension, and the loop above has
    // checked that the taken files kept their content.
    QCOMPARE(numbered.size(), 1);
    QCOMPARE(readFile(QDir(dir.path()).filePath(numbered.first())), knownTableText());
}

void TestCalibrationTransfer::unwritableFolderGivesBox()
{
    Rig rig;
    QVERIFY(rig.open());
    QTemporaryDir dir;
    // The folder "gone" is never created, so the read from the drive succeeds and the failure
    // comes only when the file is opened. That is why two records are expected: the folder dialog,
    // then the box.
    rig.answerer.queueFileName(QDir(dir.path()).filePath(QStringLiteral("gone")));
    rig.clickExport();
    QCOMPARE(rig.answerer.count(), 2);
    const MessageBoxAnswerer::Record box = rig.answerer.last();
    QCOMPARE(box.title, QStringLiteral("error"));
    QCOMPARE(box.text, QStringLiteral("open file failure!"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.parent, rig.dialogParent());
    QVERIFY(filesIn(dir.path()).isEmpty());
    QCOMPARE(rig.pacerPeriods(), QList<int>{10});
}

void TestCalibrationTransfer::importIntoSecondDrive()
{
    QTemporaryDir dir;
    QString exported;
    QByteArray table;
    {
        Rig first;
        QVERIFY(first.open());
        loadKnownTable(*first.sim);
        table = calibrationBytes(first.sim->registers());
        first.answerer.queueFileName(dir.path());
        first.clickExport();
        QCOMPARE(filesIn(dir.path()).size(), 1);
        exported = QDir(dir.path()).filePath(filesIn(dir.path()).first());
    }

    Rig second;
    QVERIFY(second.open());
    // The second drive must start with a different table, otherwise the equality after the import
    // would prove nothing.
    QVERIFY(calibrationBytes(second.sim->registers()) != table);
    second.answerer.queueFileName(exported);
    second.clickImport();

    QCOMPARE(calibrationBytes(second.sim->registers()), table);
    // The live registers show that the writes arrived; the stored ones show that the save command
    // took effect as well.
    QCOMPARE(calibrationBytes(second.sim->storedRegisters()), table);
    QCOMPARE(int(quint8(second.sim->registers().at(12))), 2);
    QCOMPARE(framesOf(second.sim->requests()), kImportFrames);

    const MessageBoxAnswerer::Record dialog = second.answerer.records().first();
    QCOMPARE(dialog.kind, MessageBoxAnswerer::Kind::FileDialog);
    QVERIFY(!dialog.saveDialog);   // an empty caption: the dialog shows Qt's own title
    QCOMPARE(dialog.nameFilters, QStringList{QStringLiteral("excel(*.txt)")});
    QCOMPARE(dialog.parent, second.dialogParent());
    QCOMPARE(second.pacerStops(), 1);
    QCOMPARE(second.pacerPeriods(), QList<int>{10});
}

void TestCalibrationTransfer::droppedWriteGivesWarningAndNoSave_data()
{
    QTest::addColumn<int>("droppedRegister");
    QTest::addColumn<int>("framesSent");     // of kImportFrames, the dropped write repeated
    QTest::addColumn<QString>("text");
    // The count includes the dropped write itself: register 142 is the fourth entry of
    // kImportFrames and register 12 the sixth. Neither row reaches the seventh, the save.
    QTest::newRow("third block") << 142 << 4
        << QStringLiteral("The calibration data could not be written to the drive: the write of registers 142 to "
                          "181 failed (the drive did not acknowledge it). Nothing was saved in the drive.");
    QTest::newRow("baud code") << 12 << 6
        << QStringLiteral("The calibration data could not be written to the drive: the write of register 12 "
                          "failed (the drive did not acknowledge it). Nothing was saved in the drive.");
}

void TestCalibrationTransfer::droppedWriteGivesWarningAndNoSave()
{
    QFETCH(int, droppedRegister);
    QFETCH(int, framesSent);
    QFETCH(QString, text);
    Rig rig;
    QVERIFY(rig.open());
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("table.txt"));
    writeFile(path, knownTableText());
    // A false result makes the simulated drive leave the request unanswered. The request still
    // shows up in the log, as the expected frames include it.
    rig.sim->setRequestFilter([droppedRegister](const SimulatedRequest& r) {
        return !(r.cmd == kCmdWrite && r.reg == droppedRegister);
    });
    rig.answerer.queueFileName(path);
    rig.clickImport();

    QStringList frames = framesOf(rig.sim->requests());
    // No two entries of kImportFrames are equal, so removing duplicates takes out repeats only and
    // keeps the order of first sending.
    frames.removeDuplicates();   // the unanswered write is repeated
    QCOMPARE(frames, kImportFrames.mid(0, framesSent));
    QCOMPARE(rig.answerer.messageBoxCount(), 1);
    QCOMPARE(rig.answerer.last().title, QStringLiteral("error"));
    QCOMPARE(rig.answerer.last().text, text);
    QCOMPARE(rig.answerer.last().parent, rig.dialogParent());
    QCOMPARE(rig.pacerPeriods(), QList<int>{10});
}

void TestCalibrationTransfer::refusedFileSendsNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("pacerRestarted");
    QTest::addColumn<QString>("text");
    QByteArray badRecord = knownTableText();
    // Record 31 counts from 0, hence "Record 32" in the message. Its first value is 1000 - 77 * 31
    // = -1387, and the comma in the pattern ties the match to a first value.
    badRecord.replace("-1387,", "-13x7,");   // record 31's first value
    QTest::newRow("bad record: pacer left alone") << badRecord << false
        << QStringLiteral("Record 32 of the calibration data file is wrong: value 1 (\"-13x7\") is not a whole "
                          "number from -32768 to 65535. Nothing was changed.");
    QTest::newRow("one record per line: pacer restarted") << QByteArray("1,2;\r\n3,4;\r\n") << true
        << QStringLiteral("Not a calibration data file: its first line must hold 32 records, each ended by \";\", "
                          "and it holds 1. Nothing was changed.");
    QTest::newRow("empty file: pacer restarted") << QByteArray() << true
        << QStringLiteral("Not a calibration data file: its first line must hold 32 records, each ended by \";\", "
                          "and it holds 0. Nothing was changed.");
}

void TestCalibrationTransfer::refusedFileSendsNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, pacerRestarted);
    QFETCH(QString, text);
    Rig rig;
    QVERIFY(rig.open());
    const QByteArray before = rig.sim->registers();
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("bad.txt"));
    writeFile(path, content);
    rig.answerer.queueFileName(path);
    rig.clickImport();

    QCOMPARE(framesOf(rig.sim->requests()), QStringList());
    QCOMPARE(rig.sim->registers(), before);
    QCOMPARE(rig.answerer.messageBoxCount(), 1);
    QCOMPARE(rig.answerer.last().title, QStringLiteral("error"));
    QCOMPARE(rig.answerer.last().text, text);
    QCOMPARE(rig.answerer.last().icon, QMessageBox::Warning);
    QCOMPARE(rig.answerer.last().parent, rig.dialogParent());
    // The pacer is never stopped for a refused file, which shows that the content is judged before
    // the transfer begins.
    QCOMPARE(rig.pacerStops(), 0);
    QCOMPARE(rig.pacerPeriods(), pacerRestarted ? QList<int>{10} : QList<int>{});
}

void TestCalibrationTransfer::cancelledOrMissingImportFile()
{
    Rig rig;
    QVERIFY(rig.open());
    rig.answerer.queueFileName(QString());
    rig.clickImport();
    QCOMPARE(rig.answerer.count(), 1);
    // A cancelled dialog leaves the pacer alone, while the missing file below sets its period
    // once. The counters run on across both clicks, so the later totals of 2 and one entry include
    // this first part.
    QCOMPARE(rig.pacerPeriods(), QList<int>{});

    QTemporaryDir dir;
    rig.answerer.queueFileName(QDir(dir.path()).filePath(QStringLiteral("missing.txt")));
    rig.clickImport();
    QCOMPARE(rig.answerer.count(), 2);   // no box
    QCOMPARE(rig.pacerPeriods(), QList<int>{10});
    QCOMPARE(framesOf(rig.sim->requests()), QStringList());
    QCOMPARE(rig.pacerStops(), 0);
}

void TestCalibrationTransfer::secondClickWhileRunningIsIgnored()
{
    Rig rig;
    QVERIFY(rig.open());
    QTemporaryDir dir;
    rig.answerer.queueFileName(dir.path());
    // Clicks on both buttons while the export waits for the drive.
    QTimer::singleShot(20, [&rig] { rig.clickExport(); rig.clickImport(); });
    // This call returns only when the export is over, so the timer above was started first and
    // fires while the call is still processing events. A second export would show as eight frames
    // instead of four, and a second dialog would raise the answerer's count.
    rig.clickExport();
    QCOMPARE(filesIn(dir.path()).size(), 1);
    QCOMPARE(rig.answerer.count(), 1);
    QCOMPARE(framesOf(rig.sim->requests()).size(), 4);
    QCOMPARE(rig.pacerStops(), 1);
    QCOMPARE(rig.pacerPeriods(), QList<int>{10});
    QVERIFY(!rig.transfer->isRunning());
}

QTEST_MAIN(TestCalibrationTransfer)
#include "tst_calibration_transfer.moc"
