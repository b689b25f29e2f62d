#include "ChartRecorder.h"

#include <QFileInfo>
#include <QTextStream>

#include "StampedFile.h"

ChartRecorder::ChartRecorder(QFile& file, QString& dir, QDateTime& fileStart)
    : file_(file), dir_(dir), fileStart_(fileStart)
{
}

bool ChartRecorder::start(const QString& dir, const QDateTime& at)
{
    file_.close();
    dir_ = dir;
    return open(at);
}

void ChartRecorder::stop()
{
    file_.close();
}

// Opens a new file named by the given time, never over an earlier recording.
bool ChartRecorder::open(const QDateTime& at)
{
    const QString name = StampedFile::create(dir_, at, [this](const QString& path) {
        file_.setFileName(path);
        if (file_.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::NewOnly))
            return StampedFile::Attempt::Created;
        // NewOnly also fails when the name was taken since it was found free.
        return QFileInfo::exists(path) ? StampedFile::Attempt::Taken : StampedFile::Attempt::Failed;
    });
    if (name.isEmpty())
        return false;
    fileStart_ = at;
    return true;
}

// Each line is flushed at once, so a write error shows on the sample that caused it.
// A line that fails is cut off again, so a file ends with a complete line or is not left.
bool ChartRecorder::writeLine(const QList<double>& values, int count)
{
    QString line;
    line.reserve(count * 8 + 1);
    for (int i = 0; i < count; ++i)
        line += QStringLiteral("%1,").arg(values[i], 6, 'g', 6);
    line += QLatin1Char('\n');

    // Every line before this one was written whole.
    const qint64 complete = file_.pos();
    QTextStream out(&file_);
    out.setCodec("UTF-8");
    out << line;
    out.flush();
    if (out.status() == QTextStream::Ok && file_.error() == QFileDevice::NoError)
        return true;
    // A full disk may have taken part of the line: the file keeps its complete lines,
    // and goes when it has none.
    const QString name = file_.fileName();
    file_.close();
    if (complete > 0)
        QFile::resize(name, complete);
    else
        QFile::remove(name);
    return false;
}

bool ChartRecorder::rotateIfDue(const QDateTime& now)
{
    if (fileStart_.secsTo(now) <= kFileSeconds)
        return true;
    file_.close();
    return open(now);
}
