#include "form_connect_mult.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressDialog>

#include "CChart_Kst.h"
#include "CKestro_RV.h"
#include "CSerial_KestroRobots_protocol_RV.h"
#include "ConnectWait.h"
#include "EventProcessingWait.h"
#include "IdRange.h"
#include "RunningScope.h"
#include "SearchRates.h"
#include "SerialPortNames.h"
#include "SignatureConnection.h"
#include "mainwindow.h"
#include "mytimer.h"
#include "ui_form_connect_mult.h"

namespace {
constexpr int kProbeMs = 400;
constexpr int kDefaultRateIndex = 3; // 921600
constexpr int kProgressPointSize = 12;
constexpr int kProgressMinimumMs = 5;
}

form_connect_mult::form_connect_mult(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_form_connect_mult)
{
    ui->setupUi(this);

    MainWindow* w = owner();
    SignatureConnection::connect(this, SIGNAL(Connect_Ini_Signal(QString)), w->codec, SLOT(Connect(QString)));
    SignatureConnection::connect(this, SIGNAL(stop_timer_Singal()), w->pacer, SLOT(stop()));
    SignatureConnection::connect(this, SIGNAL(start_timer_Singal()), w->pacer, SLOT(start()));
    SignatureConnection::connect(this, SIGNAL(start_timer_Singal(int)), w->pacer, SLOT(setPeriod_slot(int)));
    SignatureConnection::connect(this, SIGNAL(test_comm(int,bool*)), w->drive, SLOT(test_comm(int,bool*)),
                                 Qt::BlockingQueuedConnection);

    ui->comboBox_com->addItems(SerialPortNames::available());
    ui->comboBox_com->setCurrentIndex(0);
    portCombo = ui->comboBox_com;
    baudCombo = ui->comboBox_baud;
    ui->lineEdit_ID->setText(QStringLiteral("1-10"));
    baudCombo->addItems(SearchRates::texts(SearchRates::rangeScan()));
    baudCombo->setCurrentIndex(kDefaultRateIndex);

    setWindowTitle(tr("搜索设备"));
}

form_connect_mult::~form_connect_mult()
{
    if (MainWindow* w = owner())
        disconnect(this, SIGNAL(Connect_Ini_Signal(QString)), w->codec, SLOT(Connect(QString)));
    delete progress;
    delete ui;
}

MainWindow* form_connect_mult::owner() const
{
    return qobject_cast<MainWindow*>(parentWidget());
}

void form_connect_mult::Sleep(int ms)
{
    EventProcessingWait::waitFor(ms);
}

void form_connect_mult::abandonScan()
{
    if (scanning_)
        abandoned_ = true;
}

void form_connect_mult::on_Button_search_clicked()
{
    scanning_ = true;
    abandoned_ = false;
    scan();
    scanning_ = false;
}

void form_connect_mult::scan()
{
    MainWindow* w = owner();
    const SearchRate* rate = SearchRates::rangeScanRate(baudCombo->currentIndex());
    if (!rate)
        return; // the list always has a current entry
    emit stop_timer_Singal();
    w->listview_clear();
    emit start_timer_Singal(rate->pacerPeriodMs);
    w->liveChart->set_numPointRefresh(rate->chartBatch);

    const std::optional<IdRange> range = IdRange::parse(ui->lineEdit_ID->text());
    if (!range)
        return;
    w->listview_clear();

    // The status loop leaves the device list alone meanwhile: the drive object then
    // addresses whatever ID the search probes.
    const RunningScope scope(w->searchesRunning);
    // The drives found must not receive the pattern or the motion command meant for the
    // drive in use.
    w->stopMotionCommands();
    w->codec->connecting = 1;
    emit Connect_Ini_Signal(portCombo->currentText() + QLatin1Char(',') + QString::number(rate->baudRate));
    if (!ConnectWait::opened(*w->codec, [this](int ms) { Sleep(ms); }) || abandoned_)
        return;

    progress = new QProgressDialog(this);
    progress->setFont(QFont(QStringLiteral("Alibaba Sans"), kProgressPointSize));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(kProgressMinimumMs);

    for (int id = range->first(); id <= range->last(); ++id) {
        // A cancel clicked while the last probe held the window still is seen here,
        // before the next ID.
        QCoreApplication::processEvents();
        if (progress->wasCanceled() || abandoned_)
            break;
        w->drive->deviceId = static_cast<qint16>(id);
        progress->setLabelText(QStringLiteral("Searching ID=%1 ...").arg(id));
        progress->setValue(range->progressValue(id));
        // Setting the value runs events: the window may have begun to close meanwhile.
        if (abandoned_)
            break;
        bool ok = false;
        emit test_comm(kProbeMs, &ok);
        if (ok) {
            w->listview_addItem(id);
            w->statusInfo->setText(QStringLiteral("搜索到设备"));
        }
    }

    delete progress;
    progress = nullptr;
    // After the close's stop of the pacer nothing may start it again.
    if (abandoned_)
        return;
    emit start_timer_Singal();
    close();
}
