#pragma once
// Export and import of a drive's calibration data: the register traffic with the drive
// object, the pacer's stop and restart, the dialogs and the boxes. Lives in the GUI
// thread; the register operations reach the drive object in the device thread by
// blocking queued connections, so every answer is known before the next step.

#include <QObject>
#include <QPointer>
#include <QString>

#include "CalibrationFile.h"

class QWidget;

class CalibrationTransfer : public QObject
{
    Q_OBJECT
public:
    // `window` is the parent of the object, its dialogs and its boxes.
    explicit CalibrationTransfer(QWidget* window);

    // Reads the four blocks from the drive and writes them to a new file in a folder the
    // user picks. Ignored while a calibration operation runs.
    void exportToFile();
    // Checks a file the user picks, writes its records and the baud code to the drive and
    // saves them there. Ignored while a calibration operation runs.
    void importFromFile();

    bool isRunning() const { return running_; }

protected:
    // Notices the window's close: the close sequence stops the pacer for good, so an
    // operation that is still running then sends, restarts and shows nothing more.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Pacer period every calibration operation restarts with.
    static constexpr int kPacerPeriodMs = 10;
    // Time limit of each block read.
    static constexpr int kReadTimeoutMs = 200;
    // Pause after the pacer's stop, the unlock and the save.
    static constexpr int kPauseMs = 100;

signals:
    // To the pacer and the drive object, queued (the main window passes them on as its own).
    void stopPacer();
    void setPacerPeriod(int P_ms);
    void driveCommand(int CMD_type_0Bit_1Pos_2Servo_3PWM, int val);

    // Blocking queued to the drive object's operateRegister_block, GetRegisterValue and
    // writeRegister.
    void readBlock(int type, int add, int num, int timeout, bool* p_result);
    void copyBlock(short add, quint8* data_pointer, short length);
    void writeBlock(short add, quint8* data_pointer, short length, int* p_result);

private:
    bool readFromDrive(CalibrationFile::Image& image);
    void saveToFolder(const CalibrationFile::Image& image);
    // Empty when every write was acknowledged, else what failed.
    QString writeToDrive(CalibrationFile::Image& image);
    QString writeRange(CalibrationFile::Image& image, int start, int count);
    void warn(const QString& text, const QString& title = QStringLiteral("error"));
    // Waits; false when the window began to close meanwhile.
    bool pause(int ms);
    void restartPacer();

    QPointer<QWidget> window_;
    bool running_ = false;
    bool windowClosing_ = false;
};
