#include "testfun.h"

#include "ui_testfun.h"

#include "CKestro_RV.h"
#include "SignatureConnection.h"
#include "mainwindow.h"

#include <QCloseEvent>
#include <QIcon>
#include <QPushButton>
#include <QTimer>

namespace {
const QString kIconQuestion = QStringLiteral(":/image/question.png");
const QString kIconBusy = QStringLiteral(":/image/busy.png");
const QString kIconPassed = QStringLiteral(":/image/comfirm.png");
const QString kIconFailed = QStringLiteral(":/image/fail.png");

// One step: its button text, what goes out on each of its ticks and the code it passes on.
struct Step
{
    const char* name;
    bool registerRead; // Register_Operate_Singal(type, arg1, arg2), else ControlDrv_V0_Singal(arg1, arg2)
    int arg1;
    int arg2;
    qint16 passCode;
};

const Step kSteps[testFun::kStepCount - 1] = {
    {"读参数", true, 2, 12, CKestro_RV::kTestReadReply},
    {"定位指令", false, CKestro_RV::CMD_POS, 1000, CKestro_RV::kTestPosReply},
    {"伺服指令", false, CKestro_RV::CMD_SERVO, 1500, CKestro_RV::kTestServoReply},
    {"读取状态指令", false, CKestro_RV::CMD_STATUS, 0, CKestro_RV::kTestStatusReply},
    {"保存参数指令", false, CKestro_RV::CMD_SAVE, 0, CKestro_RV::kTestSaveReply},
    {"暂停运动指令", false, CKestro_RV::CMD_STOP, 0, CKestro_RV::kTestStopReply},
    {"急停指令", false, CKestro_RV::CMD_ESTOP, 0, CKestro_RV::kTestEstopReply},
    {"取消急停指令", false, CKestro_RV::CMD_ESTOP_CANCEL, 0, CKestro_RV::kTestEstopCancelReply},
    {"故障复位指令", false, CKestro_RV::CMD_CLEAR_FAULT, 0, CKestro_RV::kTestClearFaultReply},
};
const char* const kSpareStepName = "备用";

// Undoes a connection made by signature text; a failure is as silent as a failed
// connect, so it is reported.
void undo(const QObject* sender, const char* signal, const QObject* receiver, const char* method)
{
    if (sender && receiver && !QObject::disconnect(sender, signal, receiver, method))
        qWarning("testFun: could not undo the connection %s -> %s", signal + 1, method + 1);
}
}

testFun::testFun(QWidget* parent)
    : QMainWindow(parent)
    , ui(new Ui::testFun)
{
    if (auto* mainWindow = qobject_cast<MainWindow*>(parent))
        drive_ = mainWindow->drive;
    ui->setupUi(this);

    stepTimer = new QTimer(this);
    stepTimer->setTimerType(Qt::PreciseTimer);

    for (const Step& step : kSteps)
        stepNames << QString::fromUtf8(step.name);
    stepNames << QString::fromUtf8(kSpareStepName);

    for (int i = 0; i < kStepCount; ++i) {
        auto* button = new QPushButton(ui->verticalLayoutWidget);
        button->setIcon(QIcon(kIconQuestion));
        button->setText(stepNames.at(i));
        button->setIconSize(QSize(32, 32));
        ui->verticalLayout->addWidget(button, 1);
        stepButtons[i] = button;
    }

    SignatureConnection::connect(this, SIGNAL(Generate_CodeString_Singal(void)), drive_, SLOT(Generate_CodeString_Slot(void)));
    SignatureConnection::connect(this, SIGNAL(Register_Operate_Singal(int,int,int)), drive_, SLOT(Register_Operate_Slot(int,int,int)));
    SignatureConnection::connect(this, SIGNAL(ControlDrv_V0_Singal(int,int)), drive_, SLOT(ControlDrv_V0_Slot(int,int)));
    SignatureConnection::connect(drive_, SIGNAL(sig_test_result(qint16)), this, SLOT(slot_test_result(qint16)));
    SignatureConnection::connect(stepTimer, SIGNAL(timeout()), this, SLOT(handleTimeout()));
}

testFun::~testFun()
{
    undo(this, SIGNAL(Generate_CodeString_Singal(void)), drive_, SLOT(Generate_CodeString_Slot(void)));
    undo(this, SIGNAL(Register_Operate_Singal(int,int,int)), drive_, SLOT(Register_Operate_Slot(int,int,int)));
    undo(this, SIGNAL(ControlDrv_V0_Singal(int,int)), drive_, SLOT(ControlDrv_V0_Slot(int,int)));
    undo(drive_, SIGNAL(sig_test_result(qint16)), this, SLOT(slot_test_result(qint16)));
    delete ui;
}

void testFun::setIcon(int step, const QString& icon)
{
    if (step >= 1 && step <= kStepCount)
        stepButtons[step - 1]->setIcon(QIcon(icon));
}

void testFun::on_btn_start_clicked()
{
    stepTimer->start(kTickMs);
    testStep = 1;
    stepTime_ms = 0;
    for (int step = 1; step <= kStepCount; ++step)
        setIcon(step, kIconQuestion);
}

void testFun::sendStepCommand()
{
    const Step& step = kSteps[testStep - 1];
    if (step.registerRead)
        emit Register_Operate_Singal(CKestro_RV::REG_OP_READ, step.arg1, step.arg2);
    else
        emit ControlDrv_V0_Singal(step.arg1, step.arg2);
}

void testFun::handleTimeout()
{
    if (testStep > kStepCount - 1) {
        setIcon(kStepCount, kIconFailed);
        testStep = 0;
        stepTimer->stop();
        return;
    }
    if (testStep == 0) {
        stepTimer->stop();
        return;
    }
    sendStepCommand();
    stepTime_ms = static_cast<qint16>(stepTime_ms + kTickMs);
    if (stepTime_ms > kStepTimeMs) {
        stepTime_ms = 0;
        setIcon(testStep, kIconFailed);
        setIcon(testStep + 1, kIconBusy);
        ++testStep;
    }
}

void testFun::slot_test_result(short val)
{
    if (testStep == 0 || testStep > kStepCount - 1)
        return;
    if (val != kSteps[testStep - 1].passCode)
        return;
    setIcon(testStep, kIconPassed);
    ++testStep;
    stepTime_ms = 0;
}

void testFun::closeEvent(QCloseEvent* event)
{
    // A hidden window must not go on sending save, stop and emergency-stop commands.
    stepTimer->stop();
    testStep = 0;
    stepTime_ms = 0;
    event->accept();
}
