#pragma once
// The firmware download dialog: its own serial port to a drive's boot loader, which
// leads the transfer. The user opens the port and chooses the image; the boot loader's
// start request is answered and the image goes out block by block, each after the boot
// loader accepted the one before.

#include <QDialog>
#include <QSerialPort>
#include <QString>

#include "BootLoaderReplyReader.h"
#include "FirmwareImage.h"

class QCloseEvent;
class QTimer;

namespace Ui {
class Firmware_update;
}

class Firmware_update : public QDialog
{
    Q_OBJECT

public:
    explicit Firmware_update(QWidget* parent);
    ~Firmware_update() override;

    // The program's event-processing wait.
    void Sleep(int ms);

    // Pause between the start reply and block 0.
    static constexpr int kStartPauseMs = 500;

    // Closes the port and ends the transfer: nothing more goes to the boot loader.
    // Every way the dialog goes away does this, and so does the main window's close.
    void endTransfer();

    // Accept, reject and Esc end here.
    void done(int result) override;

private slots:
    void on_Button_openCom_clicked();
    void on_Button_OpenFile_clicked();
    void OpenFile_Slot();
    void ParseData_Slot();
    void timerTransDate();
    void on_comboBox_com_currentIndexChanged(QString);
    void closeEvent(QCloseEvent* event) override;

private:
    // The device is gone (the adapter pulled out): the transfer stops with the port.
    void onPortError(QSerialPort::SerialPortError error);
    void dropImage();
    // Drops the image of the choice refused for `reason` and says so, in the status and
    // in a box of `boxText`.
    void refuseImage(const QString& reason, const QString& boxText);
    bool refuseBySize(FirmwareImage::SizeCheck check);
    void resetTransfer();
    void onStartRequest();
    void setStatus(const QString& text);
    void writeSendBuffer(int count);

    QSerialPort* serial = nullptr;
    QString fileName;
    qint64 fileSize = 0;
    char sendBuffer[FirmwareImage::kBlockBytes] = {};
    int sentBytes = 0;
    char startReply[4] = {};
    Ui::Firmware_update* ui = nullptr;

    // The chosen image, read once when it was chosen.
    FirmwareImage image_;
    // The image of the transfer under way: taken at its start request, so choosing
    // another file meanwhile cannot mix two images in one download.
    FirmwareImage transferImage_;
    // The status of the last choice when it was refused, empty otherwise.
    QString refusedStatus_;
    // A start request was answered on this opening of the port.
    bool transferActive_ = false;
    // Single-shot pause after the start reply; block 0 goes out when it ends.
    QTimer* startPause_ = nullptr;

    // Receive parser: state 0..3 and the record of the message being recognised, which
    // start afresh with every opening of the port.
    int rec_i = 0;
    quint8 data[BootLoaderReplyReader::kRecordBytes] = {};
    BootLoaderReplyReader replyReader_{rec_i, data};
};
