#pragma once
// Whole-file reads and writes for tests that check files byte for byte.

#include <QByteArray>
#include <QString>

class TestFiles
{
public:
    // The file's bytes, or "<missing>" when it cannot be read.
    static QByteArray read(const QString& path);
    // Creates or empties the file and writes all bytes; false on any failure.
    static bool write(const QString& path, const QByteArray& bytes);
};
