// The ID-range search dialog with the real main window, on the wire over a line with
// several simulated drives: the scan and its progress dialog, the range texts it
// refuses, a cancel through the progress dialog, a port that does not open, a Connect
// that never comes back, and what a scan leaves behind.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTimer>
#include <QtTest>

#include <atomic>

#include "CChart_Kst.h"
#include "CKestro_RV.h"
#include "CSerial_KestroRobots_protocol_RV.h"
#include "ProgramFixture.h"
#include "form_connect_mult.h"
#include "mainwindow.h"
#include "mytimer.h"
#include "ui_form_connect_mult.h"

namespace {
constexpr int kRate115200 = 2;

// IDs of the link-test probes the line carried, once per probed ID, in order.
QList<int> probedIds(const SimulatedDriveLine& sim)
{
    QList<int> ids;
    for (const SimulatedRequest& r : sim.requests())
        if (r.cmd == CKestro_RV::FRAME_CMD_READ && r.reg == 4 && (ids.isEmpty() || ids.last() != r.id))
            ids << r.id;
    return ids;
}

// Follows the progress dialog of a running scan: values with the label shown at each.
// The dialog's new child is looked at on the next pass of the event loop, which the scan
// runs before its first ID.
class ProgressWatch : public QObject
{
public:
    explicit ProgressWatch(form_connect_mult* dialog)
        : dialog_(dialog)
    {
        dialog_->installEventFilter(this);
    }

    QList<int> values;
    QStringList labels;
    bool created = false;
    QPointer<QProgressDialog> seen;
    // Read by the simulated drive's thread, which clicks it from there (queued).
    std::atomic<QObject*> cancelButton{nullptr};
    bool windowModal = false;
    QFont font;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == dialog_ && event->type() == QEvent::ChildAdded)
            QMetaObject::invokeMethod(this, [this] { look(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void look()
    {
        QProgressDialog* p = dialog_->progress;
        if (!p || p == seen)
            return;
        seen = p;
        created = true;
        windowModal = p->windowModality() == Qt::WindowModal && p->parentWidget() == dialog_;
        font = p->font();
        cancelButton = p->findChild<QPushButton*>();
        auto* bar = p->findChild<QProgressBar*>();
        auto* label = p->findChild<QLabel*>();
        connect(bar, &QProgressBar::valueChanged, this, [this, bar, label](int v) {
            if (v >= bar->minimum()) {
                values << v;
                labels << label->text();
            }
        });
    }

    form_connect_mult* dialog_;
};

// The program with a scan dialog open as the menu opens it (modal, shown) over one port
// (the pty when none is named), and what the scan asked for.
struct ScanRig
{
    ScanRig(int driveId, int rateIndex, const QString& range, const QString& port = QString())
        : f(ProgramFixture::Options{driveId, true})
        , w(f.window)
        , dialog(std::make_unique<form_connect_mult>(f.window))
        , connects(dialog.get(), SIGNAL(Connect_Ini_Signal(QString)))
        , watch(dialog.get())
    {
        dialog->portCombo->addItem(port.isEmpty() ? f.pty.slavePath() : port);
        dialog->portCombo->setCurrentIndex(dialog->portCombo->count() - 1);
        dialog->baudCombo->setCurrentIndex(rateIndex);
        dialog->ui->lineEdit_ID->setText(range);
        dialog->setModal(true);
        dialog->show();
    }

    void scan() { QTest::mouseClick(dialog->ui->Button_search, Qt::LeftButton); }
    QList<int> probed() const { return probedIds(*f.sim); }

    ProgramFixture f;
    MainWindow* w;
    std::unique_ptr<form_connect_mult> dialog;
    QSignalSpy connects;
    ProgressWatch watch;
};
}

class TestFormConnectMult : public QObject
{
    Q_OBJECT
private slots:
    void scanFindsDrives3And7();
    void rangeTexts_data();
    void rangeTexts();
    void cancelDuringAProbe();
    void portThatCannotOpen();
    void connectThatNeverReturnsGivesUp();
    void lastIdAnsweringIsMarkedNotCopied();
};

void TestFormConnectMult::scanFindsDrives3And7()
{
    ScanRig rig(3, kRate115200, "1-10");
    MainWindow* w = rig.w;
    rig.f.sim->addDrive(7);
    w->currentRow = 0;
    QSignalSpy restarts(rig.dialog.get(), SIGNAL(start_timer_Singal()));
    rig.scan();

    QCOMPARE(rig.connects.size(), 1);
    QCOMPARE(rig.connects.at(0).at(0).toString(), rig.f.pty.slavePath() + ",115200");
    QCOMPARE(rig.probed(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    const ProgressWatch& watch = rig.watch;
    QCOMPARE(watch.values, (QList<int>{0, 11, 22, 33, 44, 55, 66, 77, 88, 100}));
    QCOMPARE(watch.labels.first(), QStringLiteral("Searching ID=1 ..."));
    QCOMPARE(watch.labels.last(), QStringLiteral("Searching ID=10 ..."));
    QVERIFY(watch.windowModal);
    QCOMPARE(watch.font.family(), QStringLiteral("Alibaba Sans"));
    QCOMPARE(watch.font.pointSize(), 12);

    QCOMPARE(rig.f.deviceEntries(), (QStringList{"ID-3", "ID-7"}));
    for (int row = 0; row < 2; ++row) { // nothing marked as in use
        QCOMPARE(w->deviceModel->item(row)->font().pointSize(), 12);
        QCOMPARE(w->deviceModel->item(row)->font().weight(), 50);
    }
    QCOMPARE(w->currentRow, 0);
    QCOMPARE(int(w->drive->deviceId), 10);
    QCOMPARE(w->statusInfo->text(), QStringLiteral("搜索到设备"));
    QCOMPARE(rig.dialog->progress, nullptr);
    QVERIFY(watch.created);
    QVERIFY(watch.seen.isNull()); // deleted
    QCOMPARE(restarts.size(), 1);
    QVERIFY(!rig.dialog->isVisible());
    QCOMPARE(rig.f.pacerPeriod(), 20);
    QCOMPARE(w->liveChart->numPointRefresh, 20);
}

void TestFormConnectMult::rangeTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("probed"); // empty: refused
    QTest::newRow("5-5") << "5-5" << QList<int>{5};
    QTest::newRow("3-5-9") << "3-5-9" << QList<int>{3, 4, 5};
    for (const char* refused : {"0-10", "10-1", "1-255", "1-256", "7", "-5", "abc", ""})
        QTest::newRow(*refused ? refused : "empty") << QString::fromLatin1(refused) << QList<int>();
}

void TestFormConnectMult::rangeTexts()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, probed);
    ScanRig rig(5, 0, text); // 19200
    MainWindow* w = rig.w;
    rig.f.sim->setBaudCode(0);
    w->listview_addItem(42);
    QSignalSpy stops(rig.dialog.get(), SIGNAL(stop_timer_Singal()));
    QSignalSpy periods(rig.dialog.get(), SIGNAL(start_timer_Singal(int)));
    rig.scan();
    // Stopped, then restarted at the rate's period, refused or not.
    QCOMPARE(stops.size(), 1);
    QCOMPARE(periods.size(), 1);
    QCOMPARE(periods.at(0).at(0).toInt(), 100);
    QCOMPARE(rig.f.pacerPeriod(), 100);
    QCOMPARE(w->liveChart->numPointRefresh, 1);
    QCOMPARE(rig.probed(), probed);
    if (probed.isEmpty()) {
        QCOMPARE(rig.connects.size(), 0);
        QCOMPARE(w->deviceModel->rowCount(), 0);
        QVERIFY(rig.dialog->isVisible());
        QVERIFY(!rig.watch.created);
    } else {
        QCOMPARE(rig.connects.size(), 1);
        QCOMPARE(rig.f.deviceEntries(), QStringList{"ID-5"});
        QCOMPARE(rig.watch.values.value(0, -1), 0);
        QCOMPARE(int(w->drive->deviceId), probed.last());
        QVERIFY(!rig.dialog->isVisible());
    }
}

void TestFormConnectMult::cancelDuringAProbe()
{
    ScanRig rig(4, kRate115200, "1-10");
    // The user clicks cancel while ID 4 is being probed (the window stands still then).
    std::atomic<bool> clicked{false};
    std::atomic<QObject*>& cancelButton = rig.watch.cancelButton;
    rig.f.sim->setRequestFilter([&](const SimulatedRequest& r) {
        if (r.id == 4 && r.cmd == CKestro_RV::FRAME_CMD_READ && !clicked.exchange(true))
            QMetaObject::invokeMethod(cancelButton.load(), "click", Qt::QueuedConnection);
        return true;
    });
    rig.scan();
    rig.f.sim->setRequestFilter({});
    QVERIFY(clicked);
    QCOMPARE(rig.probed(), (QList<int>{1, 2, 3, 4}));
    QCOMPARE(rig.f.deviceEntries(), QStringList{"ID-4"}); // its answer still counts
    QCOMPARE(int(rig.w->drive->deviceId), 4);
    QCOMPARE(rig.dialog->progress, nullptr);
    QVERIFY(!rig.dialog->isVisible());
}

void TestFormConnectMult::portThatCannotOpen()
{
    ScanRig rig(1, kRate115200, "1-10", QStringLiteral("/dev/kst-no-such-port"));
    rig.scan();
    QCOMPARE(rig.connects.size(), 1);
    QVERIFY(!rig.watch.created);
    QCOMPARE(rig.f.sim->requestCount(), 0);
    QCOMPARE(rig.w->deviceModel->rowCount(), 0);
    QVERIFY(rig.dialog->isVisible());
}

void TestFormConnectMult::connectThatNeverReturnsGivesUp()
{
    ScanRig rig(1, kRate115200, "1-3");
    const qint64 waited = rig.f.timeWithDeviceThreadHeld(7000, [&] { rig.scan(); });
    QVERIFY2(waited >= 5000 && waited < 6900, qPrintable(QString::number(waited)));
    QVERIFY(!rig.watch.created);
    QCOMPARE(rig.w->deviceModel->rowCount(), 0);
    QVERIFY(rig.dialog->isVisible());
    // The late Connect has run meanwhile and its open was undone; nothing was probed.
    QCOMPARE(rig.f.connectionLeftBehind(), QString());
    QCOMPARE(rig.probed(), QList<int>());
}

void TestFormConnectMult::lastIdAnsweringIsMarkedNotCopied()
{
    ScanRig rig(3, kRate115200, "3-7");
    MainWindow* w = rig.w;
    rig.f.sim->addDrive(7);
    w->currentRow = 0;
    rig.scan();
    QCOMPARE(rig.f.deviceEntries(), (QStringList{"ID-3", "ID-7"}));
    QCOMPARE(int(w->drive->deviceId), 7);
    QVERIFY(rig.f.waitUntilOperable());
    rig.f.stopStatusLoop();
    rig.f.fullRefresh();
    // Drive 7 is the one in use: its own entry is marked; drive 3's entry stays.
    QCOMPARE(rig.f.deviceEntries(), (QStringList{"ID-3", "ID-7"}));
    QCOMPARE(w->currentRow, 1);
    QCOMPARE(w->deviceModel->item(1)->font().weight(), 100);
    QCOMPARE(w->deviceModel->item(0)->font().pointSize(), 8);
}

QTEST_MAIN(TestFormConnectMult)
#include "tst_form_connect_mult.moc"
