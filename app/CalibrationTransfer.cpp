/*
 * Runs the export and the import of calibration data, each as one straight sequence of dialogs,
 * signals to the drive and timed pauses. An export stops the pacer, reads the blocks into an image
 * and saves it; an import checks the file before anything is sent, then unlocks, stops the pacer,
 * writes and saves in the drive. Events are processed during pauses and dialogs, so the window can
 * close or a second request can arrive halfway. The flags running and windowClosing cover this:
 * both are tested on entry, and the second again after the pauses that more steps depend on.
 */
#include "CalibrationTransfer.h"

#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>

#include "CKestro_RV.h"
#include "EventProcessingWait.h"
#include "RegisterResult.h"

namespace {
// Holds the running flag for the length of one operation.
class RunningFlag
{
public:
    // Sets the flag without testing it, so the caller must check it first: an inner holder would
    // clear it while the outer operation still runs.
    explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunningFlag() { flag_ = false; }
    // A copy would clear the flag when destroyed, before the operation is over.
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

private:
    bool& flag_;
};
}

CalibrationTransfer::CalibrationTransfer(QWidget* window) : QObject(window), window(window)
{
    // Without a window there is no close to notice, and windowClosing stays false.
    if (window)
        window->installEventFilter(this);
}

bool CalibrationTransfer::eventFilter(QObject* watched, QEvent* event)
{
    // Set before the window itself handles the event, and not cleared again by this class.
    if (watched == window && event->type() == QEvent::Close)
        windowClosing = true;
    return QObject::eventFilter(watched, event);
}

void CalibrationTransfer::exportToFile()
{
    if (running || windowClosing)
        return;
    RunningFlag flag(running);

    emit stopPacer();
    // Lets the queued stop take effect before the first block read.
    if (!pause(PAUSE_MS))
        return;
    CalibrationFile::Image image{};
    if (readFromDrive(image))
        saveToFolder(image);
    else
        warn(QStringLiteral("The calibration data could not be read from the drive: it did not answer. "
                            "No file was written."));
    // Reached after a save, a cancelled folder choice and a failed read alike, so the pacer rests
    // while a dialog or box is open.
    restartPacer();
}

bool CalibrationTransfer::readFromDrive(CalibrationFile::Image& image)
{
    for (const CalibrationFile::Block& b : CalibrationFile::blocks()) {
        // Starts as false, so a request that no slot answers counts as a failed read. The pointer
        // to this local is valid because the connection blocks until the slot is done.
        bool ok = false;
        emit readBlock(CKestro_RV::REG_OP_READ, b.start, b.count, READ_TIMEOUT_MS, &ok);
        if (!ok)
            return false;
        // The image is indexed by register address, so b.start is both the register and the
        // offset.
        emit copyBlock(static_cast<short>(b.start), image.data() + b.start, static_cast<short>(b.count));
    }
    return true;
}

void CalibrationTransfer::saveToFolder(const CalibrationFile::Image& image)
{
    const QString folder = QFileDialog::getExistingDirectory(window, QStringLiteral("请选择数据存储路径..."),
                                                             QStringLiteral("./"), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    // The time is taken after the dialog closes, so the name tells when the file was saved.
    if (CalibrationFile::writeNew(folder, QDateTime::currentDateTime(), CalibrationFile::build(image)).isEmpty())
        warn(QStringLiteral("open file failure!"));
}

void CalibrationTransfer::importFromFile()
{
    if (running || windowClosing)
        return;
    RunningFlag flag(running);

    const QString path = QFileDialog::getOpenFileName(window, QString(), QString(), QStringLiteral("excel(*.txt)"));
    // The pacer has not been stopped yet, so a cancel needs no restart.
    if (path.isEmpty())
        return;
    // Read as bytes: text mode would drop every CR, also inside a field.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        restartPacer();
        return;
    }
    CalibrationFile::Image image{};
    // An exported file has no line feed, so this reads all of it.
    const CalibrationFile::Check check = CalibrationFile::read(file.readLine(), image);
    file.close();
    if (!check.ok()) {
        warn(CalibrationFile::describe(check));
        // A line of the wrong record count restarts the pacer; a bad record leaves it alone.
        if (check.problem == CalibrationFile::Check::Problem::RecordCount)
            restartPacer();
        return;
    }

    // The unlock goes out while the pacer still runs.
    emit driveCommand(CKestro_RV::CMD_UNLOCK, 0);
    if (!pause(PAUSE_MS))
        return;
    emit stopPacer();
    if (!pause(PAUSE_MS))
        return;
    const QString failure = writeToDrive(image);
    if (failure.isEmpty()) {
        // Sent only when every write was acknowledged, the baud code included. After a failure,
        // blocks already written stay unsaved.
        emit driveCommand(CKestro_RV::CMD_SAVE, 0);
        pause(PAUSE_MS);
    } else {
        warn(failure);
    }
    restartPacer();
}

QString CalibrationTransfer::writeToDrive(CalibrationFile::Image& image)
{
    for (const CalibrationFile::Block& b : CalibrationFile::blocks()) {
        const QString failure = writeRange(image, b.start, b.count);
        if (!failure.isEmpty())
            return failure;
    }
    // The baud code goes last, so it is not sent unless all the blocks were acknowledged.
    image[CalibrationFile::BAUD_REGISTER] = CalibrationFile::IMPORT_BAUD_CODE;
    return writeRange(image, CalibrationFile::BAUD_REGISTER, 1);
}

QString CalibrationTransfer::writeRange(CalibrationFile::Image& image, int start, int count)
{
    // The preset answer stands when no slot sets another, and is then reported as a missing
    // connection.
    int result = REG_RESULT_NO_LINK;
    emit writeBlock(static_cast<short>(start), image.data() + start, static_cast<short>(count), &result);
    if (result == REG_RESULT_OK)
        return QString();
    // The range is inclusive: start 100 and count 40 read "registers 100 to 139".
    const QString registers = count == 1 ? QStringLiteral("register %1").arg(start)
                                         : QStringLiteral("registers %1 to %2").arg(start).arg(start + count - 1);
    const QString reason = result == REG_RESULT_NO_LINK ? QStringLiteral("the drive is not connected")
                                                        : QStringLiteral("the drive did not acknowledge it");
    return QStringLiteral("The calibration data could not be written to the drive: the write of %1 failed (%2). "
                          "Nothing was saved in the drive.")
        .arg(registers, reason);
}

void CalibrationTransfer::warn(const QString& text)
{
    if (!windowClosing)
        QMessageBox::warning(window, QStringLiteral("error"), text);
}

bool CalibrationTransfer::pause(int ms)
{
    EventProcessingWait::waitFor(ms);
    return !windowClosing;
}

void CalibrationTransfer::restartPacer()
{
    if (!windowClosing)
        emit setPacerPeriod(PACER_PERIOD_MS);
}
