#include "CalibrationFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QList>

#include "StampedFile.h"
#include "WriteWholeFile.h"

namespace {
constexpr int kFieldsPerRecord = 2;
constexpr int kLowestValue = -32768;   // signed 16-bit ...
constexpr int kHighestValue = 65535;   // ... or unsigned
constexpr int kShownFieldChars = 24;   // longest field text quoted in a message

constexpr std::array<CalibrationFile::Block, CalibrationFile::kBlockCount> kBlocks = {{
    {KestroRV::kRegMinPosition, 4},
    {KestroRV::kRegCalibration, 40},
    {KestroRV::kRegCalibration + 40, 40},
    {KestroRV::kRegCalibration + 80, 44},
}};
static_assert(kBlocks[3].start + kBlocks[3].count == KestroRV::kRegCalibrationEnd + 1,
              "the blocks end with the calibration table");
static_assert(KestroRV::kRegCalibrationPairs == CalibrationFile::kRecordCount - 1,
              "record 0 and one record per calibration pair");

qint16 valueAt(const CalibrationFile::Image& image, int reg)
{
    return static_cast<qint16>(image[reg] | (image[reg + 1] << 8));
}

void storeValue(CalibrationFile::Image& image, int reg, int value)
{
    image[reg] = static_cast<quint8>(value & 0xFF);
    image[reg + 1] = static_cast<quint8>((value >> 8) & 0xFF);
}

// A decimal integer in the stored range, white space around it allowed. The number
// reader stops at a NUL, so a field holding one would pass for its first digits.
bool parseValue(const QByteArray& field, int* value)
{
    if (field.contains('\0'))
        return false;
    bool ok = false;
    const qlonglong v = field.trimmed().toLongLong(&ok, 10);
    if (!ok || v < kLowestValue || v > kHighestValue)
        return false;
    *value = static_cast<int>(v);
    return true;
}

// A field's text as a message quotes it: UTF-8, control characters shown as U+FFFD,
// cut short after kShownFieldChars.
QString shownField(const QByteArray& text)
{
    // Sized: the QByteArray overload would stop at a NUL.
    QString shown = QString::fromUtf8(text.constData(), text.size());
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    }
    if (shown.size() > kShownFieldChars)
        shown = shown.left(kShownFieldChars) + QStringLiteral("...");
    return shown;
}

// Record numbers as the user counts them, from 1.
int shownRecord(int record)
{
    return record + 1;
}
}

int CalibrationFile::recordRegister(int record)
{
    return record == 0 ? KestroRV::kRegMinPosition : KestroRV::kRegCalibration + 4 * (record - 1);
}

const std::array<CalibrationFile::Block, CalibrationFile::kBlockCount>& CalibrationFile::blocks()
{
    return kBlocks;
}

QByteArray CalibrationFile::recordText(qint16 first, qint16 second)
{
    return QStringLiteral("%1,%2;").arg(first).arg(second).toLatin1() + '\r';
}

QByteArray CalibrationFile::build(const Image& image)
{
    QByteArray text;
    for (int record = 0; record < kRecordCount; ++record) {
        const int reg = recordRegister(record);
        text += recordText(valueAt(image, reg), valueAt(image, reg + 2));
    }
    return text;
}

QString CalibrationFile::fileName(const QDateTime& localTime)
{
    return StampedFile::fileName(localTime);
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
    if (parts.size() != kRecordCount + 1) {
        check.problem = Check::Problem::RecordCount;
        check.found = parts.size() - 1;
        return check;
    }

    std::array<int, kRecordCount * kFieldsPerRecord> values{};
    for (int record = 0; record < kRecordCount; ++record) {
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

    for (int record = 0; record < kRecordCount; ++record) {
        const int reg = recordRegister(record);
        storeValue(image, reg, values[record * kFieldsPerRecord]);
        storeValue(image, reg + 2, values[record * kFieldsPerRecord + 1]);
    }
    return check;
}

CalibrationFile::Check CalibrationFile::readFrom(QIODevice& file, Image& image)
{
    static const QByteArray utf8Mark("\xEF\xBB\xBF");
    if (file.peek(utf8Mark.size()) == utf8Mark)
        file.skip(utf8Mark.size());
    // readLine(n) gives at most n - 1 bytes.
    const QByteArray line = file.readLine(kMaxLineBytes + 1);
    if (!line.endsWith('\n') && !file.atEnd()) {
        Check check;
        check.problem = Check::Problem::LineTooLong;
        return check;
    }
    return read(line, image);
}

QString CalibrationFile::describe(const Check& check)
{
    switch (check.problem) {
    case Check::Problem::None:
        return QString();
    case Check::Problem::LineTooLong:
        return QStringLiteral("所选文件不是标定数据文件：它的第一行超过%1字节，而标定数据文件的第一行不到500字节。"
                              "未做任何更改。")
            .arg(kMaxLineBytes);
    case Check::Problem::RecordCount:
        return QStringLiteral("所选文件不是标定数据文件：第一行应有%1条记录，每条以“;”结尾，此文件只有%2条。"
                              "未做任何更改。")
            .arg(kRecordCount)
            .arg(qMax(check.found, 0));
    case Check::Problem::FieldCount:
        return QStringLiteral("标定数据文件的第%1条记录有误：每条记录应有%2个数值，以“,”分隔，此记录有%3个。"
                              "未做任何更改。")
            .arg(shownRecord(check.record))
            .arg(kFieldsPerRecord)
            .arg(check.found);
    case Check::Problem::BadValue:
        return QStringLiteral("标定数据文件的第%1条记录有误：第%2个数值“%3”不是%4到%5之间的整数。未做任何更改。")
            .arg(shownRecord(check.record))
            .arg(check.field + 1)
            .arg(shownField(check.text))
            .arg(kLowestValue)
            .arg(kHighestValue);
    }
    return QString();
}

QString CalibrationFile::describeUnreadable(const QString& path)
{
    const QFileInfo info(path);
    QString reason = QStringLiteral("读取时出错");
    if (!info.exists())
        reason = QStringLiteral("文件不存在");
    else if (info.isDir())
        reason = QStringLiteral("所选的是文件夹，不是文件");
    else if (!info.isReadable())
        reason = QStringLiteral("没有读取这个文件的权限");
    return QStringLiteral("无法读取标定数据文件“%1”：%2。未做任何更改。").arg(QDir::toNativeSeparators(path), reason);
}

QString CalibrationFile::describeWriteFailure(int start, int count, bool linkDown)
{
    const int last = start + count - 1;
    QString what;
    if (start == kBaudRegister && count == 1) {
        what = QStringLiteral("波特率代码（寄存器%1）").arg(start);
    } else {
        // The records whose values lie in the registers.
        int first = -1;
        int final = -1;
        for (int record = 0; record < kRecordCount; ++record) {
            const int reg = recordRegister(record);
            if (reg >= start && reg + 3 <= last) {
                if (first < 0)
                    first = record;
                final = record;
            }
        }
        const QString registers = QStringLiteral("寄存器%1至%2").arg(start).arg(last);
        if (first < 0)
            what = registers;
        else if (first == final)
            what = QStringLiteral("第%1条记录（%2）").arg(shownRecord(first)).arg(registers);
        else
            what = QStringLiteral("第%1至%2条记录（%3）").arg(shownRecord(first)).arg(shownRecord(final)).arg(registers);
    }
    const QString reason = linkDown ? QStringLiteral("驱动器未连接") : QStringLiteral("驱动器没有应答");
    return QStringLiteral("标定数据未能写入驱动器：%1写入失败，%2。驱动器没有保存这次导入的数据。").arg(what, reason);
}

QString CalibrationFile::writeNew(const QString& folder, const QDateTime& localTime, const QByteArray& content)
{
    return StampedFile::create(folder, localTime, [&content](const QString& path) {
        return writeWholeFile(path, content) ? StampedFile::Attempt::Created : StampedFile::Attempt::Failed;
    });
}
