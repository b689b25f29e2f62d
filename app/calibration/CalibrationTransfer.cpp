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
#include "RunningScope.h"

namespace {
// The import's boxes read in Chinese; the export's keep their English title.
const QString kImportTitle = QStringLiteral("错误");
}

CalibrationTransfer::CalibrationTransfer(QWidget* window) : QObject(window), window_(window)
{
    if (window)
        window->installEventFilter(this);
}

bool CalibrationTransfer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::Close)
        windowClosing_ = true;
    return QObject::eventFilter(watched, event);
}

void CalibrationTransfer::exportToFile()
{
    if (running_ || windowClosing_)
        return;
    const RunningScope flag(running_);

    emit stopPacer();
    if (!pause(kPauseMs))
        return;
    CalibrationFile::Image image{};
    if (readFromDrive(image))
        saveToFolder(image);
    else
        warn(QStringLiteral("The calibration data could not be read from the drive: it did not answer. "
                            "No file was written."));
    restartPacer();
}

bool CalibrationTransfer::readFromDrive(CalibrationFile::Image& image)
{
    for (const CalibrationFile::Block& b : CalibrationFile::blocks()) {
        bool ok = false;
        emit readBlock(CKestro_RV::REG_OP_READ, b.start, b.count, kReadTimeoutMs, &ok);
        if (!ok)
            return false;
        emit copyBlock(static_cast<short>(b.start), image.data() + b.start, static_cast<short>(b.count));
    }
    return true;
}

void CalibrationTransfer::saveToFolder(const CalibrationFile::Image& image)
{
    const QString folder = QFileDialog::getExistingDirectory(window_, QStringLiteral("请选择数据存储路径..."),
                                                             QStringLiteral("./"), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    if (CalibrationFile::writeNew(folder, QDateTime::currentDateTime(), CalibrationFile::build(image)).isEmpty())
        warn(QStringLiteral("open file failure!"));
}

void CalibrationTransfer::importFromFile()
{
    if (running_ || windowClosing_)
        return;
    const RunningScope flag(running_);

    const QString path = QFileDialog::getOpenFileName(window_, QString(), QString(), QStringLiteral("excel(*.txt)"));
    if (path.isEmpty())
        return;
    // Read as bytes: text mode would drop every CR, also inside a field.
    QFile file(path);
    CalibrationFile::Image image{};
    const bool opened = file.open(QIODevice::ReadOnly);
    const CalibrationFile::Check check = opened ? CalibrationFile::readFrom(file, image) : CalibrationFile::Check();
    if (!opened || file.error() != QFileDevice::NoError) {
        warn(CalibrationFile::describeUnreadable(path), kImportTitle);
        restartPacer();
        return;
    }
    file.close();
    if (!check.ok()) {
        warn(CalibrationFile::describe(check), kImportTitle);
        // A line of the wrong record count restarts the pacer; a bad record leaves it alone.
        if (check.problem == CalibrationFile::Check::Problem::RecordCount
            || check.problem == CalibrationFile::Check::Problem::LineTooLong)
            restartPacer();
        return;
    }

    // The unlock goes out while the pacer still runs.
    emit driveCommand(CKestro_RV::CMD_UNLOCK, 0);
    if (!pause(kPauseMs))
        return;
    emit stopPacer();
    if (!pause(kPauseMs))
        return;
    const QString failure = writeToDrive(image);
    if (failure.isEmpty()) {
        emit driveCommand(CKestro_RV::CMD_SAVE, 0);
        pause(kPauseMs);
    } else {
        warn(failure, kImportTitle);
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
    image[CalibrationFile::kBaudRegister] = CalibrationFile::kImportBaudCode;
    return writeRange(image, CalibrationFile::kBaudRegister, 1);
}

QString CalibrationTransfer::writeRange(CalibrationFile::Image& image, int start, int count)
{
    int result = REG_RESULT_NO_LINK;
    emit writeBlock(static_cast<short>(start), image.data() + start, static_cast<short>(count), &result);
    if (result == REG_RESULT_OK)
        return QString();
    return CalibrationFile::describeWriteFailure(start, count, result == REG_RESULT_NO_LINK);
}

void CalibrationTransfer::warn(const QString& text, const QString& title)
{
    if (!windowClosing_)
        QMessageBox::warning(window_, title, text);
}

bool CalibrationTransfer::pause(int ms)
{
    EventProcessingWait::waitFor(ms);
    return !windowClosing_;
}

void CalibrationTransfer::restartPacer()
{
    if (!windowClosing_)
        emit setPacerPeriod(kPacerPeriodMs);
}
