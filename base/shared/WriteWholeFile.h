#pragma once
// Writes a whole file or nothing: the content goes to a temporary file beside it, which
// takes the file's name only once all of it was written. A failed write (a full disk)
// leaves the file as it was, or no file; the temporary one is removed. A device or pipe
// chosen as the file is written directly: it has no contents to keep, and a rename
// would put a plain file in its place.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <QString>

inline bool writeWholeFile(const QString& path, const QByteArray& content,
                           QIODevice::OpenMode extraMode = QIODevice::NotOpen)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        QFile device(path);
        return device.open(QIODevice::WriteOnly | extraMode) && device.write(content) == content.size()
               && device.flush();
    }
    QSaveFile file(path);
    // The explicit flush matters: commit does not notice a buffered write that fails
    // while it closes the file.
    if (!file.open(QIODevice::WriteOnly | extraMode) || file.write(content) != content.size()
        || !file.flush())
        return false;
    return file.commit();
}
