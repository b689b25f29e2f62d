/*
 * Moves whole files through a local QFile, which closes on return.
 */
#include "TestFiles.h"

#include <QFile>

QByteArray TestFiles::read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool TestFiles::write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Flushing exposes errors that write() can miss while bytes sit in QFile's buffer.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}
