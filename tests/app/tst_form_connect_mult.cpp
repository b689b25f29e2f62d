// The ID-range search dialog with the real main window: its form, lists and connections,
// scans on the wire over a line with several simulated drives, the range texts it
// refuses, a cancel through the progress dialog and what a scan leaves behind.

#include <QComboBox>
#include <QGridLayout>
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
#include "ContextMarkingTranslator.h"
#include "ProgramFixture.h"
#include "SignatureConnection.h"
#include "form_connect_mult.h"
#include "mainwindow.h"
#include "mytimer.h"
#include "ui_form_connect_mult.h"

namespace {
// Position of 115200 in this dialog's rate list, which listsAndConnections pins down. The list has
// no automatic entry in front, so the single-drive dialog's positions do not fit here.
constexpr int kRate115200 = 2;

// rateIndex is a position in the rate list, not a baud rate. The range text replaces the default
// "1-10". As f.window is also the dialog's parent, the returned pointer has to go before f does.
std::unique_ptr<form_connect_mult> openDialog(ProgramFixture& f, const QString& port, int rateIndex, const QString& range)
{
    auto dialog = std::make_unique<form_connect_mult>(f.window);
    dialog->portCombo->addItem(port);
    dialog->portCombo->setCurrentIndex(dialog->portCombo->count() - 1);
    dialog->baudCombo->setCurrentIndex(rateIndex);
    dialog->ui->lineEdit_ID->setText(range);
    dialog->setModal(true);
    dialog->show();
    return dialog;
}

QStringList entryTexts(const MainWindow* w)
{
    QStringList texts;
    for (int row = 0; row < w->deviceModel->rowCount(); ++row)
        texts << w->deviceModel->item(row)->text();
    return texts;
}

// IDs of the link-test probes the line carried, once per probed ID, in order.
QList<int> probedIds(const SimulatedDrive& sim)
{
    QList<int> ids;
    // Comparing with the last ID alone folds repeated probes together: requests for 3, 3, 4 give
    // {3, 4}. An ID probed again later would show up twice, as 3, 4, 3 gives {3, 4, 3}, so the
    // order of the scan is checked too.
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
    // Has to be created before the search is clicked, or the ChildAdded event of the progress
    // dialog is missed.
    explicit ProgressWatch(form_connect_mult* dialog)
        : dialog_(dialog)
    {
        dialog_->installEventFilter(this);
    }

    QList<int> values;
    QStringList labels;
    // Kept apart from `seen`, which turns null when the progress dialog is deleted. The two
    // together tell "was there and is gone" from "never came".
    bool created = false;
    QPointer<QProgressDialog> seen;
    // Read by the simulated drive's thread, which clicks it from there (queued).
    std::atomic<QObject*> cancelButton{nullptr};
    bool windowModal = false;
    QFont font;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // ChildAdded arrives while the child is still being constructed, so it cannot be inspected
        // yet. The queued call postpones that, and returning false lets the dialog handle the
        // event as usual.
        if (watched == dialog_ && event->type() == QEvent::ChildAdded)
            QMetaObject::invokeMethod(this, [this] { look(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void look()
    {
        QProgressDialog* p = dialog_->progress;
        // Other children raise the same event, and one progress dialog may cause several calls.
        // Without this test its bar would be connected more than once and each value recorded
        // repeatedly.
        if (!p || p == seen)
            return;
        seen = p;
        created = true;
        windowModal = p->windowModality() == Qt::WindowModal && p->parentWidget() == dialog_;
        font = p->font();
        // Set here on the window's thread; the atomic lets the drive's thread read the pointer
        // without a lock.
        cancelButton = p->findChild<QPushButton*>();
        auto* bar = p->findChild<QProgressBar*>();
        auto* label = p->findChild<QLabel*>();
        // The label is read in the same call as the value, so values and labels stay paired by
        // index. A value below the bar's minimum is no progress and is skipped.
        connect(bar, &QProgressBar::valueChanged, this, [this, bar, label](int v) {
            if (v >= bar->minimum()) {
                values << v;
                labels << label->text();
            }
        });
    }

    form_connect_mult* dialog_;
};
}

// Every test has its own fixture and simulated line. The scan runs inside the click on the search
// button, so a ProgressWatch and the signal spies have to be set up before it, and the results can
// be read as soon as it returns.
class TestFormConnectMult : public QObject
{
    Q_OBJECT
private slots:
    void form_data();
    void form();
    void textsInTheirContext();
    void listsAndConnections();
    void scanFindsDrives3And7();
    void rangeTexts_data();
    void rangeTexts();
    void cancelDuringAProbe();
    void portThatCannotOpen();
    void connectThatNeverReturnsGivesUp();
    void lastIdAnsweringIsMarkedNotCopied();
};

// The widgets inside the grid with their cells. The search button lies outside the grid, so form()
// checks it separately.
void TestFormConnectMult::form_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::newRow("label") << "label" << "QLabel" << 0 << 0 << "串口号";
    QTest::newRow("comboBox_com") << "comboBox_com" << "QComboBox" << 0 << 1 << "";
    QTest::newRow("label_2") << "label_2" << "QLabel" << 1 << 0 << "波特率";
    QTest::newRow("comboBox_baud") << "comboBox_baud" << "QComboBox" << 1 << 1 << "";
    QTest::newRow("label_3") << "label_3" << "QLabel" << 2 << 0 << "ID搜索范围";
    QTest::newRow("lineEdit_ID") << "lineEdit_ID" << "QLineEdit" << 2 << 1 << "1-10";
}

void TestFormConnectMult::form()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    ProgramFixture f(ProgramFixture::Options{1, false});
    form_connect_mult dialog(f.window);
    QCOMPARE(dialog.objectName(), QStringLiteral("form_connect_mult"));
    QCOMPARE(dialog.size(), QSize(400, 300));
    QCOMPARE(dialog.parentWidget(), f.window);
    QCOMPARE(dialog.progress, nullptr);
    QCOMPARE(dialog.ui->gridLayoutWidget->geometry(), QRect(90, 70, 201, 141));
    QCOMPARE(dialog.ui->Button_search->geometry(), QRect(90, 230, 199, 27));
    QCOMPARE(dialog.ui->Button_search->parentWidget(), &dialog);
    QCOMPARE(dialog.ui->Button_search->text(), QStringLiteral("搜索"));
    QCOMPARE(dialog.ui->gridLayout->contentsMargins(), QMargins(0, 0, 0, 0));
    // A default-constructed QFont carries the application's font. The comparison shows that the
    // form sets the family and leaves the size alone.
    const QFont plain;
    for (QWidget* w : {static_cast<QWidget*>(dialog.ui->gridLayoutWidget), static_cast<QWidget*>(dialog.ui->Button_search)}) {
        QCOMPARE(w->font().family(), QStringLiteral("Alibaba Sans"));
        QCOMPARE(w->font().pointSizeF(), plain.pointSizeF());
    }

    QWidget* w = dialog.findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    QCOMPARE(w->parentWidget(), dialog.ui->gridLayoutWidget);
    // indexOf gives -1 for a widget that is not in the layout. The spans read below are not
    // compared.
    const int index = dialog.ui->gridLayout->indexOf(w);
    QVERIFY(index >= 0);
    int r = -1, c = -1, rs = 0, cs = 0;
    dialog.ui->gridLayout->getItemPosition(index, &r, &c, &rs, &cs);
    QCOMPARE(r, row);
    QCOMPARE(c, column);
    QCOMPARE(w->font().family(), QStringLiteral("Alibaba Sans"));
    if (auto* label = qobject_cast<QLabel*>(w))
        QCOMPARE(label->text(), text);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        QCOMPARE(edit->text(), text);
}

void TestFormConnectMult::textsInTheirContext()
{
    ContextMarkingTranslator translator;
    // The form is translated during construction, so the translator comes first; window and dialog
    // are gone again before it is removed.
    QCoreApplication::installTranslator(&translator);
    {
        ProgramFixture f(ProgramFixture::Options{1, false});
        form_connect_mult dialog(f.window);
        const auto mark = [](const char* s) { return ContextMarkingTranslator::mark("form_connect_mult", QString::fromUtf8(s)); };
        QCOMPARE(dialog.windowTitle(), mark("搜索设备"));
        QCOMPARE(dialog.ui->label->text(), mark("串口号"));
        QCOMPARE(dialog.ui->label_2->text(), mark("波特率"));
        QCOMPARE(dialog.ui->label_3->text(), mark("ID搜索范围"));
        QCOMPARE(dialog.ui->Button_search->text(), mark("搜索"));
        // The constructor's own range text is not translated.
        QCOMPARE(dialog.ui->lineEdit_ID->text(), QStringLiteral("1-10"));
    }
    QCoreApplication::removeTranslator(&translator);
}

void TestFormConnectMult::listsAndConnections()
{
    SignatureConnection::resetFailureCount();
    ProgramFixture f(ProgramFixture::Options{1, false});
    form_connect_mult dialog(f.window);
    QCOMPARE(SignatureConnection::failureCount(), 0);
    QCOMPARE(dialog.portCombo, dialog.ui->comboBox_com);
    QCOMPARE(dialog.baudCombo, dialog.ui->comboBox_baud);
    QStringList rates;
    for (int i = 0; i < dialog.baudCombo->count(); ++i)
        rates << dialog.baudCombo->itemText(i);
    // Ascending here, while the single-drive dialog lists the rates downwards. openDialog selects
    // by position, so a changed order would make the scans run at another rate.
    QCOMPARE(rates, (QStringList{"19200", "57600", "115200", "921600"}));
    QCOMPARE(dialog.baudCombo->currentIndex(), 3);
    // A range scan always needs a chosen port, so there is no automatic entry.
    QVERIFY(dialog.portCombo->findText(QStringLiteral("自动识别")) < 0);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("搜索设备"));
}

void TestFormConnectMult::scanFindsDrives3And7()
{
    // The line starts with a drive at ID 3; the one at ID 7 joins it below.
    ProgramFixture f(ProgramFixture::Options{3, true});
    MainWindow* w = f.window;
    f.sim->addDrive(7);
    w->currentRow = 0;
    auto dialog = openDialog(f, f.pty.slavePath(), kRate115200, "1-10");
    QSignalSpy connects(dialog.get(), SIGNAL(Connect_Ini_Signal(QString)));
    // The signal also exists with an int, which rangeTexts spies on. The empty parentheses in the
    // string select this overload.
    QSignalSpy restarts(dialog.get(), SIGNAL(start_timer_Singal()));
    ProgressWatch watch(dialog.get());
    QTest::mouseClick(dialog->ui->Button_search, Qt::LeftButton);

    QCOMPARE(connects.size(), 1);
    QCOMPARE(connects.at(0).at(0).toString(), f.pty.slavePath() + ",115200");
    // The scan goes through the whole range and does not stop at the first answer, unlike the
    // single-drive search.
    QCOMPARE(probedIds(*f.sim), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // The values are the position times 100 / 9, cut to an integer: ID 2 is at position 1 and
    // gives 11, ID 9 at position 8 gives 88, and ID 10 at position 9 gives 100.
    QCOMPARE(watch.values, (QList<int>{0, 11, 22, 33, 44, 55, 66, 77, 88, 100}));
    QCOMPARE(watch.labels.first(), QStringLiteral("Searching ID=1 ..."));
    QCOMPARE(watch.labels.last(), QStringLiteral("Searching ID=10 ..."));
    QVERIFY(watch.windowModal);
    QCOMPARE(watch.font.family(), QStringLiteral("Alibaba Sans"));
    QCOMPARE(watch.font.pointSize(), 12);

    QCOMPARE(entryTexts(w), (QStringList{"ID-3", "ID-7"}));
    for (int row = 0; row < 2; ++row) { // nothing marked as in use
        QCOMPARE(w->deviceModel->item(row)->font().pointSize(), 12);
        QCOMPARE(w->deviceModel->item(row)->font().weight(), 50);
    }
    QCOMPARE(w->currentRow, 0);
    // The device ID stays at the last one probed, although no drive answers there. That is why
    // neither entry is marked.
    QCOMPARE(int(w->drive->deviceId), 10);
    QCOMPARE(w->statusInfo->text(), QStringLiteral("搜索到设备"));
    QCOMPARE(dialog->progress, nullptr);
    QVERIFY(watch.created);
    // The scan has to delete the progress dialog as well as clear its own pointer to it.
    QVERIFY(watch.seen.isNull()); // deleted
    QCOMPARE(restarts.size(), 1);
    QVERIFY(!dialog->isVisible());
    // Period and refresh count of 115200; at 19200 they are 100 and 1, as in rangeTexts.
    QCOMPARE(f.pacerPeriod(), 20);
    QCOMPARE(w->liveChart->numPointRefresh, 20);
}

void TestFormConnectMult::rangeTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("probed"); // empty: refused
    QTest::newRow("5-5") << "5-5" << QList<int>{5};
    // Only the first two numbers count; the third is ignored.
    QTest::newRow("3-5-9") << "3-5-9" << QList<int>{3, 4, 5};
    // In turn: a start of 0, a reversed range, two ends that are too high, a single number, a
    // missing start, no number at all and an empty text.
    for (const char* refused : {"0-10", "10-1", "1-255", "1-256", "7", "-5", "abc", ""})
        QTest::newRow(*refused ? refused : "empty") << QString::fromLatin1(refused) << QList<int>();
}

void TestFormConnectMult::rangeTexts()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, probed);
    ProgramFixture f(ProgramFixture::Options{5, true});
    MainWindow* w = f.window;
    // A leftover entry that has to go even when the range is refused.
    w->listview_addItem(42);
    auto dialog = openDialog(f, f.pty.slavePath(), 0, text); // 19200
    // Sets the drive to the rate chosen in the dialog. It has to be done before the click, or the
    // accepted ranges would find nothing.
    f.sim->setBaudCode(0);
    QSignalSpy connects(dialog.get(), SIGNAL(Connect_Ini_Signal(QString)));
    QSignalSpy stops(dialog.get(), SIGNAL(stop_timer_Singal()));
    QSignalSpy periods(dialog.get(), SIGNAL(start_timer_Singal(int)));
    ProgressWatch watch(dialog.get());
    QTest::mouseClick(dialog->ui->Button_search, Qt::LeftButton);
    // Stopped, then restarted at the rate's period, refused or not.
    QCOMPARE(stops.size(), 1);
    // Taken together with the stop, this keeps a refused range from leaving the timer stopped.
    QCOMPARE(periods.size(), 1);
    QCOMPARE(periods.at(0).at(0).toInt(), 100);
    QCOMPARE(f.pacerPeriod(), 100);
    QCOMPARE(w->liveChart->numPointRefresh, 1);
    QCOMPARE(probedIds(*f.sim), probed);
    if (probed.isEmpty()) {
        QCOMPARE(connects.size(), 0);
        QCOMPARE(w->deviceModel->rowCount(), 0);
        QVERIFY(dialog->isVisible());
        QVERIFY(!watch.created);
    } else {
        QCOMPARE(connects.size(), 1);
        QCOMPARE(entryTexts(w), QStringList{"ID-5"});
        // value(0, -1) gives -1 if nothing was recorded, where first() on an empty list would
        // assert. A range of one ID has no steps to divide by, yet it also has to start at 0.
        QCOMPARE(watch.values.value(0, -1), 0);
        QCOMPARE(int(w->drive->deviceId), probed.last());
        QVERIFY(!dialog->isVisible());
    }
}

void TestFormConnectMult::cancelDuringAProbe()
{
    ProgramFixture f(ProgramFixture::Options{4, true});
    MainWindow* w = f.window;
    auto dialog = openDialog(f, f.pty.slavePath(), kRate115200, "1-10");
    ProgressWatch watch(dialog.get());
    // The user clicks cancel while ID 4 is being probed (the window stands still then).
    std::atomic<bool> clicked{false};
    f.sim->setRequestFilter([&](const SimulatedRequest& r) {
        // The filter runs on the drive's thread, so the click is queued to the button's own
        // thread. exchange() returns the old value, so only the first read for ID 4 sends it.
        if (r.id == 4 && r.cmd == CKestro_RV::FRAME_CMD_READ && !clicked.exchange(true))
            QMetaObject::invokeMethod(watch.cancelButton.load(), "click", Qt::QueuedConnection);
        // The request is let through, so the drive still answers the probe during which the user
        // cancels.
        return true;
    });
    QTest::mouseClick(dialog->ui->Button_search, Qt::LeftButton);
    // The filter refers to `clicked` and `watch`, which are destroyed before f. It is taken out so
    // that the drive's thread cannot call it after that.
    f.sim->setRequestFilter({});
    QVERIFY(clicked);
    // The cancel takes effect between two IDs: the probe of 4 is finished and 5 is not started.
    QCOMPARE(probedIds(*f.sim), (QList<int>{1, 2, 3, 4}));
    QCOMPARE(entryTexts(w), QStringList{"ID-4"}); // its answer still counts
    QCOMPARE(int(w->drive->deviceId), 4);
    QCOMPARE(dialog->progress, nullptr);
    QVERIFY(!dialog->isVisible());
}

void TestFormConnectMult::portThatCannotOpen()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    auto dialog = openDialog(f, QStringLiteral("/dev/kst-no-such-port"), kRate115200, "1-10");
    ProgressWatch watch(dialog.get());
    QTest::mouseClick(dialog->ui->Button_search, Qt::LeftButton);
    // The progress dialog belongs to the scan itself, so a port that does not open must not bring
    // it up.
    QVERIFY(!watch.created);
    QCOMPARE(f.sim->requestCount(), 0);
    QCOMPARE(w->deviceModel->rowCount(), 0);
    QVERIFY(dialog->isVisible());
}

void TestFormConnectMult::connectThatNeverReturnsGivesUp()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    auto dialog = openDialog(f, f.pty.slavePath(), kRate115200, "1-3");
    ProgressWatch watch(dialog.get());
    f.holdDeviceThread(7000); // Connect waits behind this
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(dialog->ui->Button_search, Qt::LeftButton);
    const qint64 waited = clock.elapsed();
    // At least the dialog's 5 second wait, but less than the 7000 ms hold, so the click did not
    // simply wait for the device thread.
    QVERIFY2(waited >= 5000 && waited < 6900, qPrintable(QString::number(waited)));
    QVERIFY(!watch.created);
    QCOMPARE(w->deviceModel->rowCount(), 0);
    QVERIFY(dialog->isVisible());
    QVERIFY(f.waitUntil([w] { return w->codec->connecting == 0; }));
    // Checked after the late Connect has finished: an abandoned scan must not resume and probe
    // once the port is open.
    QCOMPARE(probedIds(*f.sim), QList<int>());
}

void TestFormConnectMult::lastIdAnsweringIsMarkedNotCopied()
{
    ProgramFixture f(ProgramFixture::Options{3, true});
    MainWindow* w = f.window;
    f.sim->addDrive(7);
    w->currentRow = 0;
    // The range ends at an ID that answers, so unlike in scanFindsDrives3And7 the device ID left
    // behind belongs to a real drive.
    auto dialog = openDialog(f, f.pty.slavePath(), kRate115200, "3-7");
    QTest::mouseClick(dialog->ui->Button_search, Qt::LeftButton);
    QCOMPARE(entryTexts(w), (QStringList{"ID-3", "ID-7"}));
    QCOMPARE(int(w->drive->deviceId), 7);
    QVERIFY(f.waitUntilOperable());
    // The status loop is stopped before the one explicit refresh, so the entries are compared
    // after a refresh the test controls.
    f.stopStatusLoop();
    f.fullRefresh();
    // Drive 7 is the one in use: its own entry is marked; drive 3's entry stays.
    QCOMPARE(entryTexts(w), (QStringList{"ID-3", "ID-7"}));
    // The row moves from 0 to that of the drive in use, ID-7.
    QCOMPARE(w->currentRow, 1);
    QCOMPARE(w->deviceModel->item(1)->font().weight(), 100);
    // The entry not in use drops from the 12 points a scan gives it to 8.
    QCOMPARE(w->deviceModel->item(0)->font().pointSize(), 8);
}

QTEST_MAIN(TestFormConnectMult)
#include "tst_form_connect_mult.moc"
