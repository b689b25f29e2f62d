/*
 * Builds the main window and ties it to two worker threads: one runs the serial codec and the
 * drive object, the other the pacer that sends motion commands. Set-points go from the controls
 * into the pacer's one-shot slot, button commands go straight to the drive by signal, and register
 * operations block the window until the drive object has answered. A timer copies the drive's
 * state into the status bar, the device list and the motion table. Closing runs a timed sequence
 * that keeps processing events, so closeState_ guards it against being entered twice.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "CChart_Kst.h"
#include "CKestro_RV.h"
#include "CParaTable_Kst.h"
#include "CSerial_KestroRobots_protocol_RV.h"
#include "CalibrationTransfer.h"
#include "DeviceListEntries.h"
#include "EventProcessingWait.h"
#include "MotionPattern.h"
#include "MotionTableLayout.h"
#include "ProgramChartRecords.h"
#include "ProgramLanguage.h"
#include "ProgramMenuRecords.h"
#include "ProgramParaTableRecords.h"
#include "ProportionalResizer.h"
#include "SignatureConnection.h"
#include "StatusTexts.h"
#include "UserInputBlocker.h"
#include "about.h"
#include "firmware_update.h"
#include "form_connect.h"
#include "form_connect_mult.h"
#include "help.h"
#include "mytimer.h"
#include "testfun.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QTranslator>

namespace {

const int kRefreshMs = 500;
const char* const kTableButtonStyle =
    "QPushButton{min-width:1px; max-width:200px;min-height:1px; max-height:200px;}";

} // namespace

// ---- start-up ----

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    ui = new Ui::MainWindow;
    ui->setupUi(this);

    refreshTimer = new QTimer(this);
    // This timer type keeps only whole-second accuracy, so ticks can fall well away from 500 ms;
    // nothing should measure time by them.
    refreshTimer->setTimerType(Qt::VeryCoarseTimer);
    refreshTimer->start(kRefreshMs);

    pacerThread = new QThread;
    // Codec and drive get no parent because Qt refuses to move an object that has one to another
    // thread. They share one thread, so queued calls to the drive run there one after another.
    codec = new CSerial_KestroRobots_protocol_RV(nullptr);
    drive = new CKestro_RV(nullptr, codec);
    deviceThread = new QThread;
    deviceThread->start();
    codec->moveToThread(deviceThread);
    drive->moveToThread(deviceThread);

    pacer = new mytimer(nullptr);
    pacer->owner = this;
    pacerThread->start();
    pacer->moveToThread(pacerThread);

    SignatureConnection::connect(refreshTimer, SIGNAL(timeout()), this, SLOT(handleTimeout()));
    SignatureConnection::connect(this, SIGNAL(ControlDrv_V0_Signal(int,int)),
                                 drive, SLOT(ControlDrv_V0_Slot(int,int)));
    SignatureConnection::connect(this, SIGNAL(operateRegister_Signal(int,int,int)),
                                 drive, SLOT(operateRegister(int,int,int)));
    SignatureConnection::connect(pacer, SIGNAL(ControlDrv_V0_Signal(int,int)),
                                 drive, SLOT(ControlDrv_V0_Slot(int,int)));
    // The blocking connection keeps the caller's bool alive until the slot has returned. It
    // requires the drive to live in a thread other than the emitter's; within one thread it would
    // deadlock.
    SignatureConnection::connect(this, SIGNAL(test_comm(int,bool*)),
                                 drive, SLOT(test_comm(int,bool*)),
                                 Qt::BlockingQueuedConnection);

    // These four calls create the widgets that later connections and the first language switch
    // use: liveChart is a receiver below, and set_String works on the table, the chart and the
    // motion controls.
    statusBar_Ini();
    moveTable_Ini();
    chartIni();
    paraTableIni();

    SignatureConnection::connect(this, SIGNAL(setPeriod_Signal(int)),
                                 pacer, SLOT(setPeriod_slot(int)));
    SignatureConnection::connect(this, SIGNAL(stop_timer_Signal()), pacer, SLOT(stop()));
    calibrationIni();

    // A queued connection copies its arguments: the type must be known before a sample
    // is queued.
    qRegisterMetaType<QList<double>>("QList<double>");
    SignatureConnection::connect(drive, SIGNAL(showDataOnChart(qint64,QList<double>)),
                                 liveChart, SLOT(Update_data_Slot(qint64,QList<double>)));

    controlPanelIni();

    // Filling the empty list selects the empty entry, which sets the stroke to 0 mm.
    ui->comboBox_strockSelect->addItems({QString(), QStringLiteral("10mm"),
                                         QStringLiteral("5mm"), QStringLiteral("16mm"),
                                         QStringLiteral("30mm"), QStringLiteral("40mm"),
                                         QStringLiteral("50mm")});
    ui->comboBox_strockSelect->setCurrentIndex(0);

    ui->label_logo->setScaledContents(true);
    ui->label_logo->setPixmap(QPixmap(QStringLiteral(":/image/kestroRobotLogo.png")));
    ui->label_ProductInfo->setStyleSheet(
        QStringLiteral("QLabel{font-size:24px;color:rgb(00,00,00);font:bold}"));

    deviceModel = new QStandardItemModel(this);
    ui->listView->setModel(deviceModel);
    SignatureConnection::connect(ui->listView, SIGNAL(clicked(QModelIndex)),
                                 this, SLOT(listview_showClick(QModelIndex)));

    // The geometry taken here is the base of every later resize, so the form has to be complete by
    // now. Windows opened afterwards are not in the records and are not scaled.
    ProportionalResizer::record(this, autoResizeMap, formWidth, formHeight);
    // The selector and the buttons join the window through their cells at the first
    // resize; they are not scaled as widgets of the form.
    for (QWidget* w : {static_cast<QWidget*>(patternCombo), static_cast<QWidget*>(startButton),
                       static_cast<QWidget*>(stopButton)})
        autoResizeMap.remove(w);

    // Created idle; closeEvent and the destructor start it, and both rely on it being there.
    inputBlocker_ = new UserInputBlocker(this);

    // Comes last because switching the language builds the menus and writes texts into the table,
    // the chart and the motion controls, all of which must exist.
    menu_Chinese();
}

// Events are handled during the wait, so other slots, even the caller itself, can run before it
// returns.
void MainWindow::Sleep(int ms)
{
    EventProcessingWait::waitFor(ms);
}

// User input is left in the queue during this wait, not thrown away, and would be delivered later;
// that is why closeEvent starts the input blocker before the first of these waits.
void MainWindow::shutdownSleep(int ms)
{
    EventProcessingWait::waitFor(ms, QEventLoop::ExcludeUserInputEvents);
}

void MainWindow::statusBar_Ini()
{
    auto label = [this](const char* style) {
        auto* l = new QLabel(ui->statusbar);
        QFont f = l->font();
        f.setPointSize(10);
        l->setFont(f);
        l->setStyleSheet(QLatin1String(style));
        return l;
    };
    statusInfo = label("color:black;");
    statusPort = label("color:black;");
    statusError = label("color:red;");
    statusLink = label("color:black;");
    statusDrive = label("color:red;");
    ui->statusbar->addPermanentWidget(statusInfo);
    ui->statusbar->addPermanentWidget(statusPort);
    ui->statusbar->addPermanentWidget(statusError);
    ui->statusbar->addPermanentWidget(statusLink);
    // Placed in the status bar's normal area on the left, where a temporary message can cover it;
    // the four permanent labels stay visible on the right.
    ui->statusbar->addWidget(statusDrive);
}

void MainWindow::moveTable_Ini()
{
    QTableWidget* t = ui->tableWidget_moveSet;
    tableWidget_moveSet = t;
    t->clearContents();
    t->setColumnCount(MotionTableLayout::kColumns);
    t->setRowCount(MotionTableLayout::kRows);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setShowGrid(true);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setFocusPolicy(Qt::NoFocus);
    t->setFrameShape(QFrame::NoFrame);
    // Every cell gets an item because item() returns null for an empty cell, and the cycle count
    // display and move_Start write to cells of row 1 without a check. Row 0 serves as the heading:
    // shaded and not editable.
    for (int r = 0; r < MotionTableLayout::kRows; ++r) {
        for (int c = 0; c < MotionTableLayout::kColumns; ++c) {
            auto* item = new QTableWidgetItem;
            if (r == 0) {
                item->setBackground(QBrush(QColor(231, 238, 251)));
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            }
            t->setItem(r, c, item);
        }
    }
    patternCombo = new QComboBox(t);
    patternCombo->addItems(MotionTableLayout::patternNames());
    patternCombo->setCurrentIndex(0);
    startButton = new QPushButton(t);
    stopButton = new QPushButton(t);
    startButton->setStyleSheet(QLatin1String(kTableButtonStyle));
    stopButton->setStyleSheet(QLatin1String(kTableButtonStyle));
    connect(startButton, &QPushButton::clicked, this, &MainWindow::move_Start);
    connect(stopButton, &QPushButton::clicked, this, &MainWindow::move_Stop);
    // Connected after the selector is filled, so adding the names and choosing index 0 do not call
    // moveStyle_set while the window is still being built.
    connect(patternCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MainWindow::moveStyle_set);
}

void MainWindow::chartIni()
{
    liveChart = new CChart_Kst(this, ui->frame_chart, ProgramChartRecords::kSeriesCount,
                               ProgramChartRecords::kAxisCount, true, true);
    ProgramChartRecords::setUp(liveChart);
}

void MainWindow::paraTableIni()
{
    paraTable = new CParaTable_Kst(this, ui->frame_table, ProgramParaTableRecords::kRowCount,
                                   ProgramParaTableRecords::kShowRestore,
                                   ProgramParaTableRecords::kAdvanced);
    paraTable->p_owner = this;
    // The register operations wait for the drive object in the device thread.
    const Qt::ConnectionType blocking = Qt::BlockingQueuedConnection;
    SignatureConnection::connect(paraTable, SIGNAL(readPara(bool*)),
                                 drive, SLOT(readAllPara(bool*)), blocking);
    SignatureConnection::connect(paraTable, SIGNAL(readParaRequest_Signal(qint16,qint16*)),
                                 drive, SLOT(readParaRequest(qint16,qint16*)), blocking);
    // No result pointer travels with this signal, so it need not block: the window goes on while
    // the drive object handles it.
    SignatureConnection::connect(paraTable, SIGNAL(PIDPara_Lock(bool)),
                                 drive, SLOT(UnlockPara(bool)));
    SignatureConnection::connect(drive, SIGNAL(paraTableUpdated(qint16,quint8**)),
                                 paraTable, SLOT(returnParaData_Slot(qint16,quint8**)));
    SignatureConnection::connect(
        paraTable, SIGNAL(WriteSingleRegister_Signal(qint16,quint8*,qint16,int*)),
        drive, SLOT(writeRegister(qint16,quint8*,qint16,int*)), blocking);
    // The request is not waited for either; the two save signals connected below bring the outcome
    // back to this window.
    SignatureConnection::connect(paraTable, SIGNAL(SavePara_Signal()), drive, SLOT(savePara()));
    SignatureConnection::connect(paraTable, SIGNAL(ReadSingleRegister_Signal(qint16,qint16,int*)),
                                 drive, SLOT(ReadRegister(qint16,qint16,int*)), blocking);
    SignatureConnection::connect(paraTable, SIGNAL(GetRegisterValue_Signal(qint16,quint8*,qint16)),
                                 drive, SLOT(GetRegisterValue(qint16,quint8*,qint16)), blocking);
    SignatureConnection::connect(drive, SIGNAL(update_StringSN(QString)),
                                 paraTable, SLOT(update_StringSN(QString)));
    SignatureConnection::connect(drive, SIGNAL(saveParaSuccessSignal()),
                                 this, SLOT(saveParaSuccessSlot()));
    SignatureConnection::connect(drive, SIGNAL(saveParaFailureSignal()),
                                 this, SLOT(saveParaFailureSlot()));
    // The row is configured before the table is first shown.
    ProgramParaTableRecords::configure(paraTable);
    paraTable->show(LANGUAGE_CHINESE);
}

// The position slider and box, and the two output sliders and boxes: their ranges, each
// pair kept equal, and the motion commands their changes send.
void MainWindow::controlPanelIni()
{
    ui->spinBox_Pos->setRange(0, 2000);
    ui->spinBox_Pos->setSingleStep(1);
    ui->Slider_Pos->setRange(0, 2000);
    // The output sliders stop at 1000 while their boxes go to 2000.
    for (QSpinBox* box : {ui->spinBox_Out_P, ui->spinBox_Out_N}) {
        box->setRange(0, 2000);
        box->setSingleStep(1);
    }
    for (QSlider* slider : {ui->Slider_Out_P, ui->Slider_Out_N}) {
        slider->setRange(0, 1000);
        slider->setSingleStep(1);
    }

    // The position pair is linked from slider to box only. A number typed into the box stays there
    // until on_pushButton_clicked sends it, while moving the slider sends at once.
    SignatureConnection::connect(ui->Slider_Pos, SIGNAL(valueChanged(int)),
                                 ui->spinBox_Pos, SLOT(setValue(int)));
    SignatureConnection::connect(ui->Slider_Pos, SIGNAL(valueChanged(int)),
                                 this, SLOT(Slider_SetRVPos(int)));
    // The two-way link ends by itself, because setValue with an unchanged value emits nothing:
    // slider to 300, box to 300, and the box's call back to the slider finds 300 already set.
    SignatureConnection::connect(ui->spinBox_Out_P, SIGNAL(valueChanged(int)),
                                 ui->Slider_Out_P, SLOT(setValue(int)));
    SignatureConnection::connect(ui->Slider_Out_P, SIGNAL(valueChanged(int)),
                                 ui->spinBox_Out_P, SLOT(setValue(int)));
    // The command hangs on the box alone. Dragging the slider to 300 reaches it by way of the box
    // and queues one command, not two.
    SignatureConnection::connect(ui->spinBox_Out_P, SIGNAL(valueChanged(int)),
                                 this, SLOT(Slider_Out_P(int)));
    SignatureConnection::connect(ui->spinBox_Out_N, SIGNAL(valueChanged(int)),
                                 ui->Slider_Out_N, SLOT(setValue(int)));
    SignatureConnection::connect(ui->Slider_Out_N, SIGNAL(valueChanged(int)),
                                 ui->spinBox_Out_N, SLOT(setValue(int)));
    SignatureConnection::connect(ui->spinBox_Out_N, SIGNAL(valueChanged(int)),
                                 this, SLOT(Slider_Out_N(int)));
}

// ---- shutdown ----

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A close that arrives while the sequence runs returns at once; the window closes
    // when the sequence ends.
    if (closeState_ == CloseState::Closing) {
        event->ignore();
        return;
    }
    // The sequence has already run, so a further close is simply accepted.
    if (closeState_ == CloseState::Closed) {
        event->accept();
        return;
    }
    // Set before the first wait: the waits process events, and a second close request arriving in
    // one of them must take the early return above instead of starting the sequence again.
    closeState_ = CloseState::Closing;
    inputBlocker_->start();
    endRunningWork();
    liveChart->deleteShow();
    paraTable->deleteShow();
    // The pointer is cleared after the delete so that the destructor, which makes the same test,
    // does not delete the timer twice.
    if (refreshTimer) {
        refreshTimer->stop();
        delete refreshTimer;
        refreshTimer = nullptr;
    }
    shutdownSleep(200);
    // The pacer lives in another thread, so its stop() is queued there and emit returns at once;
    // the wait that follows gives it time to run.
    emit stop_timer_Signal();
    shutdownSleep(40);
    // This only raises a flag that code in the threads can ask for. Their event loops run on until
    // the destructor calls quit().
    pacerThread->requestInterruption();
    deviceThread->requestInterruption();
    shutdownSleep(300);
    closeState_ = CloseState::Closed;
    // Reached after 200, 40 and 300 ms of waiting, so a close takes at least about 540 ms.
    event->accept();
}

// The search covers all descendants by type instead of using the stored pointers: each menu call
// makes a new window and overwrites its pointer, so an earlier one could still be at work.
void MainWindow::endRunningWork()
{
    for (form_connect* d : findChildren<form_connect*>())
        d->abandonSearch();
    for (form_connect_mult* d : findChildren<form_connect_mult*>())
        d->abandonScan();
    for (Firmware_update* d : findChildren<Firmware_update*>())
        d->endTransfer();
}

MainWindow::~MainWindow()
{
    // Null when closeEvent has run; the timer still exists when the window is destroyed without
    // having been closed.
    if (refreshTimer) {
        refreshTimer->stop();
        delete refreshTimer;
        refreshTimer = nullptr;
    }
    // Does nothing if the close sequence has already started the blocker.
    inputBlocker_->start();
    shutdownSleep(200);
    // quit() ends the event loop once the slot now running returns, and wait() holds until the
    // thread has finished, so no drive slot runs past this point. The pacer's thread is ended the
    // same way.
    deviceThread->quit();
    deviceThread->wait();
    pacerThread->quit();
    pacerThread->wait();
    shutdownSleep(300);
    // Only after the last wait, since events handled during the waits can still call slots that
    // use the form.
    delete ui;
    ui = nullptr;
}

// ---- proportional resizing ----

void MainWindow::resizeEvent(QResizeEvent*)
{
    double sx = 1;
    double sy = 1;
    // Resize events that come before the built size is recorded end here.
    if (!ProportionalResizer::factors(size(), formWidth, formHeight, sx, sy))
        return;
    // Always worked out from the built geometry, so rounding does not build up: an x of 101
    // becomes 50 at half size and is 101 again at full size. Fonts follow last, after the table
    // sections have their sizes.
    ProportionalResizer::scaleGeometry(autoResizeMap, sx, sy);
    MotionTableLayout::applyResize(tableWidget_moveSet, patternCombo, startButton, stopButton,
                                   sx, sy);
    ProgramParaTableRecords::applyResize(paraTable, sx, sy);
    doAutoResize();
}

void MainWindow::doAutoResize()
{
    // fontScale is passed by reference and set before the first call of the lambda, which depends
    // on it through fontAutoResize.
    ProportionalResizer::scaleFonts(size(), formWidth, formHeight, autoResizeMap, fontScale,
                                    [this](QWidget* w, int px) { fontAutoResize(w, px); });
}

void MainWindow::fontAutoResize(QWidget* w, int size)
{
    const int px = ProportionalResizer::fontPixels(size, fontScale);
    if (px <= 0)
        return;
    ProportionalResizer::scaleFont(w, size, fontScale);
    const QFont buttonFont(QStringLiteral("宋体"), px);
    // The two buttons were taken out of the records, so they get their font here. This runs once
    // per recorded widget; the comparison limits setFont to the calls where the font really
    // differs.
    for (QPushButton* b : {startButton, stopButton}) {
        if (b && b->font() != buttonFont)
            b->setFont(buttonFont);
    }
}

void MainWindow::ignoreAllChildren(QObject* obj)
{
    ProportionalResizer::ignoreAllChildren(autoResizeMap, obj);
}

// ---- motion-pattern table ----

void MainWindow::set_String()
{
    MotionTableLayout::applyTexts(tableWidget_moveSet, patternCombo, startButton, stopButton);

    const LANGUAGE_SET language = static_cast<LANGUAGE_SET>(Language_set);
    paraTable->set_language(language);
    liveChart->set_language(language);
    // Null until help is first opened. Only the help window opened last is told of the new
    // language.
    if (helpWindow)
        helpWindow->set_language(language);
}

void MainWindow::moveStyle_set(int index)
{
    double sx = 1;
    double sy = 1;
    // A pattern chosen before the built size is recorded changes nothing; later the present
    // horizontal factor goes along, so the choice suits the window as it now is.
    if (!ProportionalResizer::factors(size(), formWidth, formHeight, sx, sy))
        return;
    MotionTableLayout::applyPattern(tableWidget_moveSet, index, sx);
}

// ---- motion patterns ----

void MainWindow::move_Start()
{
    QTableWidget* t = tableWidget_moveSet;
    // Reads a cell of row 1, the input row below the headings; a missing item counts as empty
    // text.
    const auto cell = [t](int column) {
        const QTableWidgetItem* item = t->item(1, column);
        return item ? item->text() : QString();
    };
    MotionPattern::TableRow row;
    row.patternIndex = patternCombo->currentIndex();
    row.max = cell(1);
    row.min = cell(2);
    row.interval = cell(3);
    row.period = cell(4);
    row.count = cell(5);
    bool intervalRaised = false;
    // The conversion may raise the interval to its minimum. The raised value is written back to
    // the cell, so the table shows what is really used.
    const MotionPattern settings = MotionPattern::fromTableRow(row, &intervalRaised);
    if (intervalRaised)
        t->item(1, 3)->setText(QString::number(MotionPattern::kMinIntervalMs));
    // A running pattern is not stopped first: the new settings restart the count.
    pacer->startPattern(settings);
    // Raised only after the pacer has been given the new settings.
    patternRunning = 1;
}

// Only lowers the flag. A one-shot command still waiting in the pacer stays there;
// stopMotionCommands and the stop button empty that slot as well.
void MainWindow::move_Stop()
{
    patternRunning = 0;
}

// ---- control panel ----
// Motion commands wait in the pacer's one-shot slot, the latest one winning; the four
// buttons below take the main window's own connection.

void MainWindow::Slider_SetRVPos(int val)
{
    pacer->putOneShot(CKestro_RV::CMD_POS, MotionPattern::cut16(val));
}

void MainWindow::Slider_Out_P(int val)
{
    pacer->putOneShot(CKestro_RV::CMD_PWM, MotionPattern::cut16(val));
}

// Uses the same command code as the P side, with the sign turned after the value has been cut.
void MainWindow::Slider_Out_N(int val)
{
    pacer->putOneShot(CKestro_RV::CMD_PWM, -MotionPattern::cut16(val));
}

void MainWindow::on_pushButton_clicked()
{
    // Sends the box's number even when it has not changed, so the same position can be commanded
    // again.
    pacer->putOneShot(CKestro_RV::CMD_POS, ui->spinBox_Pos->value());
}

void MainWindow::on_bt_go0_clicked()
{
    pacer->putOneShot(CKestro_RV::CMD_POS, 0);
}

void MainWindow::on_bt_go2000_clicked()
{
    // 0 and 2000 are the ends of the position range set in controlPanelIni. The slider and the box
    // are not moved along with these two buttons.
    pacer->putOneShot(CKestro_RV::CMD_POS, 2000);
}

void MainWindow::on_pushButton_EStop_clicked()
{
    // The flag goes down and the slot is emptied before the stop is sent, because
    // sendButtonCommand waits with events running and the pacer's thread goes on meanwhile.
    patternRunning = 0;
    // A motion command still waiting (the drive busy, say) must not follow the stop.
    pacer->emptyOneShot();
    sendButtonCommand(CKestro_RV::CMD_STOP);
}

void MainWindow::on_pushButton_ClearFault_clicked()
{
    sendButtonCommand(CKestro_RV::CMD_CLEAR_FAULT);
}

void MainWindow::on_pushButton_rest_clicked()
{
    sendButtonCommand(CKestro_RV::CMD_RESTORE);
}

void MainWindow::on_pushButton_0N_clicked()
{
    sendButtonCommand(CKestro_RV::CMD_FORCE_ZERO);
}

void MainWindow::sendButtonCommand(int code)
{
    // While the codec holds a serial error the command is dropped without a message, and the
    // caller is not told.
    if (codec->lastSerialError != 0)
        return;
    Sleep(20);
    // Queued to the device thread, so emit returns before the drive has handled it. Both waits
    // process events, and another click can be served inside them.
    emit ControlDrv_V0_Signal(code, 0);
    Sleep(20);
}

// The number in front of "mm"; the empty entry gives 0.
void MainWindow::on_comboBox_strockSelect_currentIndexChanged(const QString& arg1)
{
    const int end = arg1.indexOf(QLatin1String("mm"));
    // "16mm" has "mm" at index 2, so the left two characters give 16.0. In the empty text indexOf
    // returns -1, which selects 0.0.
    drive->strokeMm = end > 0 ? arg1.left(end).toDouble() : 0.0;
}

// ---- status loop and device list ----

namespace {
// Cell of the motion table that shows the pacer's cycle count.
constexpr int kCycleCountRow = 1;
constexpr int kCycleCountColumn = 6;
// Time limit of the link test a click on the device list runs.
constexpr int kClickLinkTestMs = 100;
}

void MainWindow::handleTimeout()
{
    SerialDiagnosisDisplay();
}

void MainWindow::SerialDiagnosisDisplay()
{
    // Static, so it lasts between ticks. The count goes 0, 1, 2: two ticks return early and the
    // third resets it and refreshes the rest, while the cycle count and the speeds are renewed on
    // every tick.
    static int count_showLinkInfo = 0;
    const QString driveText = StatusTexts::driveText(drive->temperature, drive->faultBits);
    tableWidget_moveSet->item(kCycleCountRow, kCycleCountColumn)->setText(QString::number(pacer->cycleCount));
    if (drive->isAllowedToOperate() && StatusTexts::speedMeasured(drive->extendSpeed, drive->extendCurrent))
        statusInfo->setText(StatusTexts::speedText(drive->extendSpeed, drive->extendCurrent,
                                                   drive->retractSpeed, drive->retractCurrent));
    if (count_showLinkInfo < 2) {
        ++count_showLinkInfo;
        return;
    }
    count_showLinkInfo = 0;
    if (drive->isAllowedToOperate()) {
        const int id = drive->deviceId;
        // While a search runs, the list is left to it; marking or replacing rows here would
        // disturb the entries being collected.
        if (searchesRunning == 0)
            listview_setCurrentDeviceID(id);
        statusDrive->setText(driveText);
        statusPort->setText(StatusTexts::portText(codec->GetPortComName(), codec->baudRate, id));
    }
    statusLink->setText(StatusTexts::linkText(codec->lastSerialError, drive->missedReplies));
    // An empty optional leaves the present error text standing instead of clearing it.
    if (const std::optional<QString> error = StatusTexts::errorText(codec->lastSerialError))
        statusError->setText(*error);
}

void MainWindow::listview_addItem(int ID)
{
    deviceModel->appendRow(DeviceListEntries::newEntry(ID));
}

void MainWindow::listview_clear()
{
    deviceModel->removeRows(0, deviceModel->rowCount());
}

void MainWindow::listview_Highlight(int index)
{
    DeviceListEntries::highlight(deviceModel, index);
    currentRow = index;
}

void MainWindow::listview_setCurrentDeviceID(int ID)
{
    // An entry for the drive in use is marked, never duplicated; another drive's entry is
    // never overwritten with it.
    const int existing = DeviceListEntries::rowOfId(deviceModel, ID);
    // The usual case on repeated refreshes: the entry is there and only needs marking.
    if (existing >= 0) {
        listview_Highlight(existing);
        return;
    }
    // listview_clear does not reset currentRow, so it can point past the end: row 2 in an emptied
    // list has 2 >= 0 and nothing is touched.
    if (currentRow < 0 || currentRow >= deviceModel->rowCount())
        return;
    // With no entry for ID, the marked row is exchanged: with currentRow 1 of three rows, row 1
    // goes and the new entry takes its place, so the row count and currentRow stay as they were.
    deviceModel->removeRow(currentRow);
    deviceModel->insertRow(currentRow, DeviceListEntries::newEntry(ID));
    listview_Highlight(currentRow);
}

void MainWindow::listview_showClick(QModelIndex index)
{
    const int row = index.row();
    listview_Highlight(row);
    const int id = DeviceListEntries::idOfText(index.data().toString());
    // Must come before SetSearchID: commands still under way belong to the old drive and would
    // otherwise go out under the new ID.
    holdCommandsForThisDrive();
    drive->SetSearchID(id);
    codec->connected = true;
    bool ok = false;
    // The window stands still until the drive object's slot has returned, which keeps the address
    // of the local ok valid.
    emit test_comm(kClickLinkTestMs, &ok);
    currentRow = row;
}

void MainWindow::stopMotionCommands()
{
    move_Stop();
    pacer->emptyOneShot();
    // The empty call is a barrier: it returns once the pacer's thread has worked through
    // everything queued before it. The flag and the slot are cleared first, so later steps find
    // nothing to send. It must not be called from the pacer's own thread, and that thread's event
    // loop must be running, or it waits for ever.
    QMetaObject::invokeMethod(pacer, [] {}, Qt::BlockingQueuedConnection);
}

void MainWindow::holdCommandsForThisDrive()
{
    // Set-points meant for the drive in use must not reach the newly chosen one; the
    // commands already queued for the drive object go out before it is readdressed.
    stopMotionCommands();
    // The same barrier for the drive. It has to follow the pacer's: a last pacer step may still
    // have queued a command here, and that command then stands ahead of this empty call.
    QMetaObject::invokeMethod(drive, [] {}, Qt::BlockingQueuedConnection);
}

// ---- parameter operation results ----

void MainWindow::showResult(QWidget* parent, const QString& text)
{
    // The message box runs its own event loop until it is dismissed. A result arriving during the
    // close sequence's waits would hold that sequence up, so it is dropped.
    if (closeState_ != CloseState::Open)
        return;
    QMessageBox::information(parent, QStringLiteral("提示"), text);
}

void MainWindow::saveParaSuccessSlot()
{
    showResult(this, QStringLiteral("参数保存成功！"));
}

void MainWindow::saveParaFailureSlot()
{
    showResult(this, QStringLiteral("参数保存失败！"));
}

void MainWindow::writeParaSuccessSlot()
{
    showResult(this, QStringLiteral("参数写入成功，如需永久保存，请点击保存按钮"));
}

void MainWindow::writeParaFailureSlot()
{
    showResult(this, QStringLiteral("参数写入失败，请检查参数范围并重新写入"));
}

void MainWindow::slot_save_result(short)
{
    showResult(nullptr, QStringLiteral("参数保存成功."));
}

void MainWindow::para_empty_Slot()
{
    showResult(nullptr, QStringLiteral("输入参数不能为空."));
}

// ---- calibration data files ----

void MainWindow::calibrationIni()
{
    calibration_ = new CalibrationTransfer(this);
    // Its pacer and drive commands leave as the main window's own signals.
    connect(calibration_, &CalibrationTransfer::stopPacer, this, &MainWindow::stop_timer_Signal);
    // A signal connected to a signal: the value goes on to the pacer through the connection made
    // in the constructor.
    connect(calibration_, &CalibrationTransfer::setPacerPeriod, this, &MainWindow::setPeriod_Signal);
    connect(calibration_, &CalibrationTransfer::driveCommand, this, &MainWindow::ControlDrv_V0_Signal);
    // Its register operations wait for the drive object's answer.
    SignatureConnection::connect(calibration_, SIGNAL(readBlock(int,int,int,int,bool*)),
                                 drive, SLOT(operateRegister_block(int,int,int,int,bool*)),
                                 Qt::BlockingQueuedConnection);
    SignatureConnection::connect(calibration_, SIGNAL(copyBlock(short,quint8*,short)),
                                 drive, SLOT(GetRegisterValue(short,quint8*,short)),
                                 Qt::BlockingQueuedConnection);
    SignatureConnection::connect(calibration_, SIGNAL(writeBlock(short,quint8*,short,int*)),
                                 drive, SLOT(writeRegister(short,quint8*,short,int*)),
                                 Qt::BlockingQueuedConnection);
}

void MainWindow::on_pushButton_readClibData_clicked()
{
    calibration_->exportToFile();
}

void MainWindow::on_pushButton_loadClibData_clicked()
{
    calibration_->importFromFile();
}

// ---- menus and languages ----

void MainWindow::menu_Chinese()
{
    switchLanguage(LANGUAGE_CHINESE, QStringLiteral("/Chinese.qm"));
}

void MainWindow::menu_English()
{
    switchLanguage(LANGUAGE_ENGLISH, QStringLiteral("/English.qm"));
}

void MainWindow::switchLanguage(int language, const QString& fileName)
{
    // Set first, because set_String reads it to tell the table, the chart and the help window
    // their language.
    Language_set = language;
    // Translators stay installed, newest asked first; one that does not load is dropped.
    auto* translator = new QTranslator(this);
    // The file is looked for beside the program. Without it the translators installed earlier go
    // on answering, while the menus and Language_set still change.
    if (translator->load(QCoreApplication::applicationDirPath() + fileName))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
    // The translator must be in place by now, since retranslateUi looks up each text as it runs.
    // The menus come from their own records and are built anew instead.
    ui->retranslateUi(this);
    menuBar_ini(static_cast<short>(language));
    set_String();
    update();
}

void MainWindow::menuBar_ini(short language_set)
{
    // The records hold pointers to members of this class, so each loop below reaches the matching
    // menu or action member through this->*.
    const auto& menus = ProgramMenuRecords::menus();
    const auto& entries = ProgramMenuRecords::entries();

    // The previous build stays in the bar until control returns to the event loop.
    if (connectAction) {
        for (const auto& e : entries) {
            // The language entries live in these same menus, so the action deleted here can be the
            // one whose triggered signal is being handled. deleteLater keeps it alive until that
            // has ended; the disconnect stops it from calling the slot again before then.
            disconnect(this->*e.action, &QAction::triggered, this, e.slot);
            (this->*e.action)->deleteLater();
        }
        for (const auto& m : menus)
            (this->*m.menu)->deleteLater();
    }

    // The menus get no parent, and adding them to the bar does not hand over ownership, so the
    // deleteLater calls above are what frees them at the next rebuild.
    for (const auto& m : menus)
        this->*m.menu = new QMenu(
            ProgramMenuRecords::text(m.chinese, m.english, language_set, m.translated));
    // e.menu is a position in the menu records, so reordering those without the entries would move
    // entries to other menus.
    for (const auto& e : entries)
        this->*e.action = new QAction(ProgramMenuRecords::text(e.chinese, e.english, language_set,
                                                               menus[e.menu].translated),
                                      this);
    for (const auto& e : entries) {
        // A null icon or shortcut in a record means the entry has none.
        if (e.icon)
            (this->*e.action)->setIcon(QIcon(QString::fromLatin1(e.icon)));
        if (e.shortcut)
            (this->*e.action)->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
    }
    // Entries appear in each menu in the order of their records.
    for (const auto& e : entries)
        (this->*menus[e.menu].menu)->addAction(this->*e.action);
    for (const auto& m : menus)
        ui->menubar->addMenu(this->*m.menu);
    for (const auto& e : entries)
        connect(this->*e.action, &QAction::triggered, this, e.slot);
}

namespace {
// Every opening makes a new window owned by the main window; earlier ones stay.
template <class Window>
Window* openWindow(MainWindow* owner, Qt::WindowModality modality)
{
    auto* window = new Window(owner);
    // Set before show(), because Qt does not apply a change of modality to a window already
    // visible.
    window->setWindowModality(modality);
    // show() returns at once even for a modal window, so the caller's member holds the window
    // while it is open.
    window->show();
    return window;
}
}

void MainWindow::menu_Search_set()
{
    // Application-modal, so the main window takes no input while the search dialog is open, though
    // its timers and queued slots go on.
    searchDialog = openWindow<form_connect>(this, Qt::ApplicationModal);
}

void MainWindow::menu_Search_set_mult()
{
    rangeSearchDialog = openWindow<form_connect_mult>(this, Qt::ApplicationModal);
}

void MainWindow::menu_test()
{
    // Non-modal: the main window stays usable beside it.
    testWindow = openWindow<testFun>(this, Qt::NonModal);
}

void MainWindow::menu_help()
{
    helpWindow = openWindow<Help>(this, Qt::NonModal);
}

void MainWindow::menu_about()
{
    aboutWindow = openWindow<about>(this, Qt::NonModal);
}

void MainWindow::action_Firmware_update_Slot()
{
    // Being a child of the main window lets endRunningWork find it and end a transfer when the
    // program closes.
    firmwareDialog = openWindow<Firmware_update>(this, Qt::ApplicationModal);
}
