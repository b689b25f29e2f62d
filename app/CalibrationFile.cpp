/*
 * Converts between a drive's register image and the text of a calibration file, and puts that text
 * on disk. For an export, build takes two values per record from the image and writeNew finds a
 * free name for the result. For an import, read parses one line and fills an image only when every
 * record is good, and describe turns a refusal into a message. Both directions place records
 * through recordRegister, and blocks gives the register ranges that hold those same records, so
 * the three must change together.
 */
#include "CalibrationFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

namespace {
constexpr int kFieldsPerRecord = 2;
// The two limits accept both readings of the same 16 bits: 65535 and -1 are each stored as FF FF,
// and an export then writes -1.
constexpr int kLowestValue = -32768;   // signed 16-bit ...
constexpr int kHighestValue = 65535;   // ... or unsigned
constexpr int kShownFieldChars = 24;   // longest field text quoted in a message

// Record 0 is the first block; the others split the table between records, four bytes each: 1 + 10
// + 10 + 11 = 32. No record is cut across two transfers.
constexpr std::array<CalibrationFile::Block, CalibrationFile::BLOCK_COUNT> kBlocks = {{
    {KestroRV::REG_MIN_POSITION, 4},
    {KestroRV::REG_CALIBRATION, 40},
    {KestroRV::REG_CALIBRATION + 40, 40},
    {KestroRV::REG_CALIBRATION + 80, 44},
}};
// This checks the end of the last block alone; the other rows must be kept contiguous by hand.
static_assert(kBlocks[3].start + kBlocks[3].count == KestroRV::REG_CALIBRATION_END + 1,
              "the blocks end with the calibration table");
static_assert(KestroRV::REG_CALIBRATION_PAIRS == CalibrationFile::RECORD_COUNT - 1,
              "record 0 and one record per calibration pair");

// Low byte first. The cast gives the sign: bytes FE FF make 65534, which becomes -2.
qint16 valueAt(const CalibrationFile::Image& image, int reg)
{
    return static_cast<qint16>(image[reg] | (image[reg + 1] << 8));
}

// The inverse of valueAt: -2 and 65534 both leave the bytes FE FF.
void storeValue(CalibrationFile::Image& image, int reg, int value)
{
    image[reg] = static_cast<quint8>(value & 0xFF);
    image[reg + 1] = static_cast<quint8>((value >> 8) & 0xFF);
}

// A decimal integer in the stored range, white space around it allowed.
bool parseValue(const QByteArray& field, int* value)
{
    // Parsing in 64 bits lets a number such as 3000000000 reach the range check instead of
    // overflowing. An empty field or a fraction clears ok, and *value is then left as it was.
    bool ok = false;
    const qlonglong v = field.trimmed().toLongLong(&ok, 10);
    if (!ok || v < kLowestValue || v > kHighestValue)
        return false;
    *value = static_cast<int>(v);
    return true;
}

QString stamp(const QDateTime& localTime)
{
    return localTime.toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
}

// The n-th name tried for a time stamp: "stamp.txt", then "stamp-1.txt", ...
QString candidatePath(const QString& folder, const QString& stem, int n)
{
    const QString name = n == 0 ? stem + QStringLiteral(".txt") : QStringLiteral("%1-%2.txt").arg(stem).arg(n);
    return QDir(folder).filePath(name);
}
}

int CalibrationFile::recordRegister(int record)
{
    // Record 0 lies apart from the table. Record 1 is at its start and record 31 at offset 120, so
    // its four bytes end at offset 123, the table's last.
    return record == 0 ? KestroRV::REG_MIN_POSITION : KestroRV::REG_CALIBRATION + 4 * (record - 1);
}

const std::array<CalibrationFile::Block, CalibrationFile::BLOCK_COUNT>& CalibrationFile::blocks()
{
    return kBlocks;
}

QByteArray CalibrationFile::recordText(qint16 first, qint16 second)
{
    // When the file is read back, this carriage return stands in front of the next record's first
    // number, where parseValue trims it.
    return QStringLiteral("%1,%2;").arg(first).arg(second).toLatin1() + '\r';
}

QByteArray CalibrationFile::build(const Image& image)
{
    QByteArray text;
    for (int record = 0; record < RECORD_COUNT; ++record) {
        const int reg = recordRegister(record);
        text += recordText(valueAt(image, reg), valueAt(image, reg + 2));
    }
    return text;
}

QString CalibrationFile::fileName(const QDateTime& localTime)
{
    return stamp(localTime) + QStringLiteral(".txt");
}

QByteArray CalibrationFile::firstLine(const QByteArray& content)
{
    const int lf = content.indexOf('\n');
    return lf < 0 ? content : content.left(lf + 1);
}

CalibrationFile::Check CalibrationFile::read(const QByteArray& line, Image& image)
{
    Check check;
    // 32 records and whatever follows the last ";".
    const QList<QByteArray> parts = line.split(';');
    // Splitting gives one part more than there are ";": 32 ended records make 33 parts, and the
    // last is not looked at. A 32nd record without its ";" is therefore reported as 31 found.
    if (parts.size() != RECORD_COUNT + 1) {
        check.problem = Check::Problem::RecordCount;
        check.found = parts.size() - 1;
        return check;
    }

    // The numbers are collected here first, so that a return from the loop below leaves the image
    // untouched.
    std::array<int, RECORD_COUNT * kFieldsPerRecord> values{};
    for (int record = 0; record < RECORD_COUNT; ++record) {
        const QList<QByteArray> fields = parts.at(record).split(',');
        // Record 0 may carry further fields, which are ignored.
        const bool countOk = record == 0 ? fields.size() >= kFieldsPerRecord : fields.size() == kFieldsPerRecord;
        if (!countOk) {
            check.problem = Check::Problem::FieldCount;
            check.record = record;
            check.found = fields.size();
            return check;
        }
        for (int field = 0; field < kFieldsPerRecord; ++field) {
            if (!parseValue(fields.at(field), &values[record * kFieldsPerRecord + field])) {
                check.problem = Check::Problem::BadValue;
                check.record = record;
                check.field = field;
                check.text = fields.at(field).trimmed();
                return check;
            }
        }
    }

    // Reached only when all the values have passed. Record 3, for example, takes values 6 and 7.
    for (int record = 0; record < RECORD_COUNT; ++record) {
        const int reg = recordRegister(record);
        storeValue(image, reg, values[record * kFieldsPerRecord]);
        storeValue(image, reg + 2, values[record * kFieldsPerRecord + 1]);
    }
    return check;
}

QString CalibrationFile::describe(const Check& check)
{
    // Records are counted from 1 for the user.
    switch (check.problem) {
    case Check::Problem::None:
        return QString();
    case Check::Problem::RecordCount:
        return QStringLiteral("Not a calibration data file: its first line must hold %1 records, each ended by "
                              "\";\", and it holds %2. Nothing was changed.")
            .arg(RECORD_COUNT)
            .arg(qMax(check.found, 0));
    case Check::Problem::FieldCount:
        return QStringLiteral("Record %1 of the calibration data file is wrong: it holds %2 values, not %3. "
                              "Nothing was changed.")
            .arg(check.record + 1)
            .arg(check.found)
            .arg(kFieldsPerRecord);
    case Check::Problem::BadValue: {
        // Latin-1 gives one character per byte, so the cut below counts bytes of the file.
        QString shown = QString::fromLatin1(check.text);
        if (shown.size() > kShownFieldChars)
            shown = shown.left(kShownFieldChars) + QStringLiteral("...");
        return QStringLiteral("Record %1 of the calibration data file is wrong: value %2 (\"%3\") is not a whole "
                              "number from %4 to %5. Nothing was changed.")
            .arg(check.record + 1)
            .arg(check.field + 1)
            .arg(shown)
            .arg(kLowestValue)
            .arg(kHighestValue);
    }
    }
    return QString();
}

QString CalibrationFile::writeNew(const QString& folder, const QDateTime& localTime, const QByteArray& content)
{
    // Taken once, so every name tried carries the same time.
    const QString stem = stamp(localTime);
    for (int n = 0; n < MAX_NAME_TRIES; ++n) {
        const QString path = candidatePath(folder, stem, n);
        // QSaveFile replaces an existing file on commit, so a taken name must be passed over here.
        if (QFileInfo::exists(path))
            continue;
        // The file appears under its name only once all of it was written; a file not
        // committed is removed when it goes out of scope. The explicit flush matters:
        // commit does not notice a buffered write that fails while it closes the file.
        QSaveFile file(path);
        // A failed write ends the whole attempt; further names are tried only when one is taken.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.flush())
            return QString();
        return file.commit() ? path : QString();
    }
    // Every name from "stamp.txt" to "stamp-999.txt" was taken.
    return QString();
}
