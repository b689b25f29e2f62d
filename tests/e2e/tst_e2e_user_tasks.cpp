// The program end to end, as a user works with it: the real main window with its device
// and pacer threads, worked through its menus, buttons, fields and lists, against
// simulated drives (and a boot loader) on pseudo-terminal pairs. One scenario per user
// task; every check names the step of the task that broke. The last scenario runs the
// program itself as a process and closes its window as a window manager does; it needs an
// X display (the suite's run under Xvfb).

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtCharts/QLineSeries>
#include <QtTest>

#include <memory>

#include "CChart_Kst.h"
#include "CKestro_RV.h"
#include "CParaTable_Kst.h"
#include "CalibrationTables.h"
#include "ChartView.h"
#include "FirmwareHexView.h"
#include "IconNames.h"
#include "ProgramUser.h"
#include "SimulatedBootLoader.h"
#include "TestFiles.h"
#include "X11WindowCloser.h"
#include "firmware_update.h"
#include "form_connect_mult.h"
#include "mainwindow.h"
#include "mytimer.h"
#include "testfun.h"

namespace {
// Fails the scenario with the step's name and what was seen.
#define STEP(condition, step, seen) \
    QVERIFY2(condition, qPrintable(QStringLiteral("step \"%1\" broke: %2").arg(QStringLiteral(step), seen)))

// The quotes make an empty or blank text visible in a failure message.
QString text(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

bool isControl(const SimulatedRequest& r, int opcode) { return ProgramFixture::controlOpcode(r) == opcode; }

// A calibration table unlike the factory one, negative values included.
void loadTable(SimulatedDriveLine& sim)
{
    // The second field rises by 250 per record, so no two records are alike and a shifted or
    // swapped one shows in a byte comparison. Record 1 is {849, -29750} and record 2 is {798,
    // -29500}.
    CalibrationTables::load(sim, [](int k) {
        return k == 0 ? CalibrationTables::Record{-25, 1990}
                      : CalibrationTables::Record{900 - 51 * k, 250 * k - 30000};
    });
}

// The addresses other than `id` that the drive's logged requests went to, for the step text.
QString otherAddresses(const SimulatedDriveLine& sim, int id)
{
    // An address is listed once per request, in log order, so repeats show how often it was used.
    // The result is also empty when nothing was logged, which is why callers first wait for a
    // number of requests.
    QStringList others;
    for (const SimulatedRequest& r : sim.requests()) {
        if (r.id != id)
            others << QString::number(r.id);
    }
    return others.join(QLatin1Char(','));
}

// Pixels of the picture within `tolerance` of colour c in each channel.
int pixelsNear(const QImage& picture, const QColor& c, int tolerance = 40)
{
    // RGB32 stores a pixel as one QRgb, which the cast of the scan line below relies on. The match
    // is a box in colour space: for (0, 80, 145) and tolerance 40 it takes red up to 40, green 40
    // to 120 and blue 105 to 185, so softened curve edges still count in part.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAbs(qRed(line[x]) - c.red()) <= tolerance && qAbs(qGreen(line[x]) - c.green()) <= tolerance
                && qAbs(qBlue(line[x]) - c.blue()) <= tolerance)
                ++n;
        }
    }
    return n;
}

// Writes a grab where KST_E2E_GRABS points (to look at), if it does.
void keepGrab(const QImage& image, const QString& name)
{
    // With the variable unset or empty nothing is written, and a save that fails does not fail the
    // scenario.
    const QString dir = qEnvironmentVariable("KST_E2E_GRABS");
    if (!dir.isEmpty())
        image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// The texts a language switch retranslates: menu titles, buttons, the pattern list.
QStringList visibleTexts(ProgramUser& u)
{
    // Callers compare two of these lists index by index, so the order must stay the same from call
    // to call: menus, buttons, patterns. The object name in front of a button's text tells in a
    // failure message which button differs.
    QStringList out = u.menuTitles();
    for (QAbstractButton* b : u.w->findChildren<QAbstractButton*>()) {
        if (b->isVisible() && !b->text().isEmpty())
            out << b->objectName() + QLatin1Char('=') + b->text();
    }
    for (int i = 0; i < u.w->patternCombo->count(); ++i)
        out << u.w->patternCombo->itemText(i);
    return out;
}
}

// Each scenario but the last builds its own ProgramUser, so none continues from the window another
// one left. STEP rests on QVERIFY2, which returns from the function on failure: the steps after it
// do not run, the locals are still destroyed, and STEP fits only functions that return void.
class TestE2eUserTasks : public QObject
{
    Q_OBJECT
private slots:
    void connectFindsTheDriveAt57600();
    void chartDrawsTheDrivesCurves();
    void sliderAndConfirmMoveTheRod();
    void sinePatternCountsThreeCyclesAndEStopStopsIt();
    void parameterTableChangesTheIdTo9();
    void calibrationGoesToASecondDrive();
    void connectMultipleListsBothAndSelects7();
    void commandTestPassesAllNineSteps_data();
    void commandTestPassesAllNineSteps();
    void firmwareReachesTheBootLoaderIntact();
    void englishAndBack();
    void closeEndsTheProcess();
};

void TestE2eUserTasks::connectFindsTheDriveAt57600()
{
    ProgramUser u;
    u.f.sim->setBaudCode(1); // 57600 only
    const QString pty = u.f.pty.slavePath();
    // Establishes that the link text is not already the success text, so that its later appearance
    // is a result of the search.
    STEP(u.w->statusLink->text() != ProgramUser::linkOkText(), "start", "the link reads OK before any search");

    const QString failure = u.connect(pty, QStringLiteral("自动识别"));
    STEP(failure.isEmpty(), "连接 with 自动识别", failure);
    STEP(u.waitForLink(pty + QStringLiteral(",57600,DI:1")), "status bar after the search",
         QStringLiteral("link %1, port %2").arg(text(u.w->statusLink->text()), text(u.w->statusPort->text())));
    STEP(u.f.pty.slaveBaudRate() == 57600, "line rate", QString::number(u.f.pty.slaveBaudRate()));
    STEP(u.f.deviceEntries() == QStringList{QStringLiteral("ID-1")}, "device list",
         u.f.deviceEntries().join(QLatin1Char('|')));
}

void TestE2eUserTasks::chartDrawsTheDrivesCurves()
{
    ProgramUser u;
    // Set before connecting, so that the first sample already reads 1000 and the check of the
    // whole curve below can hold from its first point.
    u.f.sim->setPosition(1000); // the rod stands mid-stroke
    CChart_Kst* chart = u.w->liveChart;
    const QColor actual(0, 80, 145);
    const QColor current(255, 0, 0);
    // Before any drive answers only the legend shows the series' colours.
    const QImage before = chart->chartView->grab().toImage();
    // The legend already contains this colour, so the count before connecting is the baseline;
    // only an increase over it tells of a curve.
    const int actualBefore = pixelsNear(before, actual);

    const QString failure = u.connect();
    STEP(failure.isEmpty(), "连接", failure);
    // Series 1 is read here as the actual position and series 2 as the current; a change in the
    // chart's series order must be followed here and in the colours above.
    QtCharts::QLineSeries* actualSeries = chart->seriesAt(1);
    STEP(ProgramFixture::waitUntil([&] { return actualSeries->count() >= 30; }), "samples reach the chart",
         QStringLiteral("%1 points of the actual position").arg(actualSeries->count()));
    bool allAtRod = true;
    // All points gathered so far are checked, not just the latest, so a single stray sample such
    // as a leading 0 fails the step.
    for (const QPointF& p : actualSeries->points())
        allAtRod = allAtRod && qAbs(p.y() - 1000) < 1;
    STEP(allAtRod, "the actual position curve follows the rod", QStringLiteral("a point away from 1000"));
    STEP(chart->seriesAt(2)->count() > 0, "the current curve", QStringLiteral("no points"));

    // The chart repaints on its own timer; the curve then stands across the plot.
    QImage after;
    // The picture is grabbed anew at each poll, and the last one stays in `after` for the checks
    // and messages below. The margin of 200 pixels is on top of the legend: with 60 pixels before,
    // more than 260 are needed.
    const bool drawn = ProgramFixture::waitUntil([&] {
        after = chart->chartView->grab().toImage();
        return pixelsNear(after, actual) > actualBefore + 200;
    });
    // Both pictures are kept before the checks, so a failing run leaves them to look at too.
    keepGrab(before, QStringLiteral("chart-before"));
    keepGrab(after, QStringLiteral("chart-live"));
    STEP(drawn, "the chart draws the actual position",
         QStringLiteral("%1 pixels of its colour, %2 before").arg(pixelsNear(after, actual)).arg(actualBefore));
    // The same last picture is used here, so the current curve must be visible by the time the
    // position curve is. No margin is asked for: one red pixel more than before is enough.
    STEP(pixelsNear(after, current) > pixelsNear(before, current), "the chart draws the current",
         QStringLiteral("%1 red pixels, %2 before").arg(pixelsNear(after, current)).arg(pixelsNear(before, current)));
}

void TestE2eUserTasks::sliderAndConfirmMoveTheRod()
{
    ProgramUser u;
    const QString failure = u.connect();
    STEP(failure.isEmpty(), "连接", failure);
    SimulatedDriveLine* sim = u.f.sim.get();

    auto* slider = u.f.widget<QSlider>(QStringLiteral("Slider_Pos"));
    // The End key takes a QSlider to its maximum, so the next check also proves that the slider's
    // range ends at 2000.
    QTest::keyClick(slider, Qt::Key_End);
    STEP(slider->value() == 2000, "slider to its end", QString::number(slider->value()));
    // The slider alone must move the rod; 确认 is not pressed until the typed value further down.
    STEP(ProgramFixture::waitUntil([sim] { return qAbs(sim->position() - 2000) <= 2; }),
         "the slider moves the rod to 2000", QString::number(sim->position()));

    auto* box = u.f.widget<QSpinBox>(QStringLiteral("spinBox_Pos"));
    ProgramUser::type(box, QStringLiteral("700"));
    STEP(box->value() == 700, "typing 700", QString::number(box->value()));
    ProgramUser::click(u.f.widget<QPushButton>(QStringLiteral("pushButton")));
    STEP(ProgramFixture::waitUntil([sim] { return qAbs(sim->position() - 700) <= 2; }),
         "确认 moves the rod to 700", QString::number(sim->position()));
    // The log still holds the slider's commands, so only the last position request is compared
    // with 700. The message repeats the emptiness test because the && in the condition does not
    // protect a call to last() made in the message.
    const QList<SimulatedRequest> positions = u.f.requestsOf(CKestro_RV::FRAME_CMD_POS);
    STEP(!positions.isEmpty() && ProgramFixture::wordOf(positions.last()) == 700, "the last position command",
         positions.isEmpty() ? QStringLiteral("none") : QString::number(ProgramFixture::wordOf(positions.last())));
}

void TestE2eUserTasks::sinePatternCountsThreeCyclesAndEStopStopsIt()
{
    ProgramUser u;
    const QString failure = u.connect();
    STEP(failure.isEmpty(), "连接", failure);
    MainWindow* w = u.w;
    QTableWidget* table = w->tableWidget_moveSet;
    // The list shows its texts as the Chinese file gives them.
    STEP(ProgramUser::choose(w->patternCombo, QCoreApplication::translate("MainWindow", "正弦波跟随")), "pattern 正弦波跟随",
         w->patternCombo->currentText());
    // Max, min, interval, period (ms), cycles.
    const QStringList cells = {QStringLiteral("1800"), QStringLiteral("200"), QStringLiteral("100"),
                               QStringLiteral("1500"), QStringLiteral("3")};
    // Cell c goes to column c + 1 of row 1: "1800" to column 1, and so on up to "3" in column 5.
    // Column 6 is not typed into; it is the cycle count read below.
    for (int c = 0; c < cells.size(); ++c) {
        STEP(ProgramUser::typeIntoCell(table, 1, c + 1, cells.at(c)), "typing the pattern row",
             QStringLiteral("column %1 reads %2").arg(c + 1).arg(text(table->item(1, c + 1)->text())));
    }
    // Emptied before the start, so that the set-points counted further down belong to this run
    // alone.
    u.f.sim->clearLog();
    ProgramUser::click(w->startButton);
    STEP(w->patternRunning == 1, "start", QStringLiteral("no pattern runs"));

    // The extremes start at the opposite ends of the stroke, so the first position polled replaces
    // both unless it lies at an end itself.
    int lowest = 2000;
    int highest = 0;
    QStringList counted;
    QTableWidgetItem* cycleCell = table->item(1, 6);
    // The poll does the recording: it widens the range seen and notes the cell's text whenever it
    // changes, so a count that came and went between two polls would be missing from the list. A
    // pattern that stops early also ends the wait, and the next step then rejects it by
    // patternRunning. The limit is 3 * 1500 = 4500 ms for the cycles plus the usual wait.
    const bool third = ProgramFixture::waitUntil([&] {
        lowest = qMin(lowest, u.f.sim->position());
        highest = qMax(highest, u.f.sim->position());
        if (counted.isEmpty() || counted.last() != cycleCell->text())
            counted << cycleCell->text();
        return cycleCell->text() == QStringLiteral("3") || w->patternRunning == 0;
    }, 3 * 1500 + ProgramFixture::kWaitMs);
    STEP(third && w->patternRunning == 1, "the cycle cell counts to 3 while the pattern runs",
         QStringLiteral("cell %1, running %2").arg(counted.join(QLatin1Char('>'))).arg(int(w->patternRunning)));
    STEP(counted.contains(QStringLiteral("1")) && counted.contains(QStringLiteral("2")), "the cycle cell counts 1, 2, 3",
         counted.join(QLatin1Char('>')));
    // The set limits are 1800 and 200, so the midpoint is 1000. The rod need not reach the limits,
    // which leaves room for lag and for positions missed between polls, but it must pass clearly
    // to both sides of the midpoint.
    STEP(highest > 1500 && lowest < 900, "the rod follows the sine",
         QStringLiteral("between %1 and %2").arg(lowest).arg(highest));

    ProgramUser::click(u.f.widget<QPushButton>(QStringLiteral("pushButton_EStop")));
    // Read straight after the click, with no wait: the button's handler itself has to clear the
    // flag, not a later tick.
    STEP(w->patternRunning == 0, "急停 stops the pattern", QStringLiteral("still running"));
    STEP(u.f.waitForRequest([](const SimulatedRequest& r) { return isControl(r, CKestro_RV::OP_STOP); }),
         "急停's stop command on the wire", QStringLiteral("none came"));
    // Let set-points already under way arrive, then the line carries status requests only.
    ProgramFixture::settle(300);
    // One snapshot serves all the counts below, so the index of the stop stays valid while new
    // requests keep arriving.
    const QList<SimulatedRequest> log = u.f.sim->requests();
    int stopAt = -1;
    // Stops at the first stop command, so anything sent between it and a repeated stop still
    // counts as sent afterwards.
    for (int i = 0; i < log.size() && stopAt < 0; ++i) {
        if (isControl(log[i], CKestro_RV::OP_STOP))
            stopAt = i;
    }
    // Guards the next check against passing for nothing: silence after the stop means something
    // only if set-points were flowing before it.
    int servoBefore = 0;
    for (int i = 0; i < stopAt; ++i)
        servoBefore += log[i].cmd == CKestro_RV::FRAME_CMD_SERVO ? 1 : 0;
    STEP(servoBefore >= 20, "the pattern's set-points", QStringLiteral("%1 before the stop").arg(servoBefore));
    QStringList after;
    // Whatever is not a status request is noted as command in hex, a slash and the register in
    // decimal. A late set-point or even a second stop command would appear here.
    for (int i = stopAt + 1; i < log.size(); ++i) {
        if (!isControl(log[i], CKestro_RV::OP_STATUS))
            after << QStringLiteral("%1/%2").arg(log[i].cmd, 0, 16).arg(log[i].reg);
    }
    STEP(after.isEmpty(), "nothing but status requests after 急停", after.join(QLatin1Char(' ')));
    // The difference includes the stop itself, so more than 5 means at least five requests after
    // it: a stop at index 40 in a log of 46 gives 6, with five behind it.
    STEP(log.size() - stopAt > 5, "the status loop goes on after 急停",
         QStringLiteral("%1 requests after the stop").arg(log.size() - stopAt - 1));
    // The first pause let late set-points arrive; this second one looks for a cycle count that
    // goes on although the pattern has stopped.
    const QString cellAfter = cycleCell->text();
    ProgramFixture::settle(300);
    STEP(cycleCell->text() == cellAfter, "the cycle cell stands after 急停", text(cycleCell->text()));
}

void TestE2eUserTasks::parameterTableChangesTheIdTo9()
{
    ProgramUser u;
    const QString failure = u.connect();
    STEP(failure.isEmpty(), "连接", failure);
    CParaTable_Kst* para = u.w->paraTable;
    QTableWidget* t = para->p_tableWidget;

    // The read comes first because it fills the table: the ID cell must show the drive's present 1
    // before it is overwritten.
    ProgramUser::click(para->pushButton_read);
    STEP(u.f.answerer.waitForCount(1), "读取 answers", QStringLiteral("no box"));
    STEP(u.f.answerer.last().text == QStringLiteral("参数读取成功"), "读取 answers", text(u.f.answerer.last().text));
    STEP(t->item(0, 1) && t->item(0, 1)->text() == QStringLiteral("1"), "the ID cell after 读取",
         t->item(0, 1) ? text(t->item(0, 1)->text()) : QStringLiteral("no cell"));

    // Forgets the read's box, so that the wait for one box after the click can only be met by the
    // write's answer.
    u.f.answerer.clear();
    STEP(ProgramUser::typeIntoCell(t, 0, 1, QStringLiteral("9")), "typing 9 into the ID cell",
         text(t->item(0, 1)->text()));
    STEP(para->p_setButton.size() > 0 && para->p_setButton[0], "the ID row's set button", QStringLiteral("none"));
    ProgramUser::click(para->p_setButton[0]);
    STEP(u.f.answerer.waitForCount(1), "the write's answer", QStringLiteral("no box"));
    const QString answer = u.f.answerer.last().text;
    // The box's text is not judged, only shown on failure; what decides is the ID that the
    // simulated drive now holds.
    STEP(ProgramFixture::waitUntil([&u] { return u.f.sim->driveIds() == QList<int>{9}; }), "the drive takes ID 9",
         QStringLiteral("drive IDs %1, box %2").arg(u.f.sim->driveIds().value(0)).arg(text(answer)));
    STEP(u.w->drive->deviceId == 9, "the program addresses 9", QString::number(u.w->drive->deviceId));

    // From here on the drive answers under 9.
    u.f.sim->clearLog();
    // The wait comes before the address check because an empty log would pass it. With the log
    // cleared above, requests sent to the old ID during the change do not count.
    STEP(u.f.waitForRequests(20), "status requests go on", QString::number(u.f.sim->requestCount()));
    const QString others = otherAddresses(*u.f.sim, 9);
    STEP(others.isEmpty(), "every request goes to 9", others);
    STEP(u.waitForLink(u.f.pty.slavePath() + QStringLiteral(",115200,DI:9")), "status bar under ID 9",
         QStringLiteral("link %1, port %2").arg(text(u.w->statusLink->text()), text(u.w->statusPort->text())));
    STEP(u.f.statusRoundTrip(), "the drive answers under 9", QStringLiteral("no reply"));
}

void TestE2eUserTasks::calibrationGoesToASecondDrive()
{
    ProgramUser u;
    loadTable(*u.f.sim);
    const QByteArray table = CalibrationTables::bytesOf(u.f.sim->registers());
    // The second drive sits on a line of its own with the same ID 1, so only the port tells the
    // two apart. The pair is declared before the drive that uses it and is therefore destroyed
    // after it.
    PtyPair secondLine;
    SimulatedDriveLine second(secondLine, 1);
    // The tables must differ beforehand, or their equality at the end would prove nothing about
    // the import.
    STEP(CalibrationTables::bytesOf(second.registers()) != table, "a second drive with another table", QStringLiteral("same"));
    QTemporaryDir dir;

    QString failure = u.connect();
    STEP(failure.isEmpty(), "连接 to the first drive", failure);
    // Queued before the click so that the answer is ready when the dialog asks. What is queued is
    // a directory: the program names the file itself, and the test finds it by listing the
    // directory.
    u.f.answerer.queueFileName(dir.path());
    ProgramUser::click(u.f.widget<QPushButton>(QStringLiteral("pushButton_readClibData")));
    QStringList files;
    // The wait's own result is dropped, since the step after it checks the list: a timeout leaves
    // it empty and more than one file fails as well. That check is also what permits files.first()
    // below.
    ProgramFixture::waitUntil([&] {
        files = QDir(dir.path()).entryList(QDir::Files);
        return !files.isEmpty();
    });
    STEP(files.size() == 1, "导出标定数据文件 writes one file",
         QStringLiteral("%1 files; boxes: %2").arg(files.size()).arg(u.f.answerer.texts().join(QLatin1Char('|'))));
    const QString exported = QDir(dir.path()).filePath(files.first());

    failure = u.connect(secondLine.slavePath(), QStringLiteral("115200"));
    STEP(failure.isEmpty(), "连接 to the second drive", failure);
    STEP(u.waitForLink(secondLine.slavePath() + QStringLiteral(",115200,DI:1")), "status bar on the second drive",
         text(u.w->statusPort->text()));
    // Clearing restarts the count, so the two answers awaited below both come from the import and
    // none from the export.
    u.f.answerer.clear();
    u.f.answerer.queueFileName(exported);
    ProgramUser::click(u.f.widget<QPushButton>(QStringLiteral("pushButton_loadClibData")));
    STEP(u.f.answerer.waitForCount(2, ProgramFixture::kWaitMs), "导入标定数据文件 ends with the drive's answer",
         u.f.answerer.texts().join(QLatin1Char('|')));
    STEP(u.f.answerer.last().text == QStringLiteral("参数保存成功！"), "the drive saved the table",
         text(u.f.answerer.last().text));
    STEP(CalibrationTables::bytesOf(second.registers()) == table, "both tables equal",
         QString::fromLatin1(CalibrationTables::bytesOf(second.registers()).toHex()));
    // The drive keeps stored registers apart from its working ones, so this tells a saved table
    // from one that was merely written.
    STEP(CalibrationTables::bytesOf(second.storedRegisters()) == table, "the second drive stored it",
         QString::fromLatin1(CalibrationTables::bytesOf(second.storedRegisters()).toHex()));
    // Shows that the import went to the newly connected port and did not touch the drive connected
    // before.
    STEP(CalibrationTables::bytesOf(u.f.sim->registers()) == table, "the first drive kept its table", QStringLiteral("changed"));
}

void TestE2eUserTasks::connectMultipleListsBothAndSelects7()
{
    ProgramFixture::Options o;
    // IDs 3 and 7 lie inside the range 1-10 with unanswered addresses before, between and after
    // them, so the scan has to get past silence to find both.
    o.driveId = 3;
    ProgramUser u(o);
    u.f.sim->addDrive(7);
    MainWindow* w = u.w;

    const QString menuFailure = u.chooseMenu(QStringLiteral("连接设备"), QStringLiteral("连接多个"));
    STEP(menuFailure.isEmpty(), "连接多个", menuFailure);
    STEP(ProgramFixture::waitUntil([w] { return w->rangeSearchDialog && w->rangeSearchDialog->isVisible(); }),
         "连接多个 opens the scan", QStringLiteral("no dialog"));
    form_connect_mult* dialog = w->rangeSearchDialog;
    // The pseudo-terminal's path is added first, so that the list has an entry for it to choose.
    dialog->portCombo->addItem(u.f.pty.slavePath());
    STEP(ProgramUser::choose(dialog->portCombo, u.f.pty.slavePath()), "the port", dialog->portCombo->currentText());
    STEP(ProgramUser::choose(dialog->baudCombo, QStringLiteral("115200")), "the rate", dialog->baudCombo->currentText());
    auto* range = dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_ID"));
    ProgramUser::type(range, QStringLiteral("1-10"));
    ProgramUser::click(dialog->findChild<QPushButton*>(QStringLiteral("Button_search")));
    STEP(ProgramFixture::waitUntil([dialog] { return !dialog->isVisible(); }), "the scan ends",
         QStringLiteral("the dialog stayed open"));
    const QStringList entries = u.f.deviceEntries();
    // The extra parentheses are needed: braces do not shield a comma from the preprocessor, which
    // would otherwise split the two-entry list into separate macro arguments.
    STEP((entries == QStringList{QStringLiteral("ID-3"), QStringLiteral("ID-7")}), "both drives listed",
         entries.join(QLatin1Char('|')));

    auto* list = u.f.widget<QListView>(QStringLiteral("listView"));
    // Row 1 is ID-7, as the order checked just above guarantees.
    const QModelIndex seven = w->deviceModel->index(1, 0);
    // The click goes to the viewport because an item view receives its mouse events there, and
    // visualRect() gives its rectangle in viewport coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(seven).center());
    STEP(w->drive->deviceId == 7, "a click selects 7", QString::number(w->drive->deviceId));
    STEP(w->currentRow == 1, "the entry in use", QString::number(w->currentRow));
    STEP(u.waitForLink(u.f.pty.slavePath() + QStringLiteral(",115200,DI:7")), "status bar on 7",
         QStringLiteral("link %1, port %2").arg(text(w->statusLink->text()), text(w->statusPort->text())));
    // Drops the scan's requests to other addresses, which would fail the check that only 7 is
    // addressed.
    u.f.sim->clearLog();
    STEP(u.f.waitForRequests(10), "status requests go on", QString::number(u.f.sim->requestCount()));
    const QString others = otherAddresses(*u.f.sim, 7);
    STEP(others.isEmpty(), "requests go to 7 only", others);
}

void TestE2eUserTasks::commandTestPassesAllNineSteps_data()
{
    // Qt Test pairs this function with the test by the _data suffix and runs the test once per
    // row, each time with a new window and drive.
    QTest::addColumn<int>("replyDelayMs");
    QTest::newRow("prompt drive") << 0;
    // Slower than the pacer's period at this rate (20 ms): its status requests go out
    // between a step's command and the reply.
    QTest::newRow("drive answering after 30 ms") << 30;
    // Later than the window's own 100 ms tick: a step's command goes out twice.
    QTest::newRow("drive answering after 100 ms") << 100;
}

void TestE2eUserTasks::commandTestPassesAllNineSteps()
{
    QFETCH(int, replyDelayMs);
    ProgramUser u;
    const QString failure = u.connect();
    STEP(failure.isEmpty(), "连接", failure);
    // Set only after connecting, so that the delay bears on the test steps and not on the search.
    u.f.sim->setReplyDelay(replyDelayMs);
    const QString menuFailure = u.chooseMenu(QStringLiteral("调试与测试"), QStringLiteral("通讯命令测试"));
    STEP(menuFailure.isEmpty(), "通讯命令测试", menuFailure);
    MainWindow* w = u.w;
    STEP(ProgramFixture::waitUntil([w] { return w->testWindow && w->testWindow->isVisible(); }),
         "the test window opens", QStringLiteral("none"));
    testFun* window = w->testWindow;
    // The timer is looked up by type alone among the window's direct children. Its activity serves
    // as the sign of a run: active after the start button, inactive once the last step is over.
    auto* timer = window->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    ProgramUser::click(window->findChild<QPushButton*>(QStringLiteral("btn_start")));
    STEP(timer && timer->isActive(), "开始测试", QStringLiteral("the steps do not run"));
    // Nine steps of at most 600 ms each.
    const bool ended = ProgramFixture::waitUntil([timer] { return !timer->isActive(); }, 9 * 600 + ProgramFixture::kWaitMs);
    // Collected before the check, so that a run which does not end still reports how far its steps
    // came.
    const QStringList icons = IconNames::stepIconsOf(window);
    STEP(ended, "the run ends", icons.join(QLatin1Char(' ')));
    // Ten icons are expected, nine passes and the spare row. The spelling "comfirm" is the icon's
    // name as the program reports it and has to match exactly.
    QStringList expected;
    for (int i = 0; i < 9; ++i)
        expected << QStringLiteral("comfirm");
    expected << QStringLiteral("fail"); // "备用" has no command
    STEP(icons == expected, "all nine steps pass", icons.join(QLatin1Char(' ')));
    window->close();
}

void TestE2eUserTasks::firmwareReachesTheBootLoaderIntact()
{
    ProgramUser u;
    PtyPair loaderLine;
    SimulatedBootLoader loader(loaderLine);
    QByteArray image(5000, Qt::Uninitialized);
    // As 37 is odd, any 256 consecutive bytes hold every value once, 0x00 and 0xFF included, so a
    // byte that the transfer cannot carry would show. The image starts 11, 48, 85.
    for (int i = 0; i < image.size(); ++i)
        image[i] = char((i * 37 + 11) & 0xFF);
    loader.setExpectedImage(image);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("firmware.bin"));
    STEP(TestFiles::write(file, image), "an image file", file);

    const QString menuFailure = u.chooseMenu(QStringLiteral("固件升级"), QStringLiteral("固件升级"));
    STEP(menuFailure.isEmpty(), "固件升级", menuFailure);
    MainWindow* w = u.w;
    STEP(ProgramFixture::waitUntil([w] { return w->firmwareDialog && w->firmwareDialog->isVisible(); }),
         "the firmware dialog opens", QStringLiteral("none"));
    Firmware_update* dialog = w->firmwareDialog;
    auto* ports = dialog->findChild<QComboBox*>(QStringLiteral("comboBox_com"));
    ports->addItem(loaderLine.slavePath());
    STEP(ProgramUser::choose(ports, loaderLine.slavePath()), "the boot loader's port", ports->currentText());
    ProgramUser::click(dialog->findChild<QPushButton*>(QStringLiteral("Button_openCom")));
    // The line's rate turning to 115200 is what shows, from the far end, that the dialog opened
    // and configured the port.
    STEP(loaderLine.waitForBaudRate(115200, ProgramFixture::kWaitMs), "the port opens",
         QString::number(loaderLine.slaveBaudRate()));
    u.f.answerer.queueFileName(file);
    ProgramUser::click(dialog->findChild<QPushButton*>(QStringLiteral("Button_OpenFile")));
    STEP(u.f.answerer.waitForCount(1), "the image is chosen", QStringLiteral("no file dialog"));
    STEP(!dialog->findChild<FirmwareHexView*>(QStringLiteral("fileViewPlainTextEdit"))->toPlainText().isEmpty(),
         "the image is shown", QStringLiteral("empty view"));

    // Sent only now, with the port open and the image chosen, because the dialog needs both to
    // answer the request.
    loader.sendStartRequest(); // the drive powers up in its boot loader
    STEP(loader.waitForCount(SimulatedBootLoader::Kind::EndMarker, 1, 30000), "the transfer ends",
         QStringLiteral("%1 blocks").arg(loader.count(SimulatedBootLoader::Kind::Block)));
    // The last block is filled up with 0xFF. For 5000 bytes, (5000 + 1023) / 1024 gives 5 blocks
    // or 5120 bytes, hence 120 bytes of padding; a size that is already a multiple of 1024 gets
    // none.
    const QByteArray padded = image + QByteArray((image.size() + 1023) / 1024 * 1024 - image.size(), char(0xFF));
    STEP(loader.image() == padded, "the image arrives intact",
         QStringLiteral("%1 bytes accepted").arg(loader.image().size()));
    // The image can be right even if a block was faulty and had to be sent again; this loop
    // demands that none was.
    for (const SimulatedBootLoader::Received& r : loader.received(SimulatedBootLoader::Kind::Block))
        STEP(r.fault.isEmpty(), "every block checks", r.fault);
    auto* status = dialog->findChild<QLabel*>(QStringLiteral("label_Status"));
    STEP(ProgramFixture::waitUntil([status] { return status->text() == QStringLiteral("数据已全部发送完成"); }),
         "the dialog reports the end", text(status->text()));
    dialog->close();
}

void TestE2eUserTasks::englishAndBack()
{
    ProgramUser u;
    // This list is the reference for both directions: most of it must change in English, and the
    // way back must restore it.
    const QStringList chinese = visibleTexts(u);
    STEP(chinese.contains(QStringLiteral("pushButton_EStop=急停")), "start in Chinese", chinese.join(QLatin1Char('|')));

    QString failure = u.chooseMenu(QStringLiteral("语言(Language)"), QStringLiteral("英文(English)"));
    STEP(failure.isEmpty(), "英文(English)", failure);
    // The menus of the previous build go once control is back in the event loop.
    ProgramFixture::waitUntil([&u] { return u.menuTitles().size() == 5; });
    const QStringList english = visibleTexts(u);
    STEP(u.menuTitles().value(0) == QStringLiteral("Connect device"), "English menus", u.menuTitles().join(QLatin1Char('|')));
    STEP(english.contains(QStringLiteral("pushButton_EStop=EStop")), "English buttons", english.join(QLatin1Char('|')));
    // Compares position by position up to the shorter list. At least half must differ, rounded
    // down: 15 of 31. Texts that read alike in both languages therefore do not fail the step.
    int changed = 0;
    for (int i = 0; i < qMin(chinese.size(), english.size()); ++i)
        changed += chinese.at(i) != english.at(i) ? 1 : 0;
    STEP(changed >= chinese.size() / 2, "most texts change",
         QStringLiteral("%1 of %2").arg(changed).arg(chinese.size()));

    // The menu is now addressed by its English titles, so this call also depends on the first
    // switch having worked.
    failure = u.chooseMenu(QStringLiteral("Language(语言)"), QStringLiteral("Chinese(中文)"));
    STEP(failure.isEmpty(), "Chinese(中文)", failure);
    ProgramFixture::waitUntil([&u] { return u.menuTitles().size() == 5; });
    const QStringList back = visibleTexts(u);
    // The Chinese file has no translation for the import button: the English translator,
    // which stays installed, answers for it.
    const QString importButton = QStringLiteral("pushButton_loadClibData=");
    QStringList differing;
    // Runs to the longer list; value() gives an empty string past the end, so a missing or extra
    // text is reported as a difference instead of being overlooked.
    for (int i = 0; i < qMax(chinese.size(), back.size()); ++i) {
        const QString was = chinese.value(i);
        const QString is = back.value(i);
        // The condition picks the expected text: for the import button the English one, for
        // anything else the text from the start.
        if (was.startsWith(importButton) ? is != importButton + QStringLiteral("Import calib data file") : was != is)
            differing << was + QStringLiteral(" -> ") + is;
    }
    STEP(differing.isEmpty(), "back to the Chinese texts", differing.join(QLatin1Char('|')));
}

void TestE2eUserTasks::closeEndsTheProcess()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("closing a window as a window manager does needs an X display: runs in the Xvfb pass");
    QProcess program;
    program.setProgram(QStringLiteral(KST_PROGRAM_PATH));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set explicitly so that the child opens its window on the X display where the closer looks
    // for it; the rest of the environment, DISPLAY included, is inherited.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(env);
    program.start();
    STEP(program.waitForStarted(ProgramFixture::kWaitMs), "start", program.errorString());

    X11WindowCloser closer;
    STEP(closer.isOpen(), "the X display", closer.error());
    const qint64 pid = program.processId();
    // windowsOf() counts only windows that are viewable and accept the close message, so once this
    // holds the later close has something to act on.
    STEP(ProgramFixture::waitUntil([&] { return closer.windowsOf(pid) > 0; }, 30000), "the window appears",
         QString::fromLocal8Bit(program.readAllStandardError()));
    // Its threads and status loop run for a while.
    ProgramFixture::settle(1000);
    STEP(program.state() == QProcess::Running, "runs", QString::fromLocal8Bit(program.readAllStandardError()));
    // Linux lists one directory per thread here. Three stands for the main, device and pacer
    // threads; it is a lower bound because libraries may start threads of their own.
    const int threads = QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    STEP(threads >= 3, "the device and pacer threads run", QString::number(threads));

    // The clock starts before the message is sent, so the logged time includes finding the window.
    QElapsedTimer clock;
    clock.start();
    STEP(closer.closeWindowsOf(pid) > 0, "close the window", closer.error());
    const bool ended = program.waitForFinished(2000);
    const qint64 took = clock.elapsed();
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    // A process that hangs is killed before the step below returns from the scenario, so it does
    // not linger on the display.
    if (!ended) {
        program.kill();
        program.waitForFinished(ProgramFixture::kWaitMs);
    }
    STEP(ended, "the process ends within 2 s of the close", QStringLiteral("still running; stderr: ") + errors);
    // The exit status is tested first because exitCode() means something only after a normal exit.
    STEP(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, "exit code 0",
         QStringLiteral("status %1, code %2; stderr: %3").arg(program.exitStatus()).arg(program.exitCode()).arg(errors));
    // The exit code is not enough on its own: UndefinedBehaviorSanitizer by default prints its
    // "runtime error:" line and lets the program go on, so stderr is searched as well.
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer", "runtime error:",
                               "QThread: Destroyed while thread is still running"})
        STEP(!errors.contains(QLatin1String(report)), "no thread left and no sanitizer report", errors);
    qInfo("the process ended %lld ms after the close", took);
}

QTEST_MAIN(TestE2eUserTasks)
#include "tst_e2e_user_tasks.moc"
