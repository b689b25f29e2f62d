// Calibration export and import in the program: the two buttons of the main window, the
// real device and pacer threads, the simulated drive on the far end of the line, the
// dialogs and boxes answered by the answerer.

#include <QDateTime>
#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include "CKestro_RV.h"
#include "CalibrationFile.h"
#include "CalibrationTables.h"
#include "ProgramFixture.h"
#include "TestFiles.h"
#include "mainwindow.h"
#include "mytimer.h"

// The unreadable kinds are a column of the import test below, and this is a program of its own
// that needs its own declaration.
Q_DECLARE_METATYPE(TestFiles::Unreadable)

namespace {

using Record = ModalDialogAnswerer::Record;
using Kind = ModalDialogAnswerer::Kind;

// The program with a connected drive, its pacer at a search's period, and spies on the
// main window's pacer signals.
class CalibrationProgram
{
public:
    // The spies attach to f.window, so `f` has to be declared ahead of them: members are built in
    // the order of declaration, and the spies are gone again before the window.
    CalibrationProgram()
        : periods(f.window, &MainWindow::setPeriod_Signal), stops(f.window, &MainWindow::stop_timer_Signal)
    {
    }

    // Opens the line, waits for the drive's answers and sets the pacer to 50 ms, as a
    // search dialog would.
    bool connectDrive()
    {
        if (!f.openLine() || !f.waitUntilOperable())
            return false;
        // The period travels to the pacer's own thread, so it is not in force when emit returns.
        // The wait below makes sure that it has arrived before a test clicks anything.
        emit f.window->setPeriod_Signal(kSearchPeriodMs);
        if (!ProgramFixture::waitUntil([this] { return pacerPeriod() == kSearchPeriodMs; }))
            return false;
        // Forgets the signals and requests of connecting, so the counts in the tests start at the
        // click.
        periods.clear();
        stops.clear();
        f.sim->clearLog();
        return true;
    }

    // click() returns after the button's handler has finished, including the dialogs and waits
    // inside it. The tests can therefore check files and requests right after the call.
    void clickExport() { f.widget<QPushButton>(QStringLiteral("pushButton_readClibData"))->click(); }
    void clickImport() { f.widget<QPushButton>(QStringLiteral("pushButton_loadClibData"))->click(); }

    // Imports a file of this content, picked in the open dialog.
    void importFile(const QByteArray& content)
    {
        const QString path = QDir(files.path()).filePath(QStringLiteral("import.txt"));
        // A failed QVERIFY leaves just this helper and not the calling test. The import is then
        // not started, and the caller's own checks run on.
        QVERIFY(TestFiles::write(path, content));
        // Has to be queued before the click, because the dialog opens and is answered inside
        // clickImport().
        f.answerer.queueFileName(path);
        clickImport();
    }

    // The last dialog answered was a warning box with this text over the main window.
    // The export's boxes are titled "error", the import's "错误".
    void verifyWarning(const QString& text, const QString& title = QStringLiteral("error")) const
    {
        // Looks at the last record alone, so a test that cares how many dialogs came up has to
        // check the count itself.
        const ModalDialogAnswerer::Record box = f.answerer.last();
        QCOMPARE(box.kind, ModalDialogAnswerer::Kind::MessageBox);
        QCOMPARE(box.title, title);
        QCOMPARE(box.text, text);
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.parent, static_cast<QWidget*>(f.window));
    }

    // The argument of each period signal in the order sent, so a list such as {10} proves both the
    // value and that it was set once.
    QList<int> periodsSet() const
    {
        QList<int> out;
        for (const QList<QVariant>& args : periods)
            out << args.at(0).toInt();
        return out;
    }

    // The pacer's period and whether it ticks, read in its own thread.
    int pacerPeriod() const
    {
        mytimer* pacer = f.window->pacer;
        int period = 0;
        // The blocking call waits until the pacer's thread has run the lambda. That keeps the
        // reference to the local variable valid and reads the period in the thread that owns it.
        // Calling it from the pacer's own thread would deadlock.
        QMetaObject::invokeMethod(pacer, [pacer, &period] { period = pacer->period; }, Qt::BlockingQueuedConnection);
        return period;
    }

    // Status requests arrive again once the pacer ticks.
    bool pacerSendsAgain()
    {
        // Compares with the count at the start, so requests sent before the call do not pass for
        // new ones.
        const int before = f.statusRequestCount();
        return ProgramFixture::waitUntil([this, before] { return f.statusRequestCount() > before; });
    }

    // Differs from the 10 ms that export and import set when they restart the pacer, so a test can
    // tell a restarted pacer from one left alone.
    static constexpr int kSearchPeriodMs = 50;

    ProgramFixture f;
    // Runs `action` once, inside the first wait after the next stop of the pacer.
    void onNextPacerStop(const std::function<void()>& action)
    {
        // The lambda needs the handle of its own connection, which exists only once connect() has
        // returned. The shared pointer is captured first and filled afterwards.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(f.window, &MainWindow::stop_timer_Signal, f.window, [connection, action] {
            // Makes it a single shot. A second stop, for example from a nested export, would
            // otherwise run the action again.
            QObject::disconnect(*connection);
            // The zero timer fires on the next pass of the event loop, so the action runs while
            // the handler is waiting and not inside its emit.
            QTimer::singleShot(0, action);
        });
    }

    QSignalSpy periods;
    QSignalSpy stops;
    QTemporaryDir files;
};

// A calibration table with negative and extreme values: record 0 (-12, 2010), record k
// (1000 - 77k, 300k - 32768).
void loadKnownTable(SimulatedDriveLine& sim)
{
    // Record 1 is (923, -32468) and record 31 is (-1387, -23468), so all values fit 16 signed
    // bits. The formula is repeated in knownTableText(), and the refusal data look for "-1387,"; a
    // change here has to be made in both places as well.
    CalibrationTables::load(sim, [](int k) {
        return k == 0 ? CalibrationTables::Record{-12, 2010}
                      : CalibrationTables::Record{1000 - 77 * k, 300 * k - 32768};
    });
}

// Builds the expected text without CalibrationFile::build(), so a fault there cannot hide by
// appearing on both sides of a comparison.
QByteArray knownTableText()
{
    QByteArray text = "-12,2010;\r";
    for (int k = 1; k < 32; ++k)
        text += QByteArray::number(1000 - 77 * k) + ',' + QByteArray::number(300 * k - 32768) + ";\r";
    return text;
}

bool isStatusRequest(const SimulatedRequest& r)
{
    // char may be signed, so the byte is converted to quint8 first. Otherwise a code of 0x80 or
    // above would compare as a negative number and not match.
    return r.cmd == CKestro_RV::FRAME_CMD_CONTROL && r.data.size() == 1
        && quint8(r.data.at(0)) == CKestro_RV::OP_STATUS;
}

// The requests as "cmd reg data" texts (longer writes by their length), status requests
// left out.
QStringList framesOf(const QList<SimulatedRequest>& requests)
{
    QStringList out;
    for (const SimulatedRequest& r : requests) {
        // The pacer sends these at times a test cannot predict, so they would make a comparison of
        // whole lists depend on timing.
        if (isStatusRequest(r))
            continue;
        // Single-byte writes keep their value, so the baud code stays visible as "02 12 02", while
        // a block appears as "40 bytes".
        const QString data = r.cmd == CKestro_RV::FRAME_CMD_WRITE && r.data.size() > 1
            ? QStringLiteral("%1 bytes").arg(r.data.size())
            : QString::fromLatin1(r.data.toHex());
        out << QStringLiteral("%1 %2 %3").arg(r.cmd, 2, 16, QLatin1Char('0')).arg(r.reg).arg(data);
    }
    return out;
}

QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The last part is the number of bytes asked for, in hex: 28 is 40 and 2c is 44. The register in
// the middle is decimal.
const QStringList kExportFrames = {
    QStringLiteral("01 67 04"), QStringLiteral("01 102 28"), QStringLiteral("01 142 28"), QStringLiteral("01 182 2c"),
};

// Unlock, the four blocks, register 12 := 2, save.
const QStringList kImportFrames = {
    QStringLiteral("04 0 28"), QStringLiteral("02 67 4 bytes"), QStringLiteral("02 102 40 bytes"),
    QStringLiteral("02 142 40 bytes"), QStringLiteral("02 182 44 bytes"), QStringLiteral("02 12 02"),
    QStringLiteral("04 0 20"),
};

const QString kNotReadText = QStringLiteral(
    "The calibration data could not be read from the drive: it did not answer. No file was written.");

// The import's boxes have this title and not verifyWarning()'s default, so the import tests have
// to pass it.
const QString kImportTitle = QStringLiteral("错误");

} // namespace

class TestProgramCalibration : public QObject
{
    Q_OBJECT
private slots:
    void exportWritesDriveTable();
    void exportSendsOnlyTheBlockReads();
    void unansweredExportGivesWarningAndNoFile_data();
    void unansweredExportGivesWarningAndNoFile();
    void cancelledFolderGivesNoFile();
    void takenNameGetsNumber();
    void unwritableFolderGivesBox();
    void importIntoSecondDrive();
    void droppedWriteGivesWarningAndNoSave_data();
    void droppedWriteGivesWarningAndNoSave();
    void markedFileImports();
    void refusedFileSendsNothing_data();
    void refusedFileSendsNothing();
    void cancelledImportFile();
    void unreadableImportFileGivesWarning_data();
    void unreadableImportFileGivesWarning();
    void secondClickWhileRunningIsIgnored();
    void closingDuringExportEndsIt();
};

void TestProgramCalibration::exportWritesDriveTable()
{
    CalibrationProgram p;
    QVERIFY(p.connectDrive());
    loadKnownTable(*p.f.sim);
    QTemporaryDir dir;
    p.f.answerer.queueFileName(dir.path());

    // The name depends on the clock during the click, so the time is taken on both sides and any
    // second between them is accepted.
    const QDateTime before = QDateTime::currentDateTime();
    p.clickExport();
    const QDateTime after = QDateTime::currentDateTime();

    const QStringList files = filesIn(dir.path());
    QCOMPARE(files.size(), 1);
    QStringList names;
    // Starts at the full second. From 10:00:00.9 to 10:00:01.1, steps from the unrounded time
    // would go from 00.9 to 01.9 and miss the name for second 01.
    for (QDateTime t = before.addMSecs(-before.time().msec()); t <= after; t = t.addSecs(1))
        names << CalibrationFile::fileName(t);
    QVERIFY2(names.contains(files.first()), qPrintable(files.first()));
    QCOMPARE(TestFiles::read(QDir(dir.path()).filePath(files.first())), knownTableText());

    // The folder dialog: caption, start folder, over the main window.
    QCOMPARE(p.f.answerer.count(), 1);
    const Record dialog = p.f.answerer.records().first();
    QCOMPARE(dialog.kind, Kind::FileDialog);
    QCOMPARE(dialog.title, QStringLiteral("请选择数据存储路径..."));
    QCOMPARE(dialog.directory, QDir(QStringLiteral("./")).absolutePath());
    QCOMPARE(dialog.parent, static_cast<QWidget*>(p.f.window));

    QCOMPARE(p.stops.size(), 1);
    // The export restarts the pacer at 10 ms and does not bring back the 50 ms that were set
    // before.
    QCOMPARE(p.periodsSet(), QList<int>{10});
    QCOMPARE(p.pacerPeriod(), 10);
    QVERIFY(p.pacerSendsAgain());
}

void TestProgramCalibration::exportSendsOnlyTheBlockReads()
{
    CalibrationProgram p;
    QVERIFY(p.connectDrive());
    QTemporaryDir dir;
    p.f.answerer.queueFileName(dir.path());
    p.clickExport();

    // Between the first read and the last nothing else crosses the line, not even the
    // pacer's status requests.
    const QList<SimulatedRequest> requests = p.f.sim->requests();
    // framesOf() leaves out status requests, so this proves which other frames were sent and in
    // what order. Whether a status request came in between is checked below on the full list.
    QCOMPARE(framesOf(requests), kExportFrames);
    int first = -1;
    // Finds the first block read. The loop ends as soon as `first` is no longer -1.
    for (int i = 0; i < requests.size() && first < 0; ++i)
        first = requests.at(i).cmd == CKestro_RV::FRAME_CMD_READ ? i : -1;
    QVERIFY(first >= 0 && first + 4 <= requests.size());
    // Takes four neighbouring requests from the full list. A status request among them would be
    // dropped by framesOf() and leave fewer than four texts.
    QCOMPARE(framesOf(requests.mid(first, 4)), kExportFrames);
}

void TestProgramCalibration::unansweredExportGivesWarningAndNoFile_data()
{
    QTest::addColumn<int>("answered");   // block reads answered before the drive falls silent
    QTest::addColumn<bool>("connected");
    QTest::newRow("silent drive") << 0 << true;
    // The first two blocks arrive and the third does not. Half a table must not become a file.
    QTest::newRow("silent after two blocks") << 2 << true;
    QTest::newRow("no drive connected") << 0 << false;
}

void TestProgramCalibration::unansweredExportGivesWarningAndNoFile()
{
    QFETCH(int, answered);
    QFETCH(bool, connected);
    CalibrationProgram p;
    if (connected)
        QVERIFY(p.connectDrive());
    p.f.sim->muteAfter(answered);
    QTemporaryDir dir;
    // Queued although no folder should be asked for. If the dialog did open, it would be answered
    // and the checks on count and folder would fail instead of the test hanging.
    p.f.answerer.queueFileName(dir.path());
    p.clickExport();

    QVERIFY(filesIn(dir.path()).isEmpty());
    // The drive is read before the folder is asked for, so a failed read ends with the warning
    // alone.
    QCOMPARE(p.f.answerer.count(), 1);   // the box, no folder dialog
    p.verifyWarning(kNotReadText);
    // The pacer is set going again after a failure too.
    QCOMPARE(p.periodsSet(), QList<int>{10});
    QCOMPARE(p.pacerPeriod(), 10);
}

void TestProgramCalibration::cancelledFolderGivesNoFile()
{
    CalibrationProgram p;
    QVERIFY(p.connectDrive());
    // An empty folder name joined to a file name would point into the working folder, so that
    // folder is compared before and after.
    const QStringList before = filesIn(QStringLiteral("."));
    p.f.answerer.queueFileName(QString());
    p.clickExport();
    QCOMPARE(p.f.answerer.count(), 1);
    QCOMPARE(p.f.answerer.last().kind, Kind::FileDialog);
    QCOMPARE(filesIn(QStringLiteral(".")), before);
    // By the time the folder is asked for, the pacer has been stopped for the reads. Cancelling
    // therefore still has to restart it.
    QCOMPARE(p.periodsSet(), QList<int>{10});
    QCOMPARE(p.pacerPeriod(), 10);
}

void TestProgramCalibration::takenNameGetsNumber()
{
    CalibrationProgram p;
    QVERIFY(p.connectDrive());
    loadKnownTable(*p.f.sim);
    QTemporaryDir dir;
    // Every name the export can build in the next half minute is taken already.
    const QDateTime now = QDateTime::currentDateTime();
    // Covers 31 names, from one second before now to 29 seconds after. Whichever second the export
    // falls in, its plain name is taken, provided the click comes within that time.
    for (int s = -1; s < 30; ++s)
        QVERIFY(TestFiles::write(QDir(dir.path()).filePath(CalibrationFile::fileName(now.addSecs(s))), "earlier"));
    p.f.answerer.queueFileName(dir.path());
    p.clickExport();

    QStringList numbered;
    for (const QString& name : filesIn(dir.path())) {
        // Plain names cannot match by accident: seconds have two digits, so second 1 ends in
        // "-01.txt" and not in "-1.txt".
        if (name.endsWith(QStringLiteral("-1.txt")))
            numbered << name;
        else
            QCOMPARE(TestFiles::read(QDir(dir.path()).filePath(name)), QByteArray("earlier"));
    }
    QCOMPARE(numbered.size(), 1);
    QCOMPARE(TestFiles::read(QDir(dir.path()).filePath(numbered.first())), knownTableText());
}

void TestProgramCalibration::unwritableFolderGivesBox()
{
    CalibrationProgram p;
    QVERIFY(p.connectDrive());
    QTemporaryDir dir;
    p.f.answerer.queueFileName(QDir(dir.path()).filePath(QStringLiteral("gone")));
    p.clickExport();
    // The folder dialog and then the box. The missing folder is noticed at the write, after the
    // data were read.
    QCOMPARE(p.f.answerer.count(), 2);
    p.verifyWarning(QStringLiteral("open file failure!"));
    QVERIFY(filesIn(dir.path()).isEmpty());
    QCOMPARE(p.periodsSet(), QList<int>{10});
}

void TestProgramCalibration::importIntoSecondDrive()
{
    QTemporaryDir dir;
    QByteArray table;
    QString exported;
    {
        // The scope ends the first program, with its window and its line, before the second one
        // starts. The folder is declared outside so that the exported file outlives it.
        CalibrationProgram first;
        QVERIFY(first.connectDrive());
        loadKnownTable(*first.f.sim);
        table = CalibrationTables::bytesOf(first.f.sim->registers());
        first.f.answerer.queueFileName(dir.path());
        first.clickExport();
        QCOMPARE(filesIn(dir.path()).size(), 1);
        exported = QDir(dir.path()).filePath(filesIn(dir.path()).first());
    }

    CalibrationProgram second;
    QVERIFY(second.connectDrive());
    // The drives must differ beforehand, or the comparison after the import would also pass if
    // nothing had been written.
    QVERIFY(CalibrationTables::bytesOf(second.f.sim->registers()) != table);
    second.f.answerer.queueFileName(exported);
    second.clickImport();

    QCOMPARE(CalibrationTables::bytesOf(second.f.sim->registers()), table);
    // The working registers alone would be right after the writes. The stored ones prove that the
    // save was carried out, and that it came after all the blocks.
    QCOMPARE(CalibrationTables::bytesOf(second.f.sim->storedRegisters()), table);
    QCOMPARE(int(quint8(second.f.sim->storedRegisters().at(12))), 2);
    QCOMPARE(framesOf(second.f.sim->requests()), kImportFrames);

    // The open dialog: empty caption (Qt shows its own title), the filter, over the window.
    const Record dialog = second.f.answerer.records().first();
    QCOMPARE(dialog.kind, Kind::FileDialog);
    QVERIFY(!dialog.saveDialog);
    QCOMPARE(dialog.nameFilters, QStringList{QStringLiteral("excel(*.txt)")});
    QCOMPARE(dialog.parent, static_cast<QWidget*>(second.f.window));

    // The drive's answer to the save comes up over the main window.
    QVERIFY(second.f.answerer.waitForCount(2, ProgramFixture::kWaitMs));
    QCOMPARE(second.f.answerer.last().text, QStringLiteral("参数保存成功！"));
    QCOMPARE(second.stops.size(), 1);
    QCOMPARE(second.periodsSet(), QList<int>{10});
    QCOMPARE(second.pacerPeriod(), 10);
    QVERIFY(second.pacerSendsAgain());
}

void TestProgramCalibration::droppedWriteGivesWarningAndNoSave_data()
{
    QTest::addColumn<int>("droppedRegister");
    // Counts from the front of kImportFrames: unlock and the blocks at 67, 102 and 142 make 4. For
    // the baud code it is 6, everything but the save.
    QTest::addColumn<int>("framesSent");   // of kImportFrames; the dropped write is repeated
    QTest::addColumn<QString>("text");
    // Block 142 holds records 11 to 20 counted from 0, which the message shows as 12 to 21.
    QTest::newRow("third block") << 142 << 4
        << QStringLiteral("标定数据未能写入驱动器：第12至21条记录（寄存器142至181）写入失败，驱动器没有应答。"
                          "驱动器没有保存这次导入的数据。");
    QTest::newRow("baud code") << 12 << 6
        << QStringLiteral("标定数据未能写入驱动器：波特率代码（寄存器12）写入失败，驱动器没有应答。"
                          "驱动器没有保存这次导入的数据。");
}

void TestProgramCalibration::droppedWriteGivesWarningAndNoSave()
{
    QFETCH(int, droppedRegister);
    QFETCH(int, framesSent);
    QFETCH(QString, text);
    CalibrationProgram p;
    QVERIFY(p.connectDrive());
    const QByteArray stored = p.f.sim->storedRegisters();
    // The filter returns false for a write to the chosen register, which keeps it from the drive.
    // Everything else passes, so the import gets exactly as far as that write.
    p.f.sim->setRequestFilter([droppedRegister](const SimulatedRequest& r) {
        return !(r.cmd == CKestro_RV::FRAME_CMD_WRITE && r.reg == droppedRegister);
    });
    p.importFile(knownTableText());

    QStringList frames = framesOf(p.f.sim->requests());
    // The unanswered write is sent more than once. Removing the repeats leaves the order of the
    // steps, which must end with the dropped one.
    frames.removeDuplicates();
    QCOMPARE(frames, kImportFrames.mid(0, framesSent));
    // Blocks in front of the dropped one did reach the working registers, but without the save the
    // stored table stays as it was.
    QCOMPARE(p.f.sim->storedRegisters(), stored);
    QCOMPARE(p.f.answerer.messageBoxCount(), 1);
    p.verifyWarning(text, kImportTitle);
    QCOMPARE(p.periodsSet(), QList<int>{10});
    QCOMPARE(p.pacerPeriod(), 10);
}

void TestProgramCalibration::markedFileImports()
{
    // An exported file that an editor saved with a UTF-8 byte-order mark.
    CalibrationProgram p;
    QVERIFY(p.connectDrive());
    p.importFile(QByteArray("\xEF\xBB\xBF") + knownTableText());
    QCOMPARE(framesOf(p.f.sim->requests()), kImportFrames);
    QVERIFY(p.f.answerer.waitForCount(2, ProgramFixture::kWaitMs));
    QCOMPARE(p.f.answerer.last().text, QStringLiteral("参数保存成功！"));
    // Record 0 is (-12, 2010). Its bytes prove that the mark was skipped and did not become part
    // of the first field.
    QCOMPARE(CalibrationTables::bytesOf(p.f.sim->storedRegisters()).left(4), QByteArray::fromHex("F4FFDA07"));
}

void TestProgramCalibration::refusedFileSendsNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("pacerRestarted");
    QTest::addColumn<QString>("text");
    QByteArray badRecord = knownTableText();
    // The comma ties the match to a first value, as second values are followed by ';'. The text
    // occurs once, in record 31.
    badRecord.replace("-1387,", "-13x7,");   // record 31's first value
    QByteArray nulField = knownTableText();
    // The length of 6 keeps the NUL and counts the comma, so the record still has two fields.
    nulField.replace("-12,", QByteArray("1\0zz9,", 6));   // record 0's first value
    QTest::newRow("bad record: pacer left alone") << badRecord << false
        << QStringLiteral("标定数据文件的第32条记录有误：第1个数值“-13x7”不是-32768到65535之间的整数。未做任何更改。");
    QTest::newRow("NUL inside a field: pacer left alone") << nulField << false
        << QStringLiteral("标定数据文件的第1条记录有误：第1个数值“1\uFFFDzz9”不是-32768到65535之间的整数。未做任何更改。");
    // A file that is refused for its number of records or its length restarts the pacer at 10 ms,
    // while one with a bad record leaves the pacer's period as it was.
    QTest::newRow("one record per line: pacer restarted") << QByteArray("1,2;\r\n3,4;\r\n") << true
        << QStringLiteral("所选文件不是标定数据文件：第一行应有32条记录，每条以“;”结尾，此文件只有1条。未做任何更改。");
    QTest::newRow("empty file: pacer restarted") << QByteArray() << true
        << QStringLiteral("所选文件不是标定数据文件：第一行应有32条记录，每条以“;”结尾，此文件只有0条。未做任何更改。");
    // The line also has far too many records. The message speaks of the length, since the line is
    // given up once it passes the limit.
    QTest::newRow("16 MiB first line: pacer restarted") << QByteArray(16 << 20, ';') << true
        << QStringLiteral("所选文件不是标定数据文件：它的第一行超过4096字节，而标定数据文件的第一行不到500字节。"
                          "未做任何更改。");
}

void TestProgramCalibration::refusedFileSendsNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, pacerRestarted);
    QFETCH(QString, text);
    CalibrationProgram p;
    QVERIFY(p.connectDrive());
    const QByteArray before = p.f.sim->registers();
    p.importFile(content);
    // Gives a frame sent late the time to reach the drive before the log is checked for silence.
    ProgramFixture::settle(200);

    QCOMPARE(framesOf(p.f.sim->requests()), QStringList());
    QCOMPARE(CalibrationTables::bytesOf(p.f.sim->registers()), CalibrationTables::bytesOf(before));
    QCOMPARE(p.f.answerer.messageBoxCount(), 1);
    p.verifyWarning(text, kImportTitle);
    // The file is checked before the pacer is stopped, so a refused file causes no stop in any of
    // the rows.
    QCOMPARE(p.stops.size(), 0);
    QCOMPARE(p.periodsSet(), pacerRestarted ? QList<int>{10} : QList<int>{});
    QCOMPARE(p.pacerPeriod(), pacerRestarted ? 10 : CalibrationProgram::kSearchPeriodMs);
}

void TestProgramCalibration::cancelledImportFile()
{
    CalibrationProgram p;
    QVERIFY(p.connectDrive());
    p.f.answerer.queueFileName(QString());
    p.clickImport();
    QCOMPARE(p.f.answerer.count(), 1);
    // Unlike the export, the import asks for its file before it touches the pacer. A cancel
    // therefore leaves the period alone.
    QCOMPARE(p.periodsSet(), QList<int>{});
    QCOMPARE(p.stops.size(), 0);
    QCOMPARE(framesOf(p.f.sim->requests()), QStringList());
}

void TestProgramCalibration::unreadableImportFileGivesWarning_data()
{
    QTest::addColumn<TestFiles::Unreadable>("why");
    QTest::newRow("gone") << TestFiles::Unreadable::Gone;
    QTest::newRow("a folder") << TestFiles::Unreadable::Folder;
    QTest::newRow("no permission") << TestFiles::Unreadable::NoPermission;
    QTest::newRow("opens, but reading fails") << TestFiles::Unreadable::ReadError;
}

void TestProgramCalibration::unreadableImportFileGivesWarning()
{
    QFETCH(TestFiles::Unreadable, why);
    CalibrationProgram p;
    QVERIFY(p.connectDrive());
    QTemporaryDir dir;
    const QString path = TestFiles::unreadable(dir.path(), why);
    if (path.isEmpty())
        QSKIP("this system or user cannot make such a file");
    p.f.answerer.queueFileName(path);
    p.clickImport();

    QCOMPARE(p.f.answerer.count(), 2);
    // The box has to show the same text that describeUnreadable() gives for this path. The check
    // of its beginning below makes sure that the two are not merely equal but empty.
    p.verifyWarning(CalibrationFile::describeUnreadable(path), kImportTitle);
    QVERIFY(p.f.answerer.last().text.startsWith(QStringLiteral("无法读取标定数据文件")));
    // A file that cannot be read sets the period to 10 ms although the pacer was not stopped.
    QCOMPARE(p.periodsSet(), QList<int>{10});
    QCOMPARE(p.stops.size(), 0);
    QCOMPARE(framesOf(p.f.sim->requests()), QStringList());
}

void TestProgramCalibration::secondClickWhileRunningIsIgnored()
{
    CalibrationProgram p;
    QVERIFY(p.connectDrive());
    QTemporaryDir dir;
    p.f.answerer.queueFileName(dir.path());
    // Both buttons clicked while the export waits after the pacer's stop.
    p.onNextPacerStop([&p] {
        // Both clicks run inside the wait of the outer export, at a point where it has not sent a
        // read yet. If the inner export were let through, it would send its own reads and take the
        // folder name queued for the outer one.
        p.clickExport();
        p.clickImport();
    });
    p.clickExport();
    QCOMPARE(filesIn(dir.path()).size(), 1);
    QCOMPARE(p.f.answerer.count(), 1);
    QCOMPARE(framesOf(p.f.sim->requests()), kExportFrames);
    // A second stop would mean that one of the inner clicks got past the check for a running
    // transfer.
    QCOMPARE(p.stops.size(), 1);
    QCOMPARE(p.periodsSet(), QList<int>{10});
}

void TestProgramCalibration::closingDuringExportEndsIt()
{
    CalibrationProgram p;
    QVERIFY(p.connectDrive());
    QTemporaryDir dir;
    p.f.answerer.queueFileName(dir.path());
    // The window is closed while the export waits after the pacer's stop.
    p.onNextPacerStop([&p] { p.f.closeWindow(); });
    // Returns after the window has been closed inside the wait, so the handler has to end without
    // going on to the reads.
    p.clickExport();

    // Nothing more was sent, shown or written, and the pacer stays stopped.
    QCOMPARE(framesOf(p.f.sim->requests()), QStringList());
    // The folder name queued above stays unused: neither the dialog nor a warning about the
    // broken-off export comes up.
    QCOMPARE(p.f.answerer.count(), 0);
    QVERIFY(filesIn(dir.path()).isEmpty());
    QCOMPARE(p.periodsSet(), QList<int>{});
    p.f.sim->clearLog();
    // 300 ms is six periods of 50 ms, so a pacer still running would have sent something by then.
    ProgramFixture::settle(300);
    // Counts all requests, including the status requests that framesOf() would hide.
    QCOMPARE(p.f.sim->requestCount(), 0);
}

// Real windows and dialogs are used, so this needs the full QApplication and, unlike the test of
// the file format, a display or an offscreen platform.
QTEST_MAIN(TestProgramCalibration)
#include "tst_program_calibration.moc"
