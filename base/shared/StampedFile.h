#pragma once
// A new file named by a local time, "yyyy-MM-dd-hh-mm-ss.txt", that never replaces an
// earlier one: a name that is taken gets "-1", "-2", ... before ".txt".

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QString>

namespace StampedFile {

// Names tried for one time stamp before giving up.
constexpr int kMaxNameTries = 1000;

// The n-th name tried for a time: "stamp.txt", then "stamp-1.txt", "stamp-2.txt", ...
inline QString fileName(const QDateTime& localTime, int n = 0)
{
    const QString stem = localTime.toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
    return n == 0 ? stem + QStringLiteral(".txt") : QStringLiteral("%1-%2.txt").arg(stem).arg(n);
}

// What became of the name handed to the caller.
enum class Attempt {
    Created,  // the file is made: done
    Taken,    // someone made it meanwhile: try the next name
    Failed,   // it cannot be made for another reason: give up
};

// Hands the free names of `localTime` in `folder` to `tryName(path)` in turn, passing
// over those that exist, until one is created. Returns its path, or an empty string.
template <class TryName>
QString create(const QString& folder, const QDateTime& localTime, TryName tryName)
{
    const QDir dir(folder);
    for (int n = 0; n < kMaxNameTries; ++n) {
        const QString path = dir.filePath(fileName(localTime, n));
        if (QFileInfo::exists(path))
            continue;
        const Attempt attempt = tryName(path);
        if (attempt == Attempt::Created)
            return path;
        if (attempt == Attempt::Failed)
            return QString();
    }
    return QString();
}

} // namespace StampedFile
