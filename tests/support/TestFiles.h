#pragma once
// Whole-file reads and writes for tests that check files byte for byte.

#include <QByteArray>
#include <QString>

namespace TestFiles {

// The file's bytes, or "<missing>" when it cannot be read.
QByteArray read(const QString& path);
// Creates or empties the file and writes all bytes; false on any failure.
bool write(const QString& path, const QByteArray& bytes);

// Files that cannot be read, and why.
enum class Unreadable { Gone, Folder, NoPermission, ReadError };
// A path in `dir` that cannot be read for that reason: nothing there, a folder, a file
// without read permission, or one that opens but fails when read (the process's own
// memory, which is not mapped at 0). Empty where this system or user cannot make
// one (permissions do not bind the superuser).
QString unreadable(const QString& dir, Unreadable why);

} // namespace TestFiles
