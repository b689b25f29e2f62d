// The single-drive search dialog with the real main window: its form, lists and
// connections, searches on the wire against the simulated drive (chosen and automatic
// ports and rates, no answer, ports that cannot be opened, a Connect that never comes
// back, a dialog closed mid-search) and its proportional resizing.

#include <QComboBox>
#include <QDialogButtonBox>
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
#include "ContextMarkingTranslator.h"
#include "ProgramFixture.h"
#include "SignatureConnection.h"
#include "form_connect.h"
#include "mainwindow.h"
#include "mytimer.h"
#include "ui_form_connect.h"

namespace {
// Opening this path has to fail on the machine that runs the tests: the tests that use it expect a
// port that yields no connection.
const QString kMissingPort = QStringLiteral("/dev/kst-no-such-port");

// The dialog with the ports of an automatic search given by the test.
class SearchDialog : public form_connect
{
public:
    SearchDialog(QWidget* parent, QStringList ports)
        : form_connect(parent)
        , ports_(std::move(ports))
    {
    }

protected:
    // Stands in for the machine's own port list, so an automatic search does not depend on which
    // adapters are plugged in. The default empty list is for tests that pick a port themselves.
    QStringList availablePortNames() const override { return ports_; }

private:
    QStringList ports_;
};

// The dialog as the menu opens it: modal, shown.
std::unique_ptr<SearchDialog> openDialog(ProgramFixture& f, const QStringList& autoPorts = {})
{
    // The dialog is owned twice, by this pointer and by its parent f.window. Callers declare f
    // first, so the dialog is destroyed before the window and is not deleted a second time.
    auto dialog = std::make_unique<SearchDialog>(f.window, autoPorts);
    dialog->setModal(true);
    dialog->show();
    return dialog;
}

// Selects by position and not by text, so it picks the entry just added even when the list already
// holds the same name.
void choosePort(form_connect* dialog, const QString& port)
{
    dialog->portCombo->addItem(port);
    dialog->portCombo->setCurrentIndex(dialog->portCombo->count() - 1);
}

void chooseRate(form_connect* dialog, const QString& rate)
{
    const int index = dialog->baudCombo->findText(rate);
    // Index 0 is the automatic entry and -1 means not found, so both are refused. A failed QVERIFY
    // leaves only this helper: the test is marked as failed, but its remaining lines still run.
    QVERIFY(index > 0);
    dialog->baudCombo->setCurrentIndex(index);
}

// Each recorded emission is a list of arguments; the first one is the request text "port,baud".
QStringList connectRequests(const QSignalSpy& spy)
{
    QStringList list;
    for (const QList<QVariant>& args : spy)
        list << args.at(0).toString();
    return list;
}

QStringList entryTexts(const MainWindow* w)
{
    QStringList texts;
    for (int row = 0; row < w->deviceModel->rowCount(); ++row)
        texts << w->deviceModel->item(row)->text();
    return texts;
}

// The status text of one try: port "/dev/pts/3" and 19200 give "Searching.../dev/pts/3,19200".
QString searching(const QString& port, int baud)
{
    return QStringLiteral("Searching...") + port + QLatin1Char(',') + QString::number(baud);
}
}

// QTest runs the private slots in declaration order and takes the rows of form() from form_data().
// Each test builds its own ProgramFixture, so window, drive and device list start afresh. A search
// runs inside the simulated click, so once mouseClick returns its result can be checked without
// waiting.
class TestFormConnect : public QObject
{
    Q_OBJECT
private slots:
    void form_data();
    void form();
    void textsInTheirContext();
    void listsAndConnections();
    void chosenPortAndRateMakeOneTry();
    void automaticRatesInOrder();
    void noAnswerLeavesTheLastTry();
    void chosenPortThatCannotOpenEndsAtOnce();
    void automaticPortsSkipOneThatCannotOpen();
    void connectThatNeverReturnsGivesUp();
    void secondSearchClearsTheList();
    void closingTheDialogStopsTheSearch();
    void resizesByItsOwnBuiltSize();
};

// One row for each child widget. The text column is compared for labels and push buttons only; for
// the combo boxes and the button box its empty string is a filler.
void TestFormConnect::form_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("label") << "label" << "QLabel" << QRect(21, 21, 36, 16) << "串口号";
    QTest::newRow("comboBox_com") << "comboBox_com" << "QComboBox" << QRect(102, 21, 77, 20) << "";
    QTest::newRow("label_2") << "label_2" << "QLabel" << QRect(21, 47, 36, 16) << "波特率";
    QTest::newRow("comboBox_baud") << "comboBox_baud" << "QComboBox" << QRect(102, 47, 77, 20) << "";
    QTest::newRow("Button_search") << "Button_search" << "QPushButton" << QRect(21, 80, 75, 23) << "搜索";
    QTest::newRow("label_info") << "label_info" << "QLabel" << QRect(20, 115, 141, 31) << "";
    QTest::newRow("buttonBox") << "buttonBox" << "QDialogButtonBox" << QRect(20, 130, 161, 16) << "";
}

void TestFormConnect::form()
{
    // Runs once per row, so the checks of the dialog itself are repeated with each widget.
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    ProgramFixture f(ProgramFixture::Options{1, false});
    form_connect dialog(f.window);
    QCOMPARE(dialog.objectName(), QStringLiteral("form_connect"));
    QCOMPARE(dialog.size(), QSize(197, 169));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("搜索连接驱动器"));
    QCOMPARE(dialog.parentWidget(), f.window);
    QWidget* w = dialog.findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(w->parentWidget(), &dialog);
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    QCOMPARE(w->geometry(), geometry);
    if (auto* label = qobject_cast<QLabel*>(w))
        QCOMPARE(label->text(), text);
    if (auto* button = qobject_cast<QPushButton*>(w))
        QCOMPARE(button->text(), text);
    if (auto* box = qobject_cast<QDialogButtonBox*>(w)) {
        QCOMPARE(box->orientation(), Qt::Horizontal);
        QVERIFY(box->buttons().isEmpty());
    }
    // The positions above are absolute. A layout would move the widgets itself and work against
    // the proportional resizing tested in resizesByItsOwnBuiltSize.
    QVERIFY(!dialog.layout());
}

void TestFormConnect::textsInTheirContext()
{
    ContextMarkingTranslator translator;
    // Installed before the window and dialog exist, because the form's texts are looked up while
    // it is built. The inner block then destroys both before the translator is removed.
    QCoreApplication::installTranslator(&translator);
    {
        ProgramFixture f(ProgramFixture::Options{1, false});
        form_connect dialog(f.window);
        const auto mark = [](const char* s) { return ContextMarkingTranslator::mark("form_connect", QString::fromUtf8(s)); };
        QCOMPARE(dialog.windowTitle(), mark("搜索连接驱动器"));
        QCOMPARE(dialog.ui->label->text(), mark("串口号"));
        QCOMPARE(dialog.ui->label_2->text(), mark("波特率"));
        QCOMPARE(dialog.ui->Button_search->text(), mark("搜索"));
        // The list items are not translated.
        QCOMPARE(dialog.portCombo->itemText(0), QStringLiteral("自动识别"));
        QCOMPARE(dialog.baudCombo->itemText(0), QStringLiteral("自动识别"));
    }
    QCoreApplication::removeTranslator(&translator);
}

void TestFormConnect::listsAndConnections()
{
    // Reset before the fixture is built, so the count takes in failures from building the window
    // as well as the dialog.
    SignatureConnection::resetFailureCount();
    ProgramFixture f(ProgramFixture::Options{1, false});
    form_connect dialog(f.window);
    QCOMPARE(SignatureConnection::failureCount(), 0);
    QCOMPARE(dialog.portCombo, dialog.ui->comboBox_com);
    QCOMPARE(dialog.baudCombo, dialog.ui->comboBox_baud);
    QCOMPARE(dialog.portCombo->itemText(0), QStringLiteral("自动识别"));
    QCOMPARE(dialog.portCombo->currentIndex(), 0);
    QStringList rates;
    for (int i = 0; i < dialog.baudCombo->count(); ++i)
        rates << dialog.baudCombo->itemText(i);
    // An automatic search tries the rates in this order, so reordering the list also changes
    // automaticRatesInOrder and noAnswerLeavesTheLastTry. The parentheses keep the macro from
    // splitting the braced list at its commas.
    QCOMPARE(rates, (QStringList{"自动识别", "921600", "115200", "57600", "19200"}));
    QCOMPARE(dialog.baudCombo->currentIndex(), 0);
    QCOMPARE(dialog.ui->label_info->text(), QString());

    // The button box's signals close the dialog.
    dialog.show();
    // The box has no buttons to click, so its signals are emitted by hand.
    emit dialog.ui->buttonBox->rejected();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Rejecting hid the dialog, so it is shown again before the accepting path is tried.
    dialog.show();
    emit dialog.ui->buttonBox->accepted();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestFormConnect::chosenPortAndRateMakeOneTry()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    auto dialog = openDialog(f);
    choosePort(dialog.get(), f.pty.slavePath());
    chooseRate(dialog.get(), "19200"); // the drive listens at 115200
    QSignalSpy connects(dialog.get(), SIGNAL(Connect_Ini_Signal(QString)));
    // With port and rate both chosen there is a single try, and at the wrong rate it has to fail
    // and leave the dialog open.
    QTest::mouseClick(dialog->ui->Button_search, Qt::LeftButton);
    QCOMPARE(connectRequests(connects), QStringList{f.pty.slavePath() + ",19200"});
    QCOMPARE(w->statusInfo->text(), searching(f.pty.slavePath(), 19200));
    QCOMPARE(w->statusPort->text(), QString());
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->ui->Button_search->isEnabled());
    QCOMPARE(dialog->ui->label_info->text(), QStringLiteral("正在搜索设备"));
    // A failed try still leaves the period and the chart refresh count of its rate: 100 and 1 at
    // 19200, against 40 and 5 at 57600 in automaticRatesInOrder.
    QCOMPARE(f.pacerPeriod(), 100);
    QCOMPARE(w->liveChart->numPointRefresh, 1);
    // Shows that the probe really went out on the wire at the wrong rate, and that the search did
    // not fail before sending.
    QVERIFY(f.sim->wrongBaudRequests() > 0);

    // At the drive's rate: found.
    connects.clear();
    // Only the rate changes; the port picked for the first search is still selected. The spy was
    // cleared, so it holds the second search alone.
    chooseRate(dialog.get(), "115200");
    QTest::mouseClick(dialog->ui->Button_search, Qt::LeftButton);
    QCOMPARE(connectRequests(connects), QStringList{f.pty.slavePath() + ",115200"});
    QCOMPARE(entryTexts(w), QStringList{"ID-1"});
    QVERIFY(!dialog->isVisible());
}

void TestFormConnect::automaticRatesInOrder()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    f.sim->setBaudCode(1); // 57600
    // Row 3 and the text "before" are marks: the checks for row 0 and an empty text below can only
    // pass if the search resets both.
    w->currentRow = 3;
    w->statusInfo->setText(QStringLiteral("before"));
    auto dialog = openDialog(f);
    choosePort(dialog.get(), f.pty.slavePath());
    QSignalSpy connects(dialog.get(), SIGNAL(Connect_Ini_Signal(QString)));
    QSignalSpy periods(dialog.get(), SIGNAL(start_timer_Singal(int)));
    QTest::mouseClick(dialog->ui->Button_search, Qt::LeftButton);
    const QString p = f.pty.slavePath();
    // The rate box is still on its automatic entry, so the rates are tried from the top of the
    // list. The search ends at the first answer: 57600 is the third try and 19200 is not
    // requested.
    QCOMPARE(connectRequests(connects), (QStringList{p + ",921600", p + ",115200", p + ",57600"}));
    QCOMPARE(periods.size(), 3);
    // One period is sent per try, and the last one, for 57600, is the one that stays in force.
    QCOMPARE(periods.at(2).at(0).toInt(), 40);
    QCOMPARE(f.pacerPeriod(), 40);
    QCOMPARE(w->liveChart->numPointRefresh, 5);
    QCOMPARE(entryTexts(w), QStringList{"ID-1"});
    QCOMPARE(w->currentRow, 0);
    // Weight 100 marks the entry of the drive in use; an unmarked entry has weight 50 after an
    // ID-range scan.
    QCOMPARE(w->deviceModel->item(0)->font().weight(), 100);
    // Success clears the status text, whereas a search without an answer leaves its last
    // "Searching..." text standing.
    QCOMPARE(w->statusInfo->text(), QString());
    QCOMPARE(int(w->drive->deviceId), 1);
    QVERIFY(!dialog->isVisible());
    QVERIFY(dialog->ui->Button_search->isEnabled());

    // The menu's next use builds a new dialog from scratch.
    form_connect next(w);
    // The first dialog still exists here with its port selected, so this also shows that the two
    // share no selection.
    QCOMPARE(next.portCombo->currentIndex(), 0);
    QCOMPARE(next.baudCombo->currentIndex(), 0);
    QCOMPARE(next.ui->label_info->text(), QString());
}

void TestFormConnect::noAnswerLeavesTheLastTry()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    f.sim->setMuted(true);
    auto dialog = openDialog(f, {f.pty.slavePath()});
    QSignalSpy connects(dialog.get(), SIGNAL(Connect_Ini_Signal(QString)));
    QTest::mouseClick(dialog->ui->Button_search, Qt::LeftButton);
    // One port times four rates. The status text then names the last of them, 19200.
    QCOMPARE(connects.size(), 4);
    QCOMPARE(w->statusInfo->text(), searching(f.pty.slavePath(), 19200));
    QCOMPARE(w->statusPort->text(), QString());
    QCOMPARE(w->deviceModel->rowCount(), 0);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->ui->Button_search->isEnabled());
    QCOMPARE(dialog->ui->label_info->text(), QStringLiteral("正在搜索设备"));
}

void TestFormConnect::chosenPortThatCannotOpenEndsAtOnce()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    // The text and the entry with ID 5 are marks again. The search empties the list before its
    // try, but writes no status text for a port that does not open, so "previous" has to survive.
    w->statusInfo->setText(QStringLiteral("previous"));
    w->listview_addItem(5);
    auto dialog = openDialog(f);
    choosePort(dialog.get(), kMissingPort);
    QSignalSpy connects(dialog.get(), SIGNAL(Connect_Ini_Signal(QString)));
    QSignalSpy probes(dialog.get(), SIGNAL(test_comm_broadcast(int,bool*)));
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(dialog->ui->Button_search, Qt::LeftButton);
    // Well below the 5 seconds the dialog waits for a Connect that never returns, so the failure
    // must have been reported and not timed out.
    QVERIFY(clock.elapsed() < 3000);
    // The rate is automatic, yet only the first one is requested: a port that does not open is not
    // tried at the other rates.
    QCOMPARE(connectRequests(connects), QStringList{kMissingPort + ",921600"});
    // No probe is sent without an open port.
    QCOMPARE(probes.size(), 0);
    QCOMPARE(w->statusInfo->text(), QStringLiteral("previous"));
    QCOMPARE(w->deviceModel->rowCount(), 0);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->ui->Button_search->isEnabled());
}

void TestFormConnect::automaticPortsSkipOneThatCannotOpen()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    auto dialog = openDialog(f, {kMissingPort, f.pty.slavePath()});
    QSignalSpy connects(dialog.get(), SIGNAL(Connect_Ini_Signal(QString)));
    QTest::mouseClick(dialog->ui->Button_search, Qt::LeftButton);
    const QString p = f.pty.slavePath();
    // The missing port costs one request. The next port then starts again at the top rate and
    // finds the drive at its second rate, which makes three requests in all.
    QCOMPARE(connectRequests(connects), (QStringList{kMissingPort + ",921600", p + ",921600", p + ",115200"}));
    QCOMPARE(entryTexts(w), QStringList{"ID-1"});
    QVERIFY(!dialog->isVisible());
}

void TestFormConnect::connectThatNeverReturnsGivesUp()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    auto dialog = openDialog(f);
    choosePort(dialog.get(), f.pty.slavePath());
    // One port and one rate, so the time measured below is that of a single try.
    chooseRate(dialog.get(), "115200");
    QSignalSpy probes(dialog.get(), SIGNAL(test_comm_broadcast(int,bool*)));
    f.holdDeviceThread(7000); // Connect waits behind this
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(dialog->ui->Button_search, Qt::LeftButton);
    const qint64 waited = clock.elapsed();
    // The lower limit is the dialog's own 5 second wait. The upper one lies below the 7000 ms
    // hold, so the click must have returned while the device thread was still blocked.
    QVERIFY2(waited >= 5000 && waited < 6900, qPrintable(QString::number(waited)));
    QCOMPARE(probes.size(), 0);
    QCOMPARE(w->deviceModel->rowCount(), 0);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->ui->Button_search->isEnabled());
    // The late Connect still runs; the next search finds the drive.
    QVERIFY(f.waitUntil([w] { return w->codec->connecting == 0; }));
    // Clicked only after `connecting` is back to 0, so the second search does not meet the first
    // one's late Connect.
    QTest::mouseClick(dialog->ui->Button_search, Qt::LeftButton);
    QCOMPARE(entryTexts(w), QStringList{"ID-1"});
}

void TestFormConnect::secondSearchClearsTheList()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    // A mute drive makes the first search fail, which keeps the dialog open for the second click.
    f.sim->setMuted(true);
    auto dialog = openDialog(f);
    choosePort(dialog.get(), f.pty.slavePath());
    chooseRate(dialog.get(), "115200");
    QTest::mouseClick(dialog->ui->Button_search, Qt::LeftButton);
    // Stands for an old result that the second search has to remove.
    w->listview_addItem(42);
    int rowsAtFirstTry = -1;
    // Records the row count at the first request only; later ones find it set. The lambda runs
    // inside the emission, so 0 means the list was emptied before the first try and not at the
    // end. If no request came, -1 would fail the check.
    connect(dialog.get(), &form_connect::Connect_Ini_Signal, this,
            [&] { if (rowsAtFirstTry < 0) rowsAtFirstTry = w->deviceModel->rowCount(); });
    QTest::mouseClick(dialog->ui->Button_search, Qt::LeftButton);
    QCOMPARE(rowsAtFirstTry, 0);
}

void TestFormConnect::closingTheDialogStopsTheSearch()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    f.sim->setMuted(true);
    auto dialog = openDialog(f, {f.pty.slavePath()});
    QSignalSpy connects(dialog.get(), SIGNAL(Connect_Ini_Signal(QString)));
    // Esc while the first try's pause runs.
    QTimer watch;
    watch.setInterval(5);
    connect(&watch, &QTimer::timeout, this, [&] {
        // The timer fires while the click below is still running, because the search processes
        // events during its pauses. It is stopped before the key is sent, so Esc goes out once.
        if (w->statusInfo->text().startsWith(QStringLiteral("Searching..."))) {
            watch.stop();
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        }
    });
    watch.start();
    QTest::mouseClick(dialog->ui->Button_search, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    // One request of the four that an unanswered search would make, and the status text still
    // names that first try.
    QCOMPARE(connects.size(), 1);
    QCOMPARE(w->statusInfo->text(), searching(f.pty.slavePath(), 921600));
    QVERIFY(dialog->ui->Button_search->isEnabled());

    // Shown again, it searches again.
    f.sim->setMuted(false);
    // The same dialog is used again, so nothing left from the stopped search may block a new one.
    dialog->show();
    QTest::mouseClick(dialog->ui->Button_search, Qt::LeftButton);
    QCOMPARE(entryTexts(w), QStringList{"ID-1"});
}

void TestFormConnect::resizesByItsOwnBuiltSize()
{
    ProgramFixture f(ProgramFixture::Options{1, false});
    MainWindow* w = f.window;
    form_connect dialog(w);
    // The built size is the reference for the scale factors: width / 197 and height / 169.
    QCOMPARE(dialog.formWidth, 197);
    QCOMPARE(dialog.formHeight, 169);
    for (const char* name : {"label", "comboBox_com", "label_2", "comboBox_baud", "Button_search", "label_info", "buttonBox"})
        QVERIFY2(dialog.autoResizeMap.contains(dialog.findChild<QWidget*>(name)), name);
    // Column widths before any resizing, compared again at the end.
    QList<int> tableWidths;
    for (int c = 0; c < w->tableWidget_moveSet->columnCount(); ++c)
        tableWidths << w->tableWidget_moveSet->columnWidth(c);

    // Shown at its built size: factors 1, every recorded font at 12 pixels.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Polled, because the fonts are set in reaction to events that arrive after show().
    QTRY_COMPARE(dialog.ui->Button_search->font().pixelSize(), 12);
    QCOMPARE(dialog.ui->label->geometry(), QRect(21, 21, 36, 16));

    dialog.resize(394, 169); // twice as wide: x and width double, fonts stay
    // The width factor is 394 / 197 = 2, so x goes from 102 to 204 and the width from 77 to 154.
    // The height factor is 1, so y and height stay at 21 and 20.
    QTRY_COMPARE(dialog.ui->comboBox_com->geometry(), QRect(204, 21, 154, 20));
    QCOMPARE(dialog.ui->label->geometry(), QRect(42, 21, 72, 16));
    // Widening alone leaves the font factor at 1.
    QCOMPARE(dialog.fontScale, 1.0);
    QCOMPARE(dialog.ui->Button_search->font().pixelSize(), 12);

    dialog.resize(98, 84); // about half, truncated
    // Each value is scaled and cut to an integer: x = 20 x 98 / 197 = 9.9 gives 9, y = 115 x 84 /
    // 169 = 57.2 gives 57, the width 141 gives 70 and the height 31 gives 15.
    QTRY_COMPARE(dialog.ui->label_info->geometry(), QRect(9, 57, 70, 15));
    QCOMPARE(dialog.ui->Button_search->geometry(), QRect(10, 39, 37, 11));
    QCOMPARE(dialog.ui->label->font().pixelSize(), 5); // int(12 x 84 / 169)

    dialog.resize(394, 338); // twice the size
    // Scaled from the recorded geometry and not from the current one. From the shrunken x of 9, a
    // factor of 394 / 98 would give 36 instead of 40.
    QTRY_COMPARE(dialog.ui->buttonBox->geometry(), QRect(40, 260, 322, 32));
    QCOMPARE(dialog.ui->label->font().pixelSize(), 24);

    dialog.resize(197, 169);
    // Back at the built size the first geometry returns exactly, so no rounding has built up over
    // the steps.
    QTRY_COMPARE(dialog.ui->buttonBox->geometry(), QRect(20, 130, 161, 16));
    QCOMPARE(dialog.ui->label->font().pixelSize(), 12);

    // The main window's tables are none of its business.
    QList<int> after;
    for (int c = 0; c < w->tableWidget_moveSet->columnCount(); ++c)
        after << w->tableWidget_moveSet->columnWidth(c);
    QCOMPARE(after, tableWidths);
}

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included here as well.
QTEST_MAIN(TestFormConnect)
#include "tst_form_connect.moc"
