// The single-drive search dialog with the real main window, on the wire against the
// simulated drive: chosen and automatic ports and rates, no answer, ports that cannot be
// opened, a Connect that never comes back, a dialog closed mid-search; and its
// proportional resizing.

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "CChart_Kst.h"
#include "CKestro_RV.h"
#include "CSerial_KestroRobots_protocol_RV.h"
#include "ProgramFixture.h"
#include "form_connect.h"
#include "mainwindow.h"
#include "mytimer.h"
#include "ui_form_connect.h"

namespace {
// The tests need an open of this path to fail, so no device node of this name may exist on the
// test machine.
const QString kMissingPort = QStringLiteral("/dev/kst-no-such-port");

// The dialog with the ports of an automatic search given by the test.
class SearchDialog : public form_connect
{
public:
    using form_connect::form_connect;
    // Stays empty unless a test fills it, which keeps the machine's real serial ports out of an
    // automatic search.
    QStringList automaticPorts;

protected:
    QStringList availablePortNames() const override { return automaticPorts; }
};

// The program with a search dialog open as the menu opens it (modal, shown), and what
// the dialog asked the port to open.
struct SearchRig
{
    explicit SearchRig(const ProgramFixture::Options& options = {})
        : f(options)
        , w(f.window)
        , dialog(std::make_unique<SearchDialog>(f.window))
        , connects(dialog.get(), SIGNAL(Connect_Ini_Signal(QString)))
        , probes(dialog.get(), SIGNAL(test_comm_broadcast(int,bool*)))
    {
        // Modality takes effect when a dialog is shown, so it is set first. Unlike exec(), show()
        // returns at once and leaves the test free to drive the dialog.
        dialog->setModal(true);
        dialog->show();
    }

    QString pty() const { return f.pty.slavePath(); }

    // Appends the port as a new last entry and selects it by its index, count - 1. The combo must
    // have its own entries by then, and a second call with the same port adds it again.
    void choosePort(const QString& port)
    {
        dialog->portCombo->addItem(port);
        dialog->portCombo->setCurrentIndex(dialog->portCombo->count() - 1);
    }

    // The text must match an entry exactly: findText gives -1 for an unknown rate, and
    // setCurrentIndex(-1) clears the selection instead of failing here.
    void chooseRate(const QString& rate) { dialog->baudCombo->setCurrentIndex(dialog->baudCombo->findText(rate)); }

    // The click is delivered inside this call and the whole search runs within it, so results can
    // be checked on the next line. Whatever must happen during a search needs a timer or a slot
    // set up beforehand.
    void search() { QTest::mouseClick(dialog->ui->Button_search, Qt::LeftButton); }

    QStringList opened() const
    {
        QStringList list;
        for (const QList<QVariant>& args : connects)
            list << args.at(0).toString();
        return list;
    }

    QStringList entries() const { return f.deviceEntries(); }

    // The search is over and the dialog still open.
    bool stillOpen() const { return dialog->isVisible() && dialog->ui->Button_search->isEnabled(); }

    // Members are built in this order and destroyed in reverse. The spies need a finished dialog,
    // and the dialog must go before the fixture whose window it was given.
    ProgramFixture f;
    MainWindow* w;
    std::unique_ptr<SearchDialog> dialog;
    // Collects over all searches of a rig; clear it between two searches if opened() is to show
    // the second one alone.
    QSignalSpy connects;
    // Counts the tries that got past opening the port: a failed or timed-out Connect adds to
    // connects but not to this.
    QSignalSpy probes;
};

// The status text during a try, for example "Searching.../dev/pts/3,19200" for port /dev/pts/3 at
// 19200.
QString searching(const QString& port, int baud)
{
    return QStringLiteral("Searching...") + port + QLatin1Char(',') + QString::number(baud);
}
}

class TestFormConnect : public QObject
{
    Q_OBJECT
private slots:
    void chosenPortAndRateMakeOneTry();
    void automaticRatesInOrder();
    void noAnswerLeavesTheLastTry();
    void chosenPortThatCannotOpenEndsAtOnce();
    void noPortAtAllMakesNoTry();
    void automaticPortsSkipOneThatCannotOpen();
    void connectThatNeverReturnsGivesUp();
    void secondSearchClearsTheList();
    void closingTheDialogStopsTheSearch();
    void resizesByItsOwnBuiltSize();
};

void TestFormConnect::chosenPortAndRateMakeOneTry()
{
    SearchRig rig;
    rig.choosePort(rig.pty());
    rig.chooseRate("19200"); // the drive listens at 115200
    rig.search();
    QCOMPARE(rig.opened(), QStringList{rig.pty() + ",19200"});
    QCOMPARE(rig.probes.size(), 1);
    QCOMPARE(rig.w->statusInfo->text(), searching(rig.pty(), 19200));
    QCOMPARE(rig.w->statusPort->text(), QString());
    QVERIFY(rig.stillOpen());
    QCOMPARE(rig.dialog->ui->label_info->text(), QStringLiteral("正在搜索设备"));
    // The period and refresh count belong to the rate last tried, here 19200, and stay in place
    // although nothing was found.
    QCOMPARE(rig.f.pacerPeriod(), 100);
    QCOMPARE(rig.w->liveChart->numPointRefresh, 1);
    // Shows that the probe did reach the drive at the wrong rate, so the miss comes from the rate
    // and not from a request that was not sent.
    QVERIFY(rig.f.sim->wrongBaudRequests() > 0);

    // At the drive's rate: found.
    rig.connects.clear();
    rig.chooseRate("115200");
    rig.search();
    QCOMPARE(rig.opened(), QStringList{rig.pty() + ",115200"});
    QCOMPARE(rig.entries(), QStringList{"ID-1"});
    QVERIFY(!rig.dialog->isVisible());
}

// The automatic order is 921600, 115200, 57600, 19200. A drive at 57600 answers the third try, so
// 19200 is not reached.
void TestFormConnect::automaticRatesInOrder()
{
    SearchRig rig;
    MainWindow* w = rig.w;
    rig.f.sim->setBaudCode(1); // 57600
    // The row and the status text start at values that a successful search has to replace, with
    // row 0 and an empty text.
    w->currentRow = 3;
    w->statusInfo->setText(QStringLiteral("before"));
    rig.choosePort(rig.pty());
    QSignalSpy periods(rig.dialog.get(), SIGNAL(start_timer_Singal(int)));
    rig.search();
    const QString p = rig.pty();
    QCOMPARE(rig.opened(), (QStringList{p + ",921600", p + ",115200", p + ",57600"}));
    // One period is sent per try. The size check comes first because QCOMPARE leaves the test on a
    // mismatch, before at(2) could run past the end.
    QCOMPARE(periods.size(), 3);
    QCOMPARE(periods.at(2).at(0).toInt(), 40);
    QCOMPARE(rig.f.pacerPeriod(), 40);
    QCOMPARE(w->liveChart->numPointRefresh, 5);
    QCOMPARE(rig.entries(), QStringList{"ID-1"});
    QCOMPARE(w->currentRow, 0);
    QCOMPARE(w->deviceModel->item(0)->font().weight(), 100);
    QCOMPARE(w->statusInfo->text(), QString());
    QCOMPARE(int(w->drive->deviceId), 1);
    QVERIFY(!rig.dialog->isVisible());
    QVERIFY(rig.dialog->ui->Button_search->isEnabled());

    // The menu's next use builds a new dialog from scratch.
    form_connect next(w);
    // Index 0 is the automatic choice in both combos, so the port and rate chosen in the earlier
    // dialog have not carried over.
    QCOMPARE(next.portCombo->currentIndex(), 0);
    QCOMPARE(next.baudCombo->currentIndex(), 0);
    QCOMPARE(next.ui->label_info->text(), QString());
}

void TestFormConnect::noAnswerLeavesTheLastTry()
{
    SearchRig rig;
    rig.f.sim->setMuted(true);
    rig.dialog->automaticPorts = QStringList{rig.pty()};
    rig.search();
    // One port times four rates: the muted drive lets each open succeed and each probe go
    // unanswered, so 19200 is the last try and its text remains.
    QCOMPARE(rig.connects.size(), 4);
    QCOMPARE(rig.probes.size(), 4);
    QCOMPARE(rig.w->statusInfo->text(), searching(rig.pty(), 19200));
    QCOMPARE(rig.w->statusPort->text(), QString());
    QCOMPARE(rig.w->deviceModel->rowCount(), 0);
    QVERIFY(rig.stillOpen());
    QCOMPARE(rig.dialog->ui->label_info->text(), QStringLiteral("正在搜索设备"));
}

void TestFormConnect::chosenPortThatCannotOpenEndsAtOnce()
{
    SearchRig rig;
    rig.w->statusInfo->setText(QStringLiteral("previous"));
    // A leftover entry, so that the zero row count below proves the list is cleared even when the
    // port does not open.
    rig.w->listview_addItem(5);
    rig.choosePort(kMissingPort);
    // A failed open must end the wait early; a Connect that does not return takes at least 5
    // seconds to give up, well over the bound used here.
    QElapsedTimer clock;
    clock.start();
    rig.search();
    QVERIFY(clock.elapsed() < 3000);
    // The rate is automatic, yet there is one try: after a failed open the other rates of that
    // port are skipped.
    QCOMPARE(rig.opened(), QStringList{kMissingPort + ",921600"});
    QCOMPARE(rig.probes.size(), 0);
    QCOMPARE(rig.w->statusInfo->text(), QStringLiteral("previous"));
    QCOMPARE(rig.w->deviceModel->rowCount(), 0);
    QVERIFY(rig.stillOpen());
}

void TestFormConnect::noPortAtAllMakesNoTry()
{
    SearchRig rig; // the automatic list is empty
    rig.w->listview_addItem(5);
    rig.search();
    QCOMPARE(rig.connects.size(), 0);
    QCOMPARE(rig.w->deviceModel->rowCount(), 0);
    QVERIFY(rig.stillOpen());
}

void TestFormConnect::automaticPortsSkipOneThatCannotOpen()
{
    SearchRig rig;
    // The missing port costs one try, then the pty is tried at 921600 and at 115200, where the
    // drive answers. The two lower rates are not reached.
    rig.dialog->automaticPorts = QStringList{kMissingPort, rig.pty()};
    rig.search();
    const QString p = rig.pty();
    QCOMPARE(rig.opened(), (QStringList{kMissingPort + ",921600", p + ",921600", p + ",115200"}));
    QCOMPARE(rig.entries(), QStringList{"ID-1"});
    QVERIFY(!rig.dialog->isVisible());
}

void TestFormConnect::connectThatNeverReturnsGivesUp()
{
    SearchRig rig;
    rig.choosePort(rig.pty());
    rig.chooseRate("115200");
    // With the device thread held for 7 seconds the queued Connect cannot run. At least 5000 ms
    // shows that the search waited out its limit, and under 6900 ms that it gave up before the
    // thread was released.
    const qint64 waited = rig.f.timeWithDeviceThreadHeld(7000, [&] { rig.search(); });
    QVERIFY2(waited >= 5000 && waited < 6900, qPrintable(QString::number(waited)));
    QCOMPARE(rig.probes.size(), 0);
    QCOMPARE(rig.w->deviceModel->rowCount(), 0);
    QVERIFY(rig.stillOpen());
    // The late Connect has run meanwhile and its open was undone: no line is left open
    // behind the search, so the drive cannot answer and no connection shows.
    QCOMPARE(rig.w->codec->connecting.load(), 0);
    QCOMPARE(rig.f.connectionLeftBehind(), QString());
    // The next search finds the drive.
    rig.search();
    QCOMPARE(rig.entries(), QStringList{"ID-1"});
}

void TestFormConnect::secondSearchClearsTheList()
{
    SearchRig rig;
    // Without an answer the first search leaves the dialog open, ready for the second.
    rig.f.sim->setMuted(true);
    rig.choosePort(rig.pty());
    rig.chooseRate("115200");
    rig.search();
    rig.w->listview_addItem(42);
    // -1 means no try seen yet, so the comparison at the end also fails if the second search makes
    // none.
    int rowsAtFirstTry = -1;
    // Counts the rows at the moment of the first try. A check after the search could not tell a
    // list cleared at the start from one cleared at the end.
    connect(rig.dialog.get(), &form_connect::Connect_Ini_Signal, this, [&] {
        if (rowsAtFirstTry < 0)
            rowsAtFirstTry = rig.w->deviceModel->rowCount();
    });
    rig.search();
    QCOMPARE(rowsAtFirstTry, 0);
}

void TestFormConnect::closingTheDialogStopsTheSearch()
{
    SearchRig rig;
    rig.f.sim->setMuted(true);
    rig.dialog->automaticPorts = QStringList{rig.pty()};
    // Esc while the first try's pause runs.
    QTimer watch;
    // The timer can fire during search() only because the pause between tries processes events.
    // Polling every 5 ms catches the first try's text before the next try replaces it.
    watch.setInterval(5);
    connect(&watch, &QTimer::timeout, this, [&] {
        if (rig.w->statusInfo->text().startsWith(QStringLiteral("Searching..."))) {
            // Stopped before the key is sent, so that Escape goes out once.
            watch.stop();
            QTest::keyClick(rig.dialog.get(), Qt::Key_Escape);
        }
    });
    watch.start();
    rig.search();
    QVERIFY(!rig.dialog->isVisible());
    // Four rates were due on this port; closing the dialog during the first leaves the other three
    // untried.
    QCOMPARE(rig.connects.size(), 1);
    QCOMPARE(rig.w->statusInfo->text(), searching(rig.pty(), 921600));
    QVERIFY(rig.dialog->ui->Button_search->isEnabled());

    // Shown again, it searches again.
    rig.f.sim->setMuted(false);
    rig.dialog->show();
    rig.search();
    QCOMPARE(rig.entries(), QStringList{"ID-1"});
}

void TestFormConnect::resizesByItsOwnBuiltSize()
{
    ProgramFixture f(ProgramFixture::Options{1, false});
    MainWindow* w = f.window;
    form_connect dialog(w);
    QCOMPARE(dialog.formWidth, 197);
    QCOMPARE(dialog.formHeight, 169);
    // A misspelt name makes findChild return null, which the map does not contain, so the check
    // fails and prints that name.
    for (const char* name : {"label", "comboBox_com", "label_2", "comboBox_baud", "Button_search", "label_info", "buttonBox"})
        QVERIFY2(dialog.autoResizeMap.contains(dialog.findChild<QWidget*>(name)), name);
    QList<int> tableWidths;
    for (int c = 0; c < w->tableWidget_moveSet->columnCount(); ++c)
        tableWidths << w->tableWidget_moveSet->columnWidth(c);

    // Shown at its built size: factors 1, every recorded font at 12 pixels.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Polls, because layout and fonts may follow the show or resize event only on a later pass of
    // the event loop.
    QTRY_COMPARE(dialog.ui->Button_search->font().pixelSize(), 12);
    QCOMPARE(dialog.ui->label->geometry(), QRect(21, 21, 36, 16));

    // The width factor is 394 / 197 = 2 and the height factor 1, so the label's x goes from 21 to
    // 42 and its width from 36 to 72.
    dialog.resize(394, 169); // twice as wide: x and width double, fonts stay
    QTRY_COMPARE(dialog.ui->comboBox_com->geometry(), QRect(204, 21, 154, 20));
    QCOMPARE(dialog.ui->label->geometry(), QRect(42, 21, 72, 16));
    QCOMPARE(dialog.fontScale, 1.0);
    QCOMPARE(dialog.ui->Button_search->font().pixelSize(), 12);

    dialog.resize(98, 84); // about half, truncated
    QTRY_COMPARE(dialog.ui->label_info->geometry(), QRect(9, 57, 70, 15));
    QCOMPARE(dialog.ui->Button_search->geometry(), QRect(10, 39, 37, 11));
    QCOMPARE(dialog.ui->label->font().pixelSize(), 5); // int(12 x 84 / 169)

    // Scaling starts from the recorded built sizes, not the current ones: 12 x 338 / 169 gives 24
    // pixels, while enlarging the truncated 5 pixel font would give about 20.
    dialog.resize(394, 338); // twice the size
    QTRY_COMPARE(dialog.ui->buttonBox->geometry(), QRect(40, 260, 322, 32));
    QCOMPARE(dialog.ui->label->font().pixelSize(), 24);

    // Back at the built size the exact geometry returns, so truncation on the way has not added
    // up.
    dialog.resize(197, 169);
    QTRY_COMPARE(dialog.ui->buttonBox->geometry(), QRect(20, 130, 161, 16));
    QCOMPARE(dialog.ui->label->font().pixelSize(), 12);

    // The main window's tables are none of its business.
    QList<int> after;
    for (int c = 0; c < w->tableWidget_moveSet->columnCount(); ++c)
        after << w->tableWidget_moveSet->columnWidth(c);
    QCOMPARE(after, tableWidths);
}

// The widgets need the full QApplication that QTEST_MAIN creates; the guiless variant would not do
// here.
QTEST_MAIN(TestFormConnect)
#include "tst_form_connect.moc"
