/*
 * Gives tests whole-file access and paths whose reading fails in a chosen way; an empty path means
 * the case could not be set up.
 */
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QByteArray TestFiles::read(const QString& path)
{
    QFile f(path);
    // The marker keeps a file that does not open apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool TestFiles::write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Flushing here brings a failed write of buffered bytes into the result.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

QString TestFiles::unreadable(const QString& dir, Unreadable why)
{
    const QString path = QDir(dir).filePath(QStringLiteral("unreadable.txt"));
    switch (why) {
    case Unreadable::Gone:
        return QFileInfo::exists(path) ? QString() : path;
    case Unreadable::Folder:
        return QDir().mkpath(path) ? path : QString();
    case Unreadable::NoPermission:
        if (!write(path, "1,2;") || !QFile::setPermissions(path, QFileDevice::WriteOwner))
            return QString();
        return QFileInfo(path).isReadable() ? QString() : path;
    case Unreadable::ReadError: {
        // This case leaves `dir` unused and needs a system with /proc.
        const QString memory = QStringLiteral("/proc/self/mem");
        return QFileInfo::exists(memory) ? memory : QString();
    }
    }
    return QString();
}
