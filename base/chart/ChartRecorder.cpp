#include "ChartRecorder.h"

#include <QFileInfo>
#include <QTextStream>

#include "StampedFile.h"

ChartRecorder::ChartRecorder(QFile& file, QString& dir, QDateTime& fileStart)
    : m_file(file), m_dir(dir), m_fileStart(fileStart)
{
}

bool ChartRecorder::start(const QString& dir, const QDateTime& at)
{
    m_file.close();
    m_dir = dir;
    return open(at);
}

void ChartRecorder::stop()
{
    m_file.close();
}

// Opens a new file named by the given time, never over an earlier recording.
bool ChartRecorder::open(const QDateTime& at)
{
    const QString name = StampedFile::create(m_dir, at, [this](const QString& path) {
        m_file.setFileName(path);
        if (m_file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::NewOnly))
            return StampedFile::Attempt::Created;
        // NewOnly also fails when the name was taken since it was found free.
        return QFileInfo::exists(path) ? StampedFile::Attempt::Taken : StampedFile::Attempt::Failed;
    });
    if (name.isEmpty())
        return false;
    m_fileStart = at;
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
    const qint64 complete = m_file.pos();
    QTextStream out(&m_file);
    out.setCodec("UTF-8");
    out << line;
    out.flush();
    if (out.status() == QTextStream::Ok && m_file.error() == QFileDevice::NoError)
        return true;
    // A full disk may have taken part of the line: the file keeps its complete lines,
    // and goes when it has none.
    const QString name = m_file.fileName();
    m_file.close();
    if (complete > 0)
        QFile::resize(name, complete);
    else
        QFile::remove(name);
    return false;
}

bool ChartRecorder::rotateIfDue(const QDateTime& now)
{
    if (m_fileStart.secsTo(now) <= kFileSeconds)
        return true;
    m_file.close();
    return open(now);
}
