/*
 * Runs the whole search inside the button's slot: search() walks ports and rates, tryLine() makes
 * one try, and its result decides whether the walk goes on. Requests go out as signals to the main
 * window's codec, pacer and drive objects. The waits between them process events, so the dialog
 * can be hidden in the middle of a try. hideEvent() then just sets abandoned_, and tryLine() reads
 * that flag on entry and again after the opening wait. The resize code at the end is independent
 * of the search.
 */
#include "form_connect.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "CChart_Kst.h"
#include "CKestro_RV.h"
#include "CSerial_KestroRobots_protocol_RV.h"
#include "ConnectWait.h"
#include "EventProcessingWait.h"
#include "ProportionalResizer.h"
#include "RunningScope.h"
#include "SearchRates.h"
#include "SerialPortNames.h"
#include "SignatureConnection.h"
#include "mainwindow.h"
#include "mytimer.h"
#include "ui_form_connect.h"

namespace {
const QString kAutomatic = QStringLiteral("自动识别");
// A silent rate can cost both times, 800 ms on top of the opening, so the four rates of one port
// take about 3.2 s.
constexpr int kProbeMs = 400;
constexpr int kRetryPauseMs = 400;
}

form_connect::form_connect(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::form_connect)
{
    ui->setupUi(this);

    MainWindow* w = owner();
    SignatureConnection::connect(this, SIGNAL(Connect_Ini_Signal(QString)), w->codec, SLOT(Connect(QString)));
    SignatureConnection::connect(this, SIGNAL(start_timer_Singal(int)), w->pacer, SLOT(setPeriod_slot(int)));
    // Blocking, because the slot writes its result through a pointer to a local of tryLine(): the
    // emit returns after the slot has run. The drive object must live in another thread, or the
    // emit would deadlock.
    SignatureConnection::connect(this, SIGNAL(test_comm_broadcast(int,bool*)),
                                 w->drive, SLOT(test_comm_broadcast(int,bool*)), Qt::BlockingQueuedConnection);

    ui->comboBox_com->addItem(kAutomatic);
    ui->comboBox_com->addItems(SerialPortNames::available());
    ui->comboBox_baud->addItem(kAutomatic);
    ui->comboBox_baud->addItems(SearchRates::texts(SearchRates::singleSearch()));
    portCombo = ui->comboBox_com;
    baudCombo = ui->comboBox_baud;
    portCombo->setCurrentIndex(0);
    baudCombo->setCurrentIndex(0);

    // Comes last so that the recorded base is the dialog with its lists filled; resizeEvent()
    // scales from it.
    ProportionalResizer::record(this, autoResizeMap, formWidth, formHeight);
}

form_connect::~form_connect()
{
    // When the main window's base destructor deletes this dialog as a child, the parent is no
    // longer a MainWindow, the cast in owner() gives null and the disconnect is skipped.
    if (MainWindow* w = owner())
        disconnect(this, SIGNAL(Connect_Ini_Signal(QString)), w->codec, SLOT(Connect(QString)));
    delete ui;
}

MainWindow* form_connect::owner() const
{
    return qobject_cast<MainWindow*>(parentWidget());
}

void form_connect::Sleep(int ms)
{
    EventProcessingWait::waitFor(ms);
}

QStringList form_connect::availablePortNames() const
{
    return SerialPortNames::available();
}

QVector<SearchRate> form_connect::chosenRates() const
{
    const QVector<SearchRate>& all = SearchRates::singleSearch();
    const int index = baudCombo->currentIndex();
    // Entry 0 is the automatic choice and -1 means no entry; both give the full table.
    if (index <= 0 || index > all.size())
        return all;
    // The automatic entry shifts the list by one: index 2 gives all.at(1), 115200 baud.
    return {all.at(index - 1)};
}

void form_connect::on_Button_search_clicked()
{
    MainWindow* w = owner();
    // The waits process events, so without this a second click would start a search inside the
    // running one.
    ui->Button_search->setEnabled(false);
    ui->label_info->setText(QStringLiteral("正在搜索设备"));
    searching_ = true;
    abandoned_ = false;
    {
        // The status loop leaves the device list alone meanwhile: the drive object then
        // addresses whatever ID the search probes.
        const RunningScope scope(w->searchesRunning);
        w->listview_clear();
        search();
    }
    searching_ = false;
    ui->Button_search->setEnabled(true);
}

void form_connect::search()
{
    // Ports and rates are fixed here; changing a box during the waits takes effect at the next
    // search.
    const bool automaticPorts = portCombo->currentIndex() == 0;
    const QStringList ports = automaticPorts ? availablePortNames() : QStringList{portCombo->currentText()};
    const QVector<SearchRate> rates = chosenRates();
    // Whatever drive answers must not receive the pattern or the motion command meant
    // for the drive in use.
    if (!ports.isEmpty())
        owner()->stopMotionCommands();
    for (const QString& port : ports) {
        for (const SearchRate& rate : rates) {
            const TryResult result = tryLine(port, rate);
            if (result == TryResult::NoAnswer)
                continue;
            // A port of the automatic list that cannot be opened hides no drive: on to the
            // next one. A chosen port that cannot be opened ends the search.
            if (result == TryResult::NotOpened && automaticPorts)
                break;
            // Reached by Found, by Abandoned and by a chosen port that did not open. The break
            // above leaves just the rate loop and so moves on to the next port.
            return;
        }
    }
}

form_connect::TryResult form_connect::tryLine(const QString& port, const SearchRate& rate)
{
    if (abandoned_)
        return TryResult::Abandoned;
    MainWindow* w = owner();
    w->codec->connecting = 1;
    // The slot takes port and rate as one text, for example "COM3,115200".
    emit Connect_Ini_Signal(port + QLatin1Char(',') + QString::number(rate.baudRate));
    emit start_timer_Singal(rate.pacerPeriodMs);
    w->liveChart->set_numPointRefresh(rate.chartBatch);
    const bool opened = ConnectWait::opened(*w->codec, [this](int ms) { Sleep(ms); });
    // Asked before the opening's result: if the dialog was hidden during the wait, no probe goes
    // out even when the port did open.
    if (abandoned_)
        return TryResult::Abandoned;
    if (!opened)
        return TryResult::NotOpened;

    bool found = false;
    emit test_comm_broadcast(kProbeMs, &found);
    if (found) {
        w->listview_addItem(w->drive->deviceId);
        w->statusInfo->setText(QString());
        // The list was cleared before the search, so the drive just added is row 0.
        w->currentRow = 0;
        w->listview_Highlight(0);
        // Closing hides the dialog while searching_ is still true, so abandoned_ gets set here
        // too. Found ends the search anyway, and the next click resets the flag.
        close();
        return TryResult::Found;
    }
    w->statusInfo->setText(QStringLiteral("Searching...") + port + QStringLiteral(",%1").arg(rate.baudRate));
    w->statusPort->setText(QString());
    Sleep(kRetryPauseMs);
    return TryResult::NoAnswer;
}

void form_connect::abandonSearch()
{
    if (searching_)
        abandoned_ = true;
}

void form_connect::hideEvent(QHideEvent* event)
{
    abandonSearch();
    QDialog::hideEvent(event);
}

// ---- proportional resizing: the dialog's own records, its own built size ----

void form_connect::resizeEvent(QResizeEvent*)
{
    double sx = 1;
    double sy = 1;
    if (!ProportionalResizer::factors(size(), formWidth, formHeight, sx, sy))
        return;
    ProportionalResizer::scaleGeometry(autoResizeMap, sx, sy);
    doAutoResize();
}

void form_connect::doAutoResize()
{
    ProportionalResizer::scaleFonts(size(), formWidth, formHeight, autoResizeMap, fontScale,
                                    [this](QWidget* w, int px) { fontAutoResize(w, px); });
}

void form_connect::fontAutoResize(QWidget* w, int size)
{
    ProportionalResizer::scaleFont(w, size, fontScale);
}

void form_connect::ignoreAllChiledren(QObject* obj)
{
    ProportionalResizer::ignoreAllChildren(autoResizeMap, obj);
}
