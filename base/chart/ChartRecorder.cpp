#include "ChartRecorder.h"

#include <QFileInfo>
#include <QTextStream>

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

// Opens a new file named by the given time; an existing name gets "-1", "-2", ... so no
// earlier recording is ever overwritten.
bool ChartRecorder::open(const QDateTime& at)
{
    const QString base = m_dir + QLatin1Char('/') + at.toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
    for (int n = 0; n < 1000; ++n) {
        const QString name = n == 0 ? base + QStringLiteral(".txt")
                                    : QStringLiteral("%1-%2.txt").arg(base).arg(n);
        if (QFileInfo::exists(name))
            continue;
        m_file.setFileName(name);
        if (m_file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::NewOnly)) {
            m_fileStart = at;
            return true;
        }
        if (!QFileInfo::exists(name))
            return false;   // failed for another reason than a name taken meanwhile
    }
    return false;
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
