// The status loop of the real main window: the tick rhythm, the texts of the full
// refresh from the drive object's and the port's fields, a line that goes away, and the
// device list with its click against the simulated drive.

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "CKestro_RV.h"
#include "CSerial_KestroRobots_protocol_RV.h"
#include "CpuTime.h"
#include "DeviceListEntries.h"
#include "ProgramFixture.h"
#include "form_connect.h"
#include "mainwindow.h"
#include "mytimer.h"

namespace {
// Row of the entry that carries the look of the entry in use; -1 when none does.
int highlightedRow(const MainWindow* w)
{
    int found = -1;
    for (int row = 0; row < w->deviceModel->rowCount(); ++row) {
        const QStandardItem* item = w->deviceModel->item(row);
        const bool inUse = item->font().weight() == DeviceListEntries::kInUseWeight
                           && item->background().style() == Qt::LinearGradientPattern;
        if (inUse) {
            if (found >= 0)
                return -2; // two entries in use
            found = row;
        }
    }
    return found;
}

void clickEntry(MainWindow* w, int row)
{
    QListView* view = w->findChild<QListView*>(QStringLiteral("listView"));
    QVERIFY(view);
    const QRect rect = view->visualRect(w->deviceModel->index(row, 0));
    QVERIFY(rect.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

QString cycleCell(const MainWindow* w)
{
    return w->tableWidget_moveSet->item(1, 6)->text();
}
}

class TestStatusLoop : public QObject
{
    Q_OBJECT
private slots:
    // First: the tick count is the process's own, 0 only before any window ticked.
    void tickRhythmFromStart();
    void fullRefreshWithDrive();
    void silentDriveKeepsDriveTexts();
    void speedTextOnlyWhenMeasured();
    void serialErrorTexts();
    void pulledAdapterShowsItsErrorAndANewSearchConnects();
    void deviceListClickReaddressesTheDrive();
    void clickStopsCommandsForTheOtherDrive();
    void currentDeviceIdNeverOverwritesAnotherEntry();
    void statusLoopLeavesTheListAloneDuringASearch();
};

void TestStatusLoop::tickRhythmFromStart()
{
    ProgramFixture f(ProgramFixture::Options{1, false});
    f.stopStatusLoop(); // before any event ran: no tick yet
    MainWindow* w = f.window;
    QCOMPARE(w->statusLink->text(), QString());
    for (int tick = 1; tick <= 2; ++tick) {
        w->tableWidget_moveSet->item(1, 6)->setText(QStringLiteral("x"));
        w->handleTimeout();
        QCOMPARE(cycleCell(w), QStringLiteral("0"));
        QCOMPARE(w->statusLink->text(), QString());
        QCOMPARE(w->statusError->text(), QString());
    }
    w->handleTimeout();
    QCOMPARE(w->statusLink->text(), QStringLiteral("串口未打开！"));
    QCOMPARE(w->statusError->text(), QString()); // 100 leaves it as it was
    QCOMPARE(w->statusDrive->text(), QString()); // the drive may not be operated
    QCOMPARE(w->statusPort->text(), QString());

    // Then every third tick again.
    for (int round = 0; round < 2; ++round) {
        w->statusLink->setText(QStringLiteral("kept"));
        w->handleTimeout();
        w->handleTimeout();
        QCOMPARE(w->statusLink->text(), QStringLiteral("kept"));
        w->handleTimeout();
        QCOMPARE(w->statusLink->text(), QStringLiteral("串口未打开！"));
    }
}

void TestStatusLoop::fullRefreshWithDrive()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    f.sim->setTemperature(31);
    QVERIFY(f.connectWithLoopsStopped());
    QVERIFY(w->drive->isAllowedToOperate());
    f.fullRefresh();
    QCOMPARE(w->statusPort->text(), f.pty.slavePath() + QStringLiteral(",115200,DI:1"));
    QCOMPARE(w->statusLink->text(), QStringLiteral("连接OK"));
    QCOMPARE(w->statusError->text(), QString());
    QCOMPARE(w->statusDrive->text(), QStringLiteral("温度 31℃。"));

    // Faults as the drive reports them.
    f.sim->setStall(true);
    QVERIFY(f.statusRoundTrip());
    QTRY_COMPARE(int(w->drive->faultBits & 0xFF), 0x01);
    f.refreshTicks(3);
    QCOMPARE(w->statusDrive->text(), QStringLiteral("温度 31℃。故障：堵转 ！！！"));

    // The pacer's cycle count reaches the motion table on every tick.
    w->pacer->cycleCount = 7;
    w->handleTimeout();
    QCOMPARE(cycleCell(w), QStringLiteral("7"));
}

void TestStatusLoop::silentDriveKeepsDriveTexts()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    QVERIFY(f.connectWithLoopsStopped());
    f.sim->setMuted(true);
    f.fullRefresh();
    const QString port = w->statusPort->text();
    QCOMPARE(w->statusLink->text(), QStringLiteral("连接OK"));

    // Ten requests unanswered: no reply shown, the drive may still be operated.
    w->drive->missedReplies = 10;
    w->drive->temperature = 44.0;
    f.refreshTicks(3);
    QCOMPARE(w->statusLink->text(), QStringLiteral("驱动器没有回复！"));
    QCOMPARE(w->statusDrive->text(), QStringLiteral("温度 44℃。"));

    // Past 50 the drive may not be operated: port, drive and list texts stay.
    w->listview_addItem(1);
    w->listview_Highlight(0);
    w->drive->missedReplies = 51;
    w->drive->temperature = 60.0;
    w->drive->deviceId = 9;
    f.refreshTicks(3);
    QCOMPARE(w->statusLink->text(), QStringLiteral("驱动器没有回复！"));
    QCOMPARE(w->statusDrive->text(), QStringLiteral("温度 44℃。"));
    QCOMPARE(w->statusPort->text(), port);
    QCOMPARE(f.deviceEntries(), QStringList{"ID-1"});
}

void TestStatusLoop::speedTextOnlyWhenMeasured()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    QVERIFY(f.connectWithLoopsStopped());
    f.sim->setMuted(true);
    w->statusInfo->setText(QStringLiteral("before"));
    w->handleTimeout(); // no extension measured yet (stroke 0 mm)
    QCOMPARE(w->statusInfo->text(), QStringLiteral("before"));

    w->drive->extendSpeed = 12.5;
    w->drive->extendCurrent = 310;
    w->drive->retractSpeed = 13;
    w->drive->retractCurrent = 280;
    w->handleTimeout(); // on any tick, not only the full refresh
    QCOMPARE(w->statusInfo->text(), QStringLiteral("伸长:12.5mm/s,310mA;缩回:13mm/s,280mA;"));

    // Not while the drive may not be operated.
    w->drive->missedReplies = 51;
    w->drive->extendSpeed = 20;
    w->handleTimeout();
    QCOMPARE(w->statusInfo->text(), QStringLiteral("伸长:12.5mm/s,310mA;缩回:13mm/s,280mA;"));
}

void TestStatusLoop::serialErrorTexts()
{
    ProgramFixture f(ProgramFixture::Options{1, false});
    f.stopStatusLoop();
    f.holdPacer();
    MainWindow* w = f.window;
    w->codec->lastSerialError = 3;
    f.fullRefresh();
    QCOMPARE(w->statusLink->text(), QStringLiteral("串口错误！"));
    QCOMPARE(w->statusError->text(), QStringLiteral("QSerialPort::OpenError"));
    // Values without a name leave the error text as it was.
    for (int value : {100, 14, -1}) {
        w->codec->lastSerialError = value;
        f.refreshTicks(3);
        QCOMPARE(w->statusError->text(), QStringLiteral("QSerialPort::OpenError"));
    }
    QCOMPARE(w->statusLink->text(), QStringLiteral("串口错误！")); // -1
    w->codec->lastSerialError = 0;
    f.refreshTicks(3);
    QCOMPARE(w->statusError->text(), QString());
}

void TestStatusLoop::pulledAdapterShowsItsErrorAndANewSearchConnects()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    f.stopStatusLoop();
    QVERIFY(f.openLine());
    QVERIFY(f.waitUntilOperable());
    f.fullRefresh();
    QCOMPARE(w->statusLink->text(), QStringLiteral("连接OK"));

    // The adapter is pulled out while the pacer polls the drive.
    f.sim.reset();
    f.pty.hangUp();
    QVERIFY(f.waitUntil([w] { return !w->codec->connected; }));
    QVERIFY(!f.portOpen());
    f.fullRefresh();
    QCOMPARE(w->codec->lastSerialError.load(), 9);
    QCOMPARE(w->statusError->text(), QStringLiteral("QSerialPort::ResourceError"));
    QCOMPARE(w->statusLink->text(), QStringLiteral("串口错误！"));

    // The device thread, which the pacer's requests still reach, stays near idle.
    const double before = CpuTime::threadSecondsOf(w->drive);
    f.settle(3000);
    const double cpuMs = (CpuTime::threadSecondsOf(w->drive) - before) * 1000.0;
    QVERIFY2(cpuMs < 300, qPrintable(QStringLiteral("%1 ms of CPU in 3 s").arg(cpuMs)));

    // Plugged in again (a new line): a search connects as before.
    PtyPair line;
    QVERIFY(line.isValid());
    SimulatedDriveLine drive(line, 1);
    auto* dialog = new form_connect(w);
    dialog->portCombo->addItem(line.slavePath());
    dialog->portCombo->setCurrentIndex(dialog->portCombo->count() - 1);
    dialog->baudCombo->setCurrentIndex(dialog->baudCombo->findText(QStringLiteral("115200")));
    dialog->show();
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Button_search")), Qt::LeftButton);
    QCOMPARE(f.deviceEntries(), QStringList{QStringLiteral("ID-1")});
    QVERIFY(f.waitUntilOperable());
    f.fullRefresh();
    QCOMPARE(w->codec->lastSerialError.load(), 0);
    QCOMPARE(w->statusLink->text(), QStringLiteral("连接OK"));
    QCOMPARE(w->statusError->text(), QString());
    QCOMPARE(w->statusPort->text(), line.slavePath() + QStringLiteral(",115200,DI:1"));
}

void TestStatusLoop::deviceListClickReaddressesTheDrive()
{
    ProgramFixture f(ProgramFixture::Options{3, true});
    f.stopStatusLoop();
    MainWindow* w = f.window;
    QVERIFY(f.openLine(115200));
    for (int id : {3, 7, 12})
        w->listview_addItem(id);
    QCOMPARE(f.deviceEntries(), (QStringList{"ID-3", "ID-7", "ID-12"}));
    QCOMPARE(highlightedRow(w), -1);
    w->listview_Highlight(1);
    QCOMPARE(highlightedRow(w), 1);
    QCOMPARE(w->deviceModel->item(0)->font().pointSize(), 8);
    QCOMPARE(w->currentRow, 1);

    // Drive 12 is not on the line: the window stands still for the 100 ms link test.
    f.sim->clearLog();
    QElapsedTimer clock;
    clock.start();
    clickEntry(w, 2);
    QVERIFY(clock.elapsed() >= 90);
    QCOMPARE(int(w->drive->deviceId), 12);
    QCOMPARE(w->currentRow, 2);
    QCOMPARE(highlightedRow(w), 2);
    QVERIFY(w->codec->connected);
    QList<int> probed;
    for (const SimulatedRequest& r : f.sim->requests())
        if (r.cmd == CKestro_RV::FRAME_CMD_READ && r.reg == 4)
            probed << r.id;
    QCOMPARE(probed, (QList<int>{12, 12}));
    f.fullRefresh();
    QCOMPARE(w->statusLink->text(), QStringLiteral("驱动器没有回复！"));

    // Drive 3 answers its own ID.
    clickEntry(w, 0);
    QCOMPARE(int(w->drive->deviceId), 3);
    QCOMPARE(w->currentRow, 0);
    QVERIFY(w->drive->missedReplies <= 9);
    f.refreshTicks(3);
    QCOMPARE(w->statusLink->text(), QStringLiteral("连接OK"));
    QCOMPARE(highlightedRow(w), 0);
}

void TestStatusLoop::clickStopsCommandsForTheOtherDrive()
{
    ProgramFixture f(ProgramFixture::Options{3, true});
    f.stopStatusLoop();
    MainWindow* w = f.window;
    f.sim->addDrive(12);
    QVERIFY(f.openLine(115200));
    w->drive->SetSearchID(3); // as a click on its entry would
    QVERIFY(f.waitForRequest([](const SimulatedRequest& r) { return r.id == 3; }));
    QVERIFY(f.waitUntilOperable());
    w->listview_addItem(3);
    w->listview_addItem(12);
    // A pattern runs for drive 3 ...
    w->startButton->click();
    QVERIFY(f.waitForRequest([](const SimulatedRequest& r) {
        return r.id == 3 && r.cmd == CKestro_RV::FRAME_CMD_POS;
    }));
    // ... and, between two ticks, a set-point waits in the pacer's slot.
    f.holdPacer();
    w->pacer->putOneShot(CKestro_RV::CMD_POS, 1500);
    clickEntry(w, 1);
    QCOMPARE(int(w->drive->deviceId), 12);
    QCOMPARE(int(w->patternRunning), 0);
    QCOMPARE(w->pacer->oneShot().cmd, PacerCore::kEmptySlot);
    f.sim->clearLog();
    f.resumePacer();
    QVERIFY(f.waitForRequest([](const SimulatedRequest& r) { return r.id == 12; }));
    f.settle(300);
    for (const SimulatedRequest& r : f.sim->requests())
        QVERIFY2(r.cmd != CKestro_RV::FRAME_CMD_POS && r.cmd != CKestro_RV::FRAME_CMD_SERVO,
                 r.raw.toHex().constData());
}

void TestStatusLoop::currentDeviceIdNeverOverwritesAnotherEntry()
{
    ProgramFixture f(ProgramFixture::Options{1, false});
    f.stopStatusLoop();
    MainWindow* w = f.window;

    // The drive in use has an entry of its own elsewhere: that one is marked.
    w->listview_addItem(3);
    w->listview_addItem(7);
    w->currentRow = 0;
    w->listview_setCurrentDeviceID(7);
    QCOMPARE(f.deviceEntries(), (QStringList{"ID-3", "ID-7"}));
    QCOMPARE(highlightedRow(w), 1);
    QCOMPARE(w->currentRow, 1);

    // No entry for it: the entry at currentRow shows it (the drive's ID changed).
    w->listview_setCurrentDeviceID(9);
    QCOMPARE(f.deviceEntries(), (QStringList{"ID-3", "ID-9"}));
    QCOMPARE(highlightedRow(w), 1);

    // currentRow beyond the list: nothing is added.
    w->currentRow = 5;
    w->listview_setCurrentDeviceID(11);
    QCOMPARE(f.deviceEntries(), (QStringList{"ID-3", "ID-9"}));
    QCOMPARE(w->currentRow, 5);
    w->listview_clear();
    QCOMPARE(w->currentRow, 5); // clearing leaves currentRow
    w->currentRow = 0;
    w->listview_setCurrentDeviceID(11);
    QCOMPARE(w->deviceModel->rowCount(), 0);
}

void TestStatusLoop::statusLoopLeavesTheListAloneDuringASearch()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    QVERIFY(f.connectWithLoopsStopped());
    w->listview_addItem(3);
    w->listview_addItem(1);
    w->currentRow = 0;
    ++w->searchesRunning;
    f.fullRefresh();
    QCOMPARE(highlightedRow(w), -1);
    QCOMPARE(w->currentRow, 0);
    QCOMPARE(w->statusPort->text(), f.pty.slavePath() + QStringLiteral(",115200,DI:1"));
    --w->searchesRunning;
    f.refreshTicks(3);
    QCOMPARE(f.deviceEntries(), (QStringList{"ID-3", "ID-1"}));
    QCOMPARE(highlightedRow(w), 1);
    QCOMPARE(w->currentRow, 1);
}

QTEST_MAIN(TestStatusLoop)
#include "tst_status_loop.moc"
