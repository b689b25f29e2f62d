#pragma once
// The calibration data file: 32 records of two signed 16-bit register values, the
// register blocks that carry them over the line, the file's text and name, the check of
// a file's first line and the all-or-nothing write of a new file.

#include <QByteArray>
#include <QString>

#include <array>

#include "KestroRV_RegisterMap.h"
#include "StampedFile.h"

class QDateTime;
class QIODevice;

namespace CalibrationFile {

// A copy of the drive's register image, one byte per register address.
using Image = std::array<quint8, KestroRV::kRegImageSize>;

constexpr int kRecordCount = 32;

// Register of the first value of a record; the second value follows two bytes on.
int recordRegister(int record);

// The four register blocks that carry the records, in the order they cross the line.
struct Block
{
    int start;
    int count;
};
constexpr int kBlockCount = 4;
const std::array<Block, kBlockCount>& blocks();

// The import also sets the drive's baud code to 2 (115200 baud once it restarts).
constexpr int kBaudRegister = KestroRV::kRegBaud;
constexpr quint8 kImportBaudCode = 2;

// "%1,%2;" and a carriage return.
QByteArray recordText(qint16 first, qint16 second);
// The whole file: the 32 records from the image, back to back, with no line feed.
QByteArray build(const Image& image);
// "yyyy-MM-dd-hh-mm-ss.txt" of the given local time.
QString fileName(const QDateTime& localTime);

// The text up to and including the first line feed, or all of it.
QByteArray firstLine(const QByteArray& content);

// Longest first line an import reads. An exported file's line is under 500 bytes;
// a longer one is refused unread, so a huge file costs no more memory than this.
constexpr int kMaxLineBytes = 4096;

// Outcome of reading a first line.
struct Check
{
    enum class Problem { None, LineTooLong, RecordCount, FieldCount, BadValue };
    Problem problem = Problem::None;
    int record = -1;     // record at fault (0..31), -1 for the record count
    int found = 0;       // records found (RecordCount) or fields found (FieldCount)
    int field = -1;      // field at fault (BadValue): 0 first value, 1 second
    QByteArray text;     // the field's text (BadValue), trimmed

    bool ok() const { return problem == Problem::None; }
};

// Checks the whole line and only then stores its 32 records into `image` (each
// value's low 16 bits, low byte first); a line that fails leaves `image` untouched.
Check read(const QByteArray& line, Image& image);
// Reads the first line of an open file and checks it as read() does. A leading UTF-8
// byte-order mark (some editors write one) is skipped; a line longer than
// kMaxLineBytes is refused after reading no more than that.
Check readFrom(QIODevice& file, Image& image);
// What is wrong with a refused line, for the user.
QString describe(const Check& check);
// Why the file at `path` could not be opened or read, for the user.
QString describeUnreadable(const QString& path);
// What failed when the registers `start` to `start + count - 1` were not written
// (`linkDown`: the drive is not connected, else it did not acknowledge), for the user.
QString describeWriteFailure(int start, int count, bool linkDown);

// Writes `content` as a new file in `folder`, named from `localTime`; a name that is
// taken gets "-1", "-2", ... before ".txt". All or nothing: on failure no file is
// left behind. Returns the path written, or an empty string.
QString writeNew(const QString& folder, const QDateTime& localTime, const QByteArray& content);

// Names tried for one time stamp before giving up.
constexpr int kMaxNameTries = StampedFile::kMaxNameTries;

} // namespace CalibrationFile
