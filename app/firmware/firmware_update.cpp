#include "firmware_update.h"

#include "ui_firmware_update.h"

#include "EventProcessingWait.h"
#include "SerialDeviceGone.h"
#include "SignatureConnection.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTimer>

#include <algorithm>

namespace {
constexpr char kHead = char(BootLoaderReplyReader::kHead);
constexpr char kSecond = char(BootLoaderReplyReader::kSecond);
constexpr int kEndMarkerBytes = 4;

const char* const kErrorTitle = "Error Message";
}

Firmware_update::Firmware_update(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::Firmware_update)
{
    ui->setupUi(this);
    serial = new QSerialPort(this);

    startPause_ = new QTimer(this);
    startPause_->setSingleShot(true);
    startPause_->setTimerType(Qt::PreciseTimer);
    startPause_->setInterval(kStartPauseMs);
    connect(startPause_, &QTimer::timeout, this, &Firmware_update::timerTransDate);

    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : ports)
        ui->comboBox_com->addItem(info.portName());
    if (ui->comboBox_com->count() > 0)
        ui->comboBox_com->setCurrentIndex(0);

    SignatureConnection::connect(serial, SIGNAL(readyRead()), this, SLOT(ParseData_Slot()));
    connect(serial, &QSerialPort::errorOccurred, this, &Firmware_update::onPortError);
}

Firmware_update::~Firmware_update()
{
    if (serial->isOpen())
        serial->close();
    delete ui;
}

void Firmware_update::Sleep(int ms)
{
    EventProcessingWait::waitFor(ms);
}

void Firmware_update::setStatus(const QString& text)
{
    ui->label_Status->setText(text);
}

void Firmware_update::resetTransfer()
{
    startPause_->stop();
    transferActive_ = false;
    sentBytes = 0;
    replyReader_.reset();
}

void Firmware_update::on_Button_openCom_clicked()
{
    if (serial->isOpen())
        serial->close();
    // Whatever was half received or under way belonged to the line as it was.
    resetTransfer();
    serial->setPortName(ui->comboBox_com->currentText());
    if (!serial->open(QIODevice::ReadWrite))
        return;
    serial->setBaudRate(QSerialPort::Baud115200, QSerialPort::AllDirections);
    serial->setDataBits(QSerialPort::Data8);
    serial->setFlowControl(QSerialPort::NoFlowControl);
    serial->setParity(QSerialPort::NoParity);
    serial->setStopBits(QSerialPort::OneStop);
}

void Firmware_update::on_Button_OpenFile_clicked()
{
    OpenFile_Slot();
}

void Firmware_update::on_comboBox_com_currentIndexChanged(QString)
{
}

void Firmware_update::dropImage()
{
    image_.clear();
    fileSize = 0;
}

void Firmware_update::refuseImage(const QString& reason, const QString& boxText)
{
    dropImage();
    // A file was chosen: the status says it was refused, not that none was chosen.
    refusedStatus_ = QStringLiteral("所选文件未被接受：%1，请重新选择固件文件").arg(reason);
    setStatus(refusedStatus_);
    QMessageBox::information(this, QString::fromLatin1(kErrorTitle), boxText);
}

bool Firmware_update::refuseBySize(FirmwareImage::SizeCheck check)
{
    if (check == FirmwareImage::SizeCheck::Ok)
        return false;
    if (check == FirmwareImage::SizeCheck::Empty)
        refuseImage(QStringLiteral("文件为空"), QStringLiteral("The File Is Empty"));
    else
        refuseImage(QStringLiteral("文件大于%1字节").arg(FirmwareImage::kMaxImageBytes),
                    QStringLiteral("The File Is Larger Than %1 Bytes").arg(FirmwareImage::kMaxImageBytes));
    return true;
}

void Firmware_update::OpenFile_Slot()
{
    fileName = QFileDialog::getOpenFileName(this, QStringLiteral("Open File"), QDir::currentPath());
    ui->filePathLineEdit->setText(fileName);
    refusedStatus_.clear();
    if (fileName.isEmpty()) {
        dropImage();
        QMessageBox::information(this, QString::fromLatin1(kErrorTitle), QStringLiteral("Please Select a Text File"));
        return;
    }

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        refuseImage(QStringLiteral("文件无法打开"), QStringLiteral("File Open Error") + file.errorString());
        return;
    }
    if (refuseBySize(FirmwareImage::checkSize(file.size())))
        return;

    setStatus(tr("准备读取数据"));
    FirmwareImage chosen;
    if (refuseBySize(chosen.read(file)))
        return;
    file.close();
    image_ = chosen;
    fileSize = image_.size();
    setStatus(tr("读取数据完毕"));

    const QString view = FirmwareImage::hexView(image_.bytes());
    setStatus(tr("准备显示"));
    ui->fileViewPlainTextEdit->appendText(view);
    setStatus(tr("显示完毕"));
}

void Firmware_update::ParseData_Slot()
{
    if (serial->error() != QSerialPort::NoError)
        return;
    const QByteArray bytes = serial->readAll();
    if (bytes.isEmpty())
        return;

    const BootLoaderReplyReader::Message message = replyReader_.read(bytes);
    if (message == BootLoaderReplyReader::Message::None)
        return;
    if (message == BootLoaderReplyReader::Message::StartRequest) {
        onStartRequest();
        return;
    }
    // Only a block that went out can be answered: not before a start request, nor while
    // block 0 waits for the pause to end.
    if (!transferActive_ || startPause_->isActive())
        return;
    if (message == BootLoaderReplyReader::Message::Acceptance && sentBytes < transferImage_.size())
        sentBytes += FirmwareImage::kBlockDataBytes;
    timerTransDate();
}

void Firmware_update::onStartRequest()
{
    if (image_.isEmpty()) {
        // Answering would tell the boot loader an empty transfer is complete.
        resetTransfer();
        setStatus(refusedStatus_.isEmpty() ? QStringLiteral("未选择文件，请先选择固件文件") : refusedStatus_);
        return;
    }
    transferImage_ = image_;
    transferActive_ = true;
    sentBytes = 0;
    startReply[0] = kHead;
    startReply[1] = kSecond;
    startReply[2] = kHead;
    startReply[3] = kSecond;
    serial->write(startReply, sizeof startReply);
    // A start request during the pause restarts it: block 0 follows the last reply.
    startPause_->start();
}

void Firmware_update::writeSendBuffer(int count)
{
    serial->write(sendBuffer, count);
}

void Firmware_update::timerTransDate()
{
    if (!transferActive_ || transferImage_.isEmpty())
        return;
    if (sentBytes >= transferImage_.size()) {
        setStatus(QStringLiteral("数据已全部发送完成"));
        std::fill(sendBuffer, sendBuffer + kEndMarkerBytes, kHead);
        writeSendBuffer(kEndMarkerBytes);
        return;
    }
    transferImage_.fillBlock(sentBytes, sendBuffer);
    writeSendBuffer(FirmwareImage::kBlockBytes);
    setStatus(QStringLiteral("正在发送数据....总共%1，已发送%2...").arg(transferImage_.size()).arg(sentBytes));
}

void Firmware_update::endTransfer()
{
    resetTransfer();
    if (serial->isOpen())
        serial->close();
}

void Firmware_update::done(int result)
{
    endTransfer();
    QDialog::done(result);
}

void Firmware_update::closeEvent(QCloseEvent* event)
{
    endTransfer();
    event->accept();
}

void Firmware_update::onPortError(QSerialPort::SerialPortError error)
{
    // Left open, the port would report the same error on every notification, and no
    // byte is read while it does.
    if (!serialDeviceGone(*serial, error))
        return;
    endTransfer();
    setStatus(QStringLiteral("串口已断开，传输已停止"));
}
