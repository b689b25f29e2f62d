// Record files of the live chart: switch, line format, name collisions, rotation, failures.

#include "CChart_Kst.h"
#include "FileSizeLimit.h"
#include "ModalDialogAnswerer.h"
#include "ProgramChart.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// Milliseconds since the epoch, used both as the rig's starting clock and as the first sample
// time. The two then move apart freely: file names and rotation follow the rig's clock, not the
// time passed with a sample.
const qint64 kT0 = 1700000000000LL;

// A chart whose record folder and clock the test controls.
struct RecordRig
{
    // Both lambdas capture this, so the chart reads the rig's current fields at each call. A test
    // steers it by changing now or folder, and the rig must stay where it was built.
    RecordRig() : p([this] { return now; })
    {
        p.chart->setFolderProvider([this](QWidget* parent) {
            askedParent = parent;
            ++folderQuestions;
            return folder;
        });
    }

    // Clicks the record box as the user would.
    void clickRecord() { p.chart->checkBox_record->click(); }

    // Builds the expected name apart from the chart's own code. It is only as fine as a second, so
    // two recordings begun within one second need the suffix to differ.
    QString fileNamed(const QDateTime& t, const QString& suffix = QString()) const
    {
        return folder + QLatin1Char('/') + t.toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"))
               + suffix + QStringLiteral(".txt");
    }

    QDateTime now = QDateTime::fromMSecsSinceEpoch(kT0);
    QTemporaryDir dir;
    // Starts as the temporary directory's path, so dir has to be declared before it. Tests point
    // it elsewhere, or clear it to stand for a cancelled question.
    QString folder = dir.path();
    QWidget* askedParent = nullptr;
    int folderQuestions = 0;
    // Declared last, so the clock and folder exist before the chart is built, and the chart is
    // destroyed before the temporary directory is removed.
    ProgramChart p;
};

// A file that cannot be opened gives the single line <missing>, while an empty file gives an empty
// list, so the two cases stay apart.
QStringList linesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing>")};
    QString text = QString::fromUtf8(f.readAll());
    // Line ends are made alike so that the expected lines hold on every platform.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // The line feed after the last line leaves an empty piece: "a\nb\n" splits into three, and two
    // are kept. A last line without its line feed would still count.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestChartRecord : public QObject
{
    Q_OBJECT
private slots:
    void recordLine_data();
    void recordLine();
    void recordingFollowsEveryCall();
    void uncheckCloses();
    void cancelledFolder();
    void realFolderDialog();
    void missingFolder();
    void nameCollision();
    void rotationEveryFiveMinutes();
    void rotationFailure();
    void writeError();
    void fullDiskKeepsCompleteLines_data();
    void fullDiskKeepsCompleteLines();
    void destructionClosesFile();
};

// Each value is padded on the left to at least six characters, holds up to six significant digits
// and is followed by a comma, the last one too: 998.5 becomes " 998.5,".
void TestChartRecord::recordLine_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QString>("line");
    QTest::newRow("program example") << QList<double>{1000, 998.5, 12.3, 2000, 0.5}
                                     << QStringLiteral("  1000, 998.5,  12.3,  2000,   0.5,");
    QTest::newRow("signs and zero") << QList<double>{-12.5, 0, -0.001, 150, -150}
                                    << QStringLiteral(" -12.5,     0,-0.001,   150,  -150,");
    // Six is a least width, not a limit: 1234567 becomes 1.23457e+06 with its eleven characters
    // uncut, and 1e+20 still gets one space.
    QTest::newRow("exponent") << QList<double>{1234567, 1.5e-7, 123456, 0.1234567, 1e20}
                              << QStringLiteral("1.23457e+06,1.5e-07,123456,0.123457, 1e+20,");
}

void TestChartRecord::recordLine()
{
    QFETCH(QList<double>, values);
    QFETCH(QString, line);
    RecordRig rig;
    rig.clickRecord();
    QCOMPARE(rig.folderQuestions, 1);
    QCOMPARE(rig.askedParent, rig.p.owner);
    QVERIFY(rig.p.chart->checkBox_record->isChecked());
    QVERIFY(rig.p.chart->recordFile.isOpen());
    QCOMPARE(rig.p.chart->recordDir, rig.folder);
    QCOMPARE(rig.p.chart->fileStart, rig.now);
    const QString name = rig.fileNamed(rig.now);
    QCOMPARE(rig.p.chart->recordFile.fileName(), name);
    QVERIFY(QFileInfo::exists(name));

    rig.p.chart->Update_data_Slot(kT0, values);
    // The file is read through a second handle while the chart still has it open, so this passes
    // only if the line left the chart's write buffer during the call.
    QCOMPARE(linesOf(name), QStringList{line});
}

void TestChartRecord::recordingFollowsEveryCall()
{
    RecordRig rig;
    rig.clickRecord();
    const QString name = rig.fileNamed(rig.now);
    rig.p.feed(kT0, 5, 10);
    // Paused: lines still come, one per call.
    rig.p.chart->slot_pause();
    rig.p.feed(kT0 + 50, 3, 20);
    // A list of 4 values adds nothing.
    rig.p.chart->Update_data_Slot(kT0 + 90, {1, 2, 3, 4});
    const QStringList lines = linesOf(name);
    // Five lines before the pause, three during it and none for the short list make eight. The
    // last is the third paused sample, counted from 20, so it begins with 22.
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines[0], QStringLiteral("    10,    11,    12,    13,    14,"));
    QCOMPARE(lines[7], QStringLiteral("    22,    23,    24,    25,    26,"));
    for (const QString& l : lines) {
        QCOMPARE(l.count(QLatin1Char(',')), 5);
        QVERIFY(l.endsWith(QLatin1Char(',')));
    }
}

void TestChartRecord::uncheckCloses()
{
    RecordRig rig;
    rig.clickRecord();
    const QString name = rig.fileNamed(rig.now);
    rig.p.feed(kT0, 2);
    rig.clickRecord();
    QVERIFY(!rig.p.chart->checkBox_record->isChecked());
    QVERIFY(!rig.p.chart->recordFile.isOpen());
    // These two samples must leave no trace: the closed file keeps the two lines it had.
    rig.p.feed(kT0 + 20, 2);
    QCOMPARE(linesOf(name).size(), 2);
    QCOMPARE(rig.folderQuestions, 1);

    // Switching on again asks again and starts a new file.
    rig.now = rig.now.addSecs(5);
    rig.clickRecord();
    QCOMPARE(rig.folderQuestions, 2);
    QVERIFY(QFileInfo::exists(rig.fileNamed(rig.now)));
    QCOMPARE(filesIn(rig.folder).size(), 2);
}

// An empty folder means the user cancelled: the box goes back to unchecked, and neither a warning
// nor a file appears.
void TestChartRecord::cancelledFolder()
{
    RecordRig rig;
    ModalDialogAnswerer answerer;
    rig.folder.clear();
    rig.clickRecord();
    QCOMPARE(rig.folderQuestions, 1);
    QVERIFY(!rig.p.chart->checkBox_record->isChecked());
    QVERIFY(!rig.p.chart->recordFile.isOpen());
    rig.p.feed(kT0, 3);
    // Gives a dialog opened late the time to reach the answerer before the count is taken.
    QTest::qWait(30);
    QCOMPARE(answerer.count(), 0);
    // Looks in the temporary directory itself, because folder is empty here.
    QVERIFY(filesIn(rig.dir.path()).isEmpty());
}

void TestChartRecord::realFolderDialog()
{
    // Without a provider the chart asks through the folder dialog.
    ProgramChart p;
    ModalDialogAnswerer answerer;
    answerer.queueFileName(QString());   // cancel
    p.chart->checkBox_record->click();
    QCOMPARE(answerer.count(), 1);
    const ModalDialogAnswerer::Record r = answerer.last();
    QCOMPARE(r.kind, ModalDialogAnswerer::Kind::FileDialog);
    QCOMPARE(r.title, QStringLiteral("请选择数据存储路径..."));
    QCOMPARE(r.parent, p.owner);
    QCOMPARE(r.directory, QDir(QStringLiteral("./")).absolutePath());
    QVERIFY(!p.chart->checkBox_record->isChecked());
    QVERIFY(!p.chart->recordFile.isOpen());
}

// The chart does not create the folder. It warns once and unchecks the box, so the samples that
// follow bring no further warning.
void TestChartRecord::missingFolder()
{
    RecordRig rig;
    ModalDialogAnswerer answerer;
    rig.folder = rig.dir.path() + QStringLiteral("/no/such/folder");
    rig.clickRecord();
    QCOMPARE(answerer.count(), 1);
    QCOMPARE(answerer.last().title, QStringLiteral("error"));
    QCOMPARE(answerer.last().text, QStringLiteral("open file failure!"));
    QCOMPARE(answerer.last().icon, QMessageBox::Warning);
    QCOMPARE(answerer.last().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(answerer.last().parent, rig.p.owner);
    QVERIFY(!rig.p.chart->checkBox_record->isChecked());
    QVERIFY(!rig.p.chart->recordFile.isOpen());
    rig.p.feed(kT0, 3);
    QCOMPARE(answerer.count(), 1);
    QVERIFY(!QFileInfo::exists(rig.folder));
}

void TestChartRecord::nameCollision()
{
    RecordRig rig;
    const QString taken = rig.fileNamed(rig.now);
    {
        // The inner scope closes this file, and so writes out its text, before the chart picks a
        // name and the content is compared.
        QFile f(taken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("earlier recording\n");
    }
    rig.clickRecord();
    QCOMPARE(rig.p.chart->recordFile.fileName(), rig.fileNamed(rig.now, QStringLiteral("-1")));
    rig.p.feed(kT0, 1);
    QCOMPARE(linesOf(taken), QStringList{QStringLiteral("earlier recording")});

    // Off and on within the same second: the next free name.
    rig.clickRecord();
    rig.clickRecord();
    QCOMPARE(rig.p.chart->recordFile.fileName(), rig.fileNamed(rig.now, QStringLiteral("-2")));
    QCOMPARE(linesOf(rig.fileNamed(rig.now, QStringLiteral("-1"))).size(), 1);
    QCOMPARE(filesIn(rig.folder).size(), 3);
}

// The line is written first and the file's age checked after it, and only an age above 300 s
// starts a new file. At second 300 the first file goes on; second 301 is its last line and names
// the second file. So the files hold seconds 1 to 301, 302 to 602 and 603 to 660: 301, 301 and 58
// lines.
void TestChartRecord::rotationEveryFiveMinutes()
{
    RecordRig rig;
    const QDateTime start = rig.now;
    rig.clickRecord();
    // 11 minutes, one sample a second.
    for (int k = 1; k <= 660; ++k) {
        rig.now = start.addSecs(k);
        rig.p.chart->Update_data_Slot(kT0 + 1000 * k, ProgramChart::sample(k));
    }
    const QStringList files = filesIn(rig.folder);
    QCOMPARE(files.size(), 3);
    const QString first = rig.fileNamed(start);
    const QString second = rig.fileNamed(start.addSecs(301));
    const QString third = rig.fileNamed(start.addSecs(602));
    QCOMPARE(linesOf(first).size(), 301);
    QCOMPARE(linesOf(second).size(), 301);
    QCOMPARE(linesOf(third).size(), 58);
    QCOMPARE(linesOf(second).first(), QStringLiteral("   302,   303,   304,   305,   306,"));
    QCOMPARE(rig.p.chart->fileStart, start.addSecs(602));
    QVERIFY(rig.p.chart->checkBox_record->isChecked());
}

void TestChartRecord::rotationFailure()
{
#ifdef Q_OS_WIN
    QSKIP("Windows removes no folder that holds an open file");
#endif
    RecordRig rig;
    ModalDialogAnswerer answerer;
    rig.folder = rig.dir.path() + QStringLiteral("/sub");
    QVERIFY(QDir().mkpath(rig.folder));
    rig.clickRecord();
    QVERIFY(rig.p.chart->recordFile.isOpen());
    rig.p.feed(kT0, 2);
    // The open file outlives its folder here, so nothing fails until the rotation tries to create
    // the next file in it.
    QVERIFY(QDir(rig.folder).removeRecursively());
    // 301 s is the first whole second at which the chart rotates.
    rig.now = rig.now.addSecs(301);
    rig.p.feed(kT0 + 20, 1);
    QCOMPARE(answerer.count(), 1);
    QCOMPARE(answerer.last().title, QStringLiteral("error"));
    QCOMPARE(answerer.last().text, QStringLiteral("open file failure!"));
    QVERIFY(!rig.p.chart->recordFile.isOpen());
    QVERIFY(!rig.p.chart->checkBox_record->isChecked());
    // Long enough for another rotation, had recording still been on. The unchanged count shows
    // that the failure ended it.
    rig.now = rig.now.addSecs(400);
    rig.p.feed(kT0 + 30, 3);
    QCOMPARE(answerer.count(), 1);
}

void TestChartRecord::writeError()
{
#ifdef Q_OS_UNIX
    RecordRig rig;
    ModalDialogAnswerer answerer;
    rig.clickRecord();
    const QString name = rig.fileNamed(rig.now);
    rig.p.feed(kT0, 1);
    QCOMPARE(linesOf(name).size(), 1);

    // No file may grow beyond its present size: the next line cannot be written.
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. With the signal ignored, the write fails
    // with an error that the chart can handle.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Only the soft limit is lowered; the hard one stays, so the process can raise the soft limit
    // again afterwards.
    limited.rlim_cur = rlim_t(QFileInfo(name).size());
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    rig.p.feed(kT0 + 10, 5);
    // Restored before the checks, since a failing QCOMPARE returns at once and would leave the
    // limit on for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    // Five samples were fed but one box came: the first failed write switches recording off.
    QCOMPARE(answerer.messageBoxCount(), 1);
    QCOMPARE(answerer.last().title, QStringLiteral("error"));
    QCOMPARE(answerer.last().text, QStringLiteral("open file failure!"));
    QVERIFY(!rig.p.chart->recordFile.isOpen());
    QVERIFY(!rig.p.chart->checkBox_record->isChecked());
    rig.p.feed(kT0 + 100, 3);
    QCOMPARE(answerer.messageBoxCount(), 1);
    QCOMPARE(linesOf(name).size(), 1);
#else
    QSKIP("needs a per-process file size limit");
#endif
}

void TestChartRecord::fullDiskKeepsCompleteLines_data()
{
    QTest::addColumn<int>("linesBefore");   // lines written before the disk fills up
    QTest::addColumn<int>("room");          // bytes the disk takes of the next line
    QTest::newRow("nothing of the first line: no file") << 0 << 0;
    QTest::newRow("first line cut short: no file") << 0 << 10;
    QTest::newRow("second line cut short: the first kept") << 1 << 10;
    // Five values of six characters with their commas take 35 bytes, so this room holds the whole
    // line except its line feed, and the line still counts as incomplete.
    QTest::newRow("fourth line but its line feed: three kept") << 3 << 35;
    QTest::newRow("nothing of the fourth line: three kept") << 3 << 0;
}

// After a failed write the file must end at its last complete line, and a file without any
// complete line must be gone. The bytes read before the limit serve as the reference.
void TestChartRecord::fullDiskKeepsCompleteLines()
{
    QFETCH(int, linesBefore);
    QFETCH(int, room);
    RecordRig rig;
    ModalDialogAnswerer answerer;
    rig.clickRecord();
    const QString name = rig.fileNamed(rig.now);
    rig.p.feed(kT0, linesBefore);
    QFile written(name);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray complete = written.readAll();
    written.close();
    QCOMPARE(linesOf(name).size(), linesBefore);
    {
        // The limit lasts for this scope only, so the checks below run without it.
        FileSizeLimit limit(complete.size() + room);
        if (!limit.isActive())
            QSKIP("needs a per-process file size limit");
        // The first sample meets the limit; the second shows that no second message follows.
        rig.p.feed(kT0 + 1000, 2);
    }
    QCOMPARE(answerer.messageBoxCount(), 1);
    QCOMPARE(answerer.last().text, QStringLiteral("open file failure!"));
    QVERIFY(!rig.p.chart->recordFile.isOpen());
    if (linesBefore == 0) {
        QVERIFY(!QFileInfo::exists(name));
        QVERIFY(filesIn(rig.folder).isEmpty());
    } else {
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Compared byte by byte, because linesOf evens out line ends and would hide a missing last
        // line feed.
        QCOMPARE(written.readAll(), complete);
        QCOMPARE(linesOf(name).size(), linesBefore);
    }
}

void TestChartRecord::destructionClosesFile()
{
    QString name;
    // Lives outside the inner scope: the rig's own directory goes with the rig, and the file must
    // still be there to read afterwards.
    QTemporaryDir dir;
    {
        RecordRig rig;
        rig.folder = dir.path();
        rig.clickRecord();
        name = rig.fileNamed(rig.now);
        rig.p.feed(kT0, 4);
    }
    QCOMPARE(linesOf(name).size(), 4);
}

QTEST_MAIN(TestChartRecord)
#include "tst_chart_record.moc"
