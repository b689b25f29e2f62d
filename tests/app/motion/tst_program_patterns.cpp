// Motion patterns run by the program against the simulated drive on the pty: the
// table's row read by the start, the set-points on the wire and the rod following them,
// a blocking parameter read while a pattern runs, and a new search, which leaves the
// drive it finds alone.

#include <QtTest>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>

#include <memory>

#include "CKestro_RV.h"
#include "CParaTable_Kst.h"
#include "MotionTableRow.h"
#include "ProgramFixture.h"
#include "form_connect.h"
#include "form_connect_mult.h"
#include "mainwindow.h"
#include "mytimer.h"

namespace {
// Picks the dialog that runs the search: Single goes through form_connect, Range through
// form_connect_mult with an ID range typed in.
enum class Search { Single, Range };
// What waits for the drive in use when the search begins.
enum class Pending { RunningPattern, MotionCommand };
}
// addColumn and QFETCH store values by meta-type, so both enums are declared here, outside the
// unnamed namespace, before the data functions use them.
Q_DECLARE_METATYPE(Search)
Q_DECLARE_METATYPE(Pending)

class TestProgramPatterns : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around each data row as well as each plain test, so a row
    // never sees the window, pacer or simulated drive of the row before.
    void init();
    void cleanup();

    void startReadsTheTable_data();
    void startReadsTheTable();
    void secondStartRestartsAndStopEnds();
    void triangleOnTheWire();
    void reciprocatingOnTheWire();
    void unreadablePeriodRestsAndPolls_data();
    void unreadablePeriodRestsAndPolls();
    void parameterReadWhileAPatternRuns();
    void newSearchLeavesTheFoundDriveAlone_data();
    void newSearchLeavesTheFoundDriveAlone();

private:
    // Puts a pattern and its five texts into the main window as a user would; nothing reaches the
    // pacer until the start button is clicked.
    void fill(const MotionPattern::TableRow& row);
    void openLine();

    // Owned from init to cleanup; the tests and helpers may use it freely in between.
    std::unique_ptr<ProgramFixture> f_;
};

void TestProgramPatterns::init()
{
    f_ = std::make_unique<ProgramFixture>();
}

void TestProgramPatterns::cleanup()
{
    // Runs after a failed test too, so the fixture is gone before the next init builds a new one.
    f_.reset();
}

void TestProgramPatterns::fill(const MotionPattern::TableRow& row)
{
    QTableWidget* t = f_->window->tableWidget_moveSet;
    f_->window->patternCombo->setCurrentIndex(row.patternIndex);
    // The order must match the table's columns 1 to 5 in row 1; column 0 is left alone. The texts
    // go in unparsed, so a row can hold "abc" or "inf".
    const QString cells[5] = {row.max, row.min, row.interval, row.period, row.count};
    for (int c = 0; c < 5; ++c)
        t->item(1, c + 1)->setText(cells[c]);
}

void TestProgramPatterns::openLine()
{
    QVERIFY(f_->openLine());
    QVERIFY(f_->waitUntilOperable());
}

void TestProgramPatterns::startReadsTheTable_data()
{
    QTest::addColumn<MotionPattern::TableRow>("row");
    // The start may rewrite the interval cell, so its text is checked apart from the number the
    // pacer gets.
    QTest::addColumn<QString>("intervalCell");   // after the start
    QTest::addColumn<int>("pattern");
    QTest::addColumn<float>("posA");
    QTest::addColumn<float>("posB");
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<float>("waveTime");
    QTest::addColumn<int>("cyclesWanted");

    // posA takes the min and posB the max; the period of 4000 ms becomes a waveTime of 4 s.
    QTest::newRow("reciprocating, columns in order")
        << tableRow(0, "1800", "200", "1500", "4000", "7") << "1500" << 0 << 200.f << 1800.f << 1500 << 4.f << 7;
    QTest::newRow("triangle, interval 50 shows 100")
        << tableRow(1, "2000", "0", "50", "5000", "20") << "100" << 1 << 0.f << 2000.f << 100 << 5.f << 20;
    // The sine takes neither end of the range: max 2000 and min 0 give 1000 for both posA and
    // posB. Text that is no number ends at the same 100 as an interval that is too small.
    QTest::newRow("sine, interval text shows 100")
        << tableRow(2, "2000", "0", "abc", "5000", "3") << "100" << 2 << 1000.f << 1000.f << 100 << 5.f << 3;
    // With a = 5 s from the period and c = 2 s from the interval, 2 * 5 + 2 gives 12 s.
    QTest::newRow("parabola: wave part 2a + c")
        << tableRow(3, "2000", "0", "2000", "5000", "1") << "2000" << 3 << 0.f << 2000.f << 2000 << 12.f << 1;
    // The max is held as a signed 16-bit value: 40000 - 65536 = -25536.
    QTest::newRow("max 40000 is -25536")
        << tableRow(0, "40000", "0", "2000", "5000", "20") << "2000" << 0 << 0.f << -25536.f << 2000 << 5.f << 20;
}

void TestProgramPatterns::startReadsTheTable()
{
    QFETCH(MotionPattern::TableRow, row);

    fill(row);
    // No port is open here: reading the table and marking the pattern as running need no drive.
    // The click runs its slot before it returns, so the results can be compared at once.
    f_->window->startButton->click();
    QCOMPARE(int(f_->window->patternRunning), 1);
    QTEST(f_->window->tableWidget_moveSet->item(1, 3)->text(), "intervalCell");
    const mytimer* p = f_->window->pacer;
    QTEST(int(p->pattern), "pattern");
    QTEST(p->posA, "posA");
    QTEST(p->posB, "posB");
    QTEST(p->intervalMs, "intervalMs");
    QTEST(p->waveTime, "waveTime");
    QTEST(p->cyclesWanted, "cyclesWanted");
    // The count names the cycle in progress, so it is 1 before any cycle has finished.
    QCOMPARE(int(p->cycleCount), 1);
}

void TestProgramPatterns::secondStartRestartsAndStopEnds()
{
    openLine();
    fill(tableRow(1, "2000", "0", "100", "1000", "20"));
    f_->window->startButton->click();
    // The count has to pass 1 first, or the restart's return to 1 could not be told from a start
    // that changed nothing. Twenty cycles of about 1.1 s leave the pattern running meanwhile.
    QVERIFY(f_->waitUntil([this] { return f_->window->pacer->cycleCount >= 2; }));
    // A start while running takes the new row and counts from 1; nothing stops first.
    fill(tableRow(2, "1500", "500", "100", "1000", "20"));
    f_->window->startButton->click();
    QCOMPARE(int(f_->window->patternRunning), 1);
    QCOMPARE(int(f_->window->pacer->cycleCount), 1);
    QCOMPARE(int(f_->window->pacer->pattern), 2);

    f_->window->stopButton->click();
    QCOMPARE(int(f_->window->patternRunning), 0);
    // Set-points already on their way may still arrive; nothing new is sent.
    QVERIFY(f_->drainQueuedCommands());
    f_->sim->clearLog();
    // Ten fresh status requests prove that the pacer is still ticking and sending, which gives the
    // missing set-points below their meaning.
    QVERIFY(f_->waitUntil([this] { return f_->statusRequestCount() >= 10; }));
    QCOMPARE(f_->requestsOf(CKestro_RV::FRAME_CMD_SERVO).size(), 0);
}

void TestProgramPatterns::triangleOnTheWire()
{
    openLine();
    f_->sim->clearLog();
    // Two cycles of 3 s up and down and 100 ms of rest.
    fill(tableRow(1, "2000", "0", "100", "3000", "2"));
    f_->window->startButton->click();
    int highestRod = 0;
    // The condition is evaluated repeatedly while waiting, so it also samples the rod. The pattern
    // ends near 0, so the peak could not be read afterwards.
    QVERIFY(f_->waitUntil([&] {
        highestRod = qMax(highestRod, f_->sim->position());
        return f_->window->patternRunning == 0;
    }));
    // The count stays at the wanted number when the pattern ends; it does not step on to 3.
    QCOMPARE(int(f_->window->pacer->cycleCount), 2);
    // Set-points may still be queued when patternRunning drops to 0; the log is read only after
    // they and their status requests have gone out.
    QVERIFY(f_->drainQueuedCommands());

    const QList<SimulatedRequest> log = f_->sim->requests();
    QList<int> points;
    for (int i = 0; i < log.size(); ++i) {
        if (log[i].cmd != CKestro_RV::FRAME_CMD_SERVO)
            continue;
        QCOMPARE(log[i].reg, 55);
        points.append(ProgramFixture::wordOf(log[i]));
        // Each set-point is followed by a status request.
        QVERIFY(i + 1 < log.size());
        QCOMPARE(ProgramFixture::controlOpcode(log[i + 1]), int(CKestro_RV::OP_STATUS));
    }
    // A loose lower bound: six seconds of motion at one set-point per 10 ms tick would give about
    // 600.
    QVERIFY2(points.size() >= 100, qPrintable(QString::number(points.size())));
    // Up, down, up, down: three turns, within the table's range.
    int turns = 0;
    // 0 until the first move. Equal neighbours leave it unchanged, so a rest at the bottom is no
    // turn by itself: 5, 0, 0, 5 counts one turn, at the second 5.
    int direction = 0;
    for (int i = 1; i < points.size(); ++i) {
        QVERIFY(points[i] >= 0 && points[i] <= 2000);
        const int d = points[i] > points[i - 1] ? 1 : points[i] < points[i - 1] ? -1 : 0;
        if (d != 0 && direction != 0 && d != direction)
            ++turns;
        if (d != 0)
            direction = d;
    }
    QCOMPARE(turns, 3);
    QVERIFY(*std::max_element(points.begin(), points.end()) >= 1900);
    // Bounds allow for late ticks on a busy machine (1333 units/s).
    QVERIFY2(points.first() <= 200, qPrintable(QString::number(points.first())));
    // At 1333 units/s, 200 units are about 150 ms of lateness.
    QVERIFY2(points.last() <= 200, qPrintable(QString::number(points.last())));
    // The simulated rod followed the set-points up and back.
    QVERIFY2(highestRod >= 1500, qPrintable(QString::number(highestRod)));
    QVERIFY(qAbs(f_->sim->position() - points.last()) <= 50);
}

void TestProgramPatterns::reciprocatingOnTheWire()
{
    openLine();
    f_->sim->clearLog();
    fill(tableRow(0, "1600", "400", "300", "5000", "3"));
    f_->window->startButton->click();
    QVERIFY(f_->waitUntil([this] { return f_->window->patternRunning == 0; }));
    QVERIFY(f_->drainQueuedCommands());

    QList<int> positions;
    // Position commands are judged by their order and value alone; their timing is not checked.
    for (const SimulatedRequest& r : f_->requestsOf(CKestro_RV::FRAME_CMD_POS))
        positions.append(ProgramFixture::wordOf(r));
    // Each of the three cycles goes to posB (one or more ticks near 300 ms), then posA once.
    QCOMPARE(positions.count(400), 3);
    QCOMPARE(positions.last(), 400);
    // Walks the list as runs: highs counts the 1600s since the last 400, and each 400 closes a
    // cycle. 1600, 1600, 400 is one good cycle; 400, 400 fails at the second 400.
    int cycle = 0;
    int highs = 0;
    for (int v : positions) {
        if (v == 1600) {
            ++highs;
        } else {
            QCOMPARE(v, 400);
            QVERIFY2(highs >= 1, qPrintable(QString("cycle %1 never went to 1600").arg(cycle + 1)));
            highs = 0;
            ++cycle;
        }
    }
    // The rod needs time to travel after the last command, so its arrival is waited for.
    QVERIFY(f_->waitUntil([this] { return qAbs(f_->sim->position() - 400) <= 5; }));
}

void TestProgramPatterns::unreadablePeriodRestsAndPolls_data()
{
    QTest::addColumn<int>("pattern");
    QTest::addColumn<QString>("period");
    QTest::newRow("triangle, inf") << 1 << "inf";
    // 1e40 is a finite number as a double but lies beyond the range of a float, about 3.4e38.
    QTest::newRow("triangle, 1e40") << 1 << "1e40";
    QTest::newRow("sine, nan") << 2 << "nan";
    QTest::newRow("sine, negative") << 2 << "-5000";
    QTest::newRow("triangle, -inf") << 1 << "-inf";
}

void TestProgramPatterns::unreadablePeriodRestsAndPolls()
{
    QFETCH(int, pattern);
    QFETCH(QString, period);
    openLine();
    f_->sim->clearLog();
    // The period reads as 0: three cycles of a 300 ms rest each, with status requests.
    fill(tableRow(pattern, "2000", "0", "300", period, "3"));
    QElapsedTimer ran;
    ran.start();
    f_->window->startButton->click();
    QVERIFY(f_->waitUntil([this] { return f_->window->patternRunning == 0; }));
    const qint64 ranMs = ran.elapsed();
    // Taken before the queue is drained, so that status requests sent after the pattern's end do
    // not add to the count.
    const int polled = f_->statusRequestCount();
    QCOMPARE(int(f_->window->pacer->cycleCount), 3);
    // Three rests of 300 ms make 900 ms; 50 ms are allowed for timer inaccuracy.
    QVERIFY2(ranMs >= 850, qPrintable(QString::number(ranMs)));
    // The slow poll of about 8 a second would give only some 7 requests in 900 ms, so 15 shows the
    // faster polling of a drive in use.
    QVERIFY2(polled >= 15, qPrintable(QString::number(polled)));
    QVERIFY(f_->drainQueuedCommands());
    QCOMPARE(f_->requestsOf(CKestro_RV::FRAME_CMD_SERVO).size(), 0);
}

void TestProgramPatterns::parameterReadWhileAPatternRuns()
{
    openLine();
    f_->window->patternCombo->setCurrentIndex(1);
    f_->window->startButton->click();
    // Set-points must already be flowing, so that the blocking reads really meet a running
    // pattern.
    QVERIFY(f_->waitUntil([this] { return f_->requestsOf(CKestro_RV::FRAME_CMD_SERVO).size() >= 5; }));
    f_->sim->clearLog();

    // The table's read: blocking reads in the device thread while the pacer ticks.
    f_->window->paraTable->on_pushButton_read_clicked_SLot();
    QCOMPARE(f_->answerer.messageBoxCount(), 0);

    const QByteArray image(reinterpret_cast<const char*>(f_->window->drive->registerImage), 256);
    const QByteArray sim = f_->sim->registers();
    // Pairs of first byte and length within the 256-byte image; {24, 10} covers bytes 24 to 33.
    // Bytes outside these blocks are not compared.
    const int blocks[][2] = {{2, 2}, {4, 2}, {6, 6}, {12, 2}, {24, 10}, {49, 2},
                             {67, 4}, {80, 2}, {88, 6}, {96, 4}, {100, 2}};
    for (const auto& b : blocks)
        QVERIFY2(image.mid(b[0], b[1]) == sim.mid(b[0], b[1]), qPrintable(QString("register %1").arg(b[0])));
    // The cell's text may follow the read with a delay, so the comparison is retried while events
    // are processed.
    QTRY_COMPARE_WITH_TIMEOUT(f_->window->paraTable->p_tableWidget->item(0, 1)->text(), QStringLiteral("1"),
                              ProgramFixture::kWaitMs);

    // While the reads ran the pacer kept to its slow poll.
    const QList<SimulatedRequest> log = f_->sim->requests();
    qint64 firstRead = -1;
    qint64 lastRead = -1;
    for (const SimulatedRequest& r : log) {
        if (r.cmd == CKestro_RV::FRAME_CMD_READ) {
            if (firstRead < 0)
                firstRead = r.timeMs;
            lastRead = r.timeMs;
        }
    }
    // Without this check a log with no reads would leave both times at -1, and the loop below
    // would pass for every set-point.
    QVERIFY(firstRead >= 0);
    for (const SimulatedRequest& r : log)
        QVERIFY(r.cmd != CKestro_RV::FRAME_CMD_SERVO || r.timeMs < firstRead || r.timeMs > lastRead);
    // ... and the pattern goes on afterwards.
    f_->sim->clearLog();
    QVERIFY(f_->waitUntil([this] { return f_->requestsOf(CKestro_RV::FRAME_CMD_SERVO).size() >= 5; }));
}

void TestProgramPatterns::newSearchLeavesTheFoundDriveAlone_data()
{
    QTest::addColumn<Search>("search");
    QTest::addColumn<Pending>("pending");
    QTest::newRow("single search, sine running") << Search::Single << Pending::RunningPattern;
    QTest::newRow("single search, slider moved while the line was dead")
        << Search::Single << Pending::MotionCommand;
    QTest::newRow("range scan, sine running") << Search::Range << Pending::RunningPattern;
    QTest::newRow("range scan, slider moved while the line was dead") << Search::Range << Pending::MotionCommand;
}

void TestProgramPatterns::newSearchLeavesTheFoundDriveAlone()
{
    QFETCH(Search, search);
    QFETCH(Pending, pending);
    MainWindow* w = f_->window;
    openLine();
    if (pending == Pending::RunningPattern) {
        // 200 cycles of about 1.1 s last far longer than the test, so the pattern cannot end by
        // itself before the search.
        fill(tableRow(2, "2000", "0", "100", "1000", "200"));
        w->startButton->click();
        QVERIFY(f_->waitUntil([this] { return f_->requestsOf(CKestro_RV::FRAME_CMD_SERVO).size() >= 5; }));
    } else {
        // The line goes dead; a slider move then waits in the one-shot slot.
        f_->sim->setMuted(true);
        QVERIFY(f_->waitUntil([w] { return !w->drive->isAllowedToOperate(); }));
        f_->widget<QSlider>(QStringLiteral("Slider_Pos"))->setValue(2000);
        // Proves that the command is waiting when the search starts; otherwise the empty slot at
        // the end would show nothing.
        QCOMPARE(w->pacer->oneShot().cmd, int(CKestro_RV::CMD_POS));
    }

    // Another drive, on another line, is found.
    PtyPair otherLine;
    // Declared before the simulated drive that uses it, so it is destroyed after it.
    QVERIFY(otherLine.isValid());
    SimulatedDriveLine other(otherLine, 2);
    const int startPosition = other.position();
    QPushButton* button = nullptr;
    if (search == Search::Single) {
        // The window is the dialog's parent and deletes it, so the test does not.
        auto* dialog = new form_connect(w);
        dialog->portCombo->addItem(otherLine.slavePath());
        dialog->portCombo->setCurrentIndex(dialog->portCombo->count() - 1);
        dialog->baudCombo->setCurrentIndex(dialog->baudCombo->findText(QStringLiteral("115200")));
        dialog->show();
        button = dialog->findChild<QPushButton*>(QStringLiteral("Button_search"));
    } else {
        auto* dialog = new form_connect_mult(w);
        dialog->portCombo->addItem(otherLine.slavePath());
        dialog->portCombo->setCurrentIndex(dialog->portCombo->count() - 1);
        dialog->baudCombo->setCurrentIndex(2); // 115200
        // A range with one ID, the one the other simulated drive was given.
        dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_ID"))->setText(QStringLiteral("2-2"));
        dialog->show();
        button = dialog->findChild<QPushButton*>(QStringLiteral("Button_search"));
    }
    QVERIFY(button);
    // The search has to finish within the click, since the found ID is compared right after it
    // without waiting.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(int(w->drive->deviceId), 2);

    // Once the pacer polls the new drive as a drive in use, it has heard no command to move.
    const auto statusRequests = [&other] {
        int n = 0;
        for (const SimulatedRequest& r : other.requests())
            n += ProgramFixture::controlOpcode(r) == CKestro_RV::OP_STATUS ? 1 : 0;
        return n;
    };
    // Forty status requests give the pacer many ticks in which a leftover set-point or slider
    // command would have gone out.
    QVERIFY(f_->waitUntil([&] { return statusRequests() >= 40; }));
    for (const SimulatedRequest& r : other.requests())
        QVERIFY2(r.cmd != CKestro_RV::FRAME_CMD_SERVO && r.cmd != CKestro_RV::FRAME_CMD_POS,
                 qPrintable(QStringLiteral("command 0x%1 with %2").arg(r.cmd, 0, 16).arg(ProgramFixture::wordOf(r))));
    QCOMPARE(other.position(), startPosition);
    // The search has to end the old pattern and empty the one-shot slot, not merely hold them
    // back; otherwise the move could still reach the new drive later.
    QCOMPARE(int(w->patternRunning), 0);
    QCOMPARE(w->pacer->oneShot().cmd, int(PacerCore::kEmptySlot));
}

QTEST_MAIN(TestProgramPatterns)
#include "tst_program_patterns.moc"
