// The calibration data file: record texts, the exported image byte for byte, the
// registers and blocks, the file name, the check of a first line (every refusal leaves
// the image untouched), the bounded read of a file's first line, the texts of refusals
// and failures, and the all-or-nothing write of a new file.

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "CalibrationFile.h"
#include "FileSizeLimit.h"
#include "TestFiles.h"

using Image = CalibrationFile::Image;
using Problem = CalibrationFile::Check::Problem;

// Test data columns travel as QVariant, so a type has to be registered as a metatype before
// addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(CalibrationFile::Check::Problem)
Q_DECLARE_METATYPE(TestFiles::Unreadable)

namespace {

// Register of a record's first value as the file format lays them out.
int firstRegister(int record)
{
    // Record 0 stands apart at 67 to 70. The others follow each other in steps of four bytes from
    // 102, so record 1 gives 98 + 4 = 102 and record 31 gives 98 + 124 = 222. This is worked out
    // here separately from CalibrationFile, so that the two can be compared.
    return record == 0 ? 67 : 98 + 4 * record;
}

// Stores a 16-bit value low byte first, in two's complement. For -12, which is 0xFFF4, image[reg]
// becomes F4 and image[reg + 1] becomes FF.
void put(Image& image, int reg, int value)
{
    image[reg] = static_cast<quint8>(value & 0xFF);
    image[reg + 1] = static_cast<quint8>((value >> 8) & 0xFF);
}

// Record 0 (-12, 2010); record k (64k - 1000, -100k); every other byte 0x5A.
Image sampleImage()
{
    Image image;
    // The filler makes a read from a wrong register visible: two filler bytes come out as 23130
    // (0x5A5A), a number that appears nowhere in the expected text.
    image.fill(0x5A);
    put(image, 67, -12);
    put(image, 69, 2010);
    // The factors give values of both signs and of different lengths, and no two records are
    // alike, so swapped records or swapped values show. Record 31 gets 64 * 31 - 1000 = 984 and
    // -3100.
    for (int k = 1; k < 32; ++k) {
        put(image, firstRegister(k), 64 * k - 1000);
        put(image, firstRegister(k) + 2, -100 * k);
    }
    return image;
}

// The export of sampleImage(), written out by hand.
const QByteArray kSampleText = QByteArray(
    "-12,2010;\r-936,-100;\r-872,-200;\r-808,-300;\r"
    "-744,-400;\r-680,-500;\r-616,-600;\r-552,-700;\r"
    "-488,-800;\r-424,-900;\r-360,-1000;\r-296,-1100;\r"
    "-232,-1200;\r-168,-1300;\r-104,-1400;\r-40,-1500;\r"
    "24,-1600;\r88,-1700;\r152,-1800;\r216,-1900;\r"
    "280,-2000;\r344,-2100;\r408,-2200;\r472,-2300;\r"
    "536,-2400;\r600,-2500;\r664,-2600;\r728,-2700;\r"
    "792,-2800;\r856,-2900;\r920,-3000;\r984,-3100;\r");

// 32 records "a,b;" of the given texts joined by `between`, then `tail`.
QByteArray lineOf(const QList<QByteArray>& records, const QByteArray& between = "\r", const QByteArray& tail = "\r")
{
    // `between` goes in front of each record but the first, and the ';' belongs to the record
    // itself. With "\r\n" for both separators the result has one record per line, which is not how
    // an export looks.
    QByteArray line;
    for (int i = 0; i < records.size(); ++i)
        line += (i ? between : QByteArray()) + records.at(i) + ';';
    return line + tail;
}

// 32 records "r,r" for r = 0..31, with `record` replaced by `text`.
QByteArray lineWith(int record, const QByteArray& text)
{
    // The record number doubles as both values, so a refusal or a stored value can be traced to
    // its record. The replacement text goes in unchecked and may hold any number of fields, or
    // none.
    QList<QByteArray> records;
    for (int r = 0; r < 32; ++r)
        records << (r == record ? text : QByteArray::number(r) + ',' + QByteArray::number(r));
    return lineOf(records);
}

// Gives the state an image has before a read. The tests compare against a fresh copy, so a stored
// byte shows as a difference from 0xA5.
Image untouched()
{
    Image image;
    image.fill(0xA5);
    return image;
}

// Month, day, minute and second have one digit each, so a file name built from this time also
// shows whether the fields are padded with zeros.
const QDateTime kStamp(QDate(2024, 3, 5), QTime(17, 8, 9));

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

// A file that never ends: one line of ";" without a line feed, counting what was read.
class EndlessLine : public QIODevice
{
public:
    // Opened without the Unbuffered flag, so QIODevice fetches through its own buffer and may ask
    // readData for more than the caller wanted. `delivered` therefore counts what was really
    // fetched, not what the reader consumed.
    EndlessLine() { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    // A huge but finite amount is reported, so atEnd() stays false and a reader that trusts this
    // number to size its buffer would ask for a tebibyte.
    qint64 bytesAvailable() const override { return (qint64(1) << 40) + QIODevice::bytesAvailable(); }
    qint64 delivered = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // Each request is filled completely and no end or error is reported, so a read of this
        // device stops only through the reader's own limit.
        std::fill(data, data + maxSize, ';');
        delivered += maxSize;
        return maxSize;
    }
    // QIODevice declares this pure virtual, so it must exist although the device is opened for
    // reading. -1 reports an error for any write.
    qint64 writeData(const char*, qint64) override { return -1; }
};

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data runs ahead of its
// namesake and supplies the rows, and the namesake then runs once for each row.
class TestCalibrationFile : public QObject
{
    Q_OBJECT
private slots:
    void recordText_data();
    void recordText();
    void registersAndBlocks();
    void buildsWholeImage();
    void buildsFromBytesAsSigned();
    void fileName_data();
    void fileName();
    void firstLine_data();
    void firstLine();
    void acceptsAndStores_data();
    void acceptsAndStores();
    void refusesAndLeavesImage_data();
    void refusesAndLeavesImage();
    void readsFirstLineOfFile_data();
    void readsFirstLineOfFile();
    void endlessLineIsReadNoFurtherThanTheLimit();
    void describesRefusal_data();
    void describesRefusal();
    void describesUnreadable_data();
    void describesUnreadable();
    void describesWriteFailure_data();
    void describesWriteFailure();
    void exportedFilePassesUnchanged();
    void writesNewFile();
    void takenNamesGetNumbers();
    void missingFolderWritesNothing();
    void writeErrorLeavesNoFile();
    void givesUpWhenEveryNameIsTaken();
};

void TestCalibrationFile::recordText_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("minus twelve and 2010") << -12 << 2010 << QByteArray("-12,2010;\r");
    // -32768 has no positive counterpart in 16 bits, so code that negates the value before
    // printing the digits would fail on this row.
    QTest::newRow("minus one, lowest") << -1 << -32768 << QByteArray("-1,-32768;\r");
    QTest::newRow("zeros") << 0 << 0 << QByteArray("0,0;\r");
    QTest::newRow("highest, no plus sign") << 32767 << 7 << QByteArray("32767,7;\r");
}

void TestCalibrationFile::recordText()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QByteArray, text);
    // The columns are int for easy writing, so the values are narrowed here. Rows must stay within
    // -32768 to 32767, or the cast changes them before the call.
    QCOMPARE(CalibrationFile::recordText(qint16(first), qint16(second)), text);
}

void TestCalibrationFile::registersAndBlocks()
{
    for (int r = 0; r < CalibrationFile::kRecordCount; ++r)
        QCOMPARE(CalibrationFile::recordRegister(r), firstRegister(r));
    // A fixed number next to the formula: the last record takes registers 222 to 225, which is
    // also where the last block ends.
    QCOMPARE(CalibrationFile::recordRegister(31), 222);

    // Start and length of each block. All of them begin and end on a record boundary: 142 is the
    // start of record 11 and 182 that of record 21. The lengths add up to 4 + 40 + 40 + 44 = 128
    // bytes, which is 32 records of four.
    const int expected[4][2] = {{67, 4}, {102, 40}, {142, 40}, {182, 44}};
    QCOMPARE(int(CalibrationFile::blocks().size()), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(CalibrationFile::blocks()[i].start, expected[i][0]);
        QCOMPARE(CalibrationFile::blocks()[i].count, expected[i][1]);
    }

    // The blocks carry every byte of every record and nothing else.
    QSet<int> carried;
    // A set drops repeated addresses, so an overlap between blocks would not show here. The starts
    // and lengths compared above rule that out.
    for (const CalibrationFile::Block& b : CalibrationFile::blocks())
        for (int a = b.start; a < b.start + b.count; ++a)
            carried.insert(a);
    QSet<int> recordBytes;
    for (int r = 0; r < 32; ++r)
        for (int i = 0; i < 4; ++i)
            recordBytes.insert(firstRegister(r) + i);
    QCOMPARE(carried, recordBytes);
    // The import writes this code to this register after the blocks, and the program's test
    // expects the same pair in its list of frames.
    QCOMPARE(CalibrationFile::kBaudRegister, 12);
    QCOMPARE(int(CalibrationFile::kImportBaudCode), 2);
}

void TestCalibrationFile::buildsWholeImage()
{
    const QByteArray text = CalibrationFile::build(sampleImage());
    QCOMPARE(text, kSampleText);
    // Records are separated by CR alone. A line feed would end the first line for firstLine(), and
    // an import would then see just the records in front of it.
    QCOMPARE(text.count('\r'), 32);
    QVERIFY(!text.contains('\n'));
}

void TestCalibrationFile::buildsFromBytesAsSigned()
{
    // The braces zero the image, so the thirty records that are not set below come out as "0,0;"
    // and a CR.
    Image image{};
    image[67] = 0xFF;   // FF FF: -1
    image[68] = 0xFF;
    image[69] = 0x00;   // 00 80: -32768
    image[70] = 0x80;
    image[222] = 0xFF;  // FF 7F: 32767
    image[223] = 0x7F;
    // image[225] stays 0, so the second value of record 31 is 1. A build that took the high byte
    // first would print 256 instead.
    image[224] = 0x01;  // 01 00: 1
    const QByteArray text = CalibrationFile::build(image);
    QVERIFY(text.startsWith("-1,-32768;\r0,0;\r"));
    QVERIFY(text.endsWith("0,0;\r32767,1;\r"));
    // "-1,-32768;" with its CR is 11 bytes, thirty zero records have 5 bytes each and "32767,1;"
    // with its CR has 9, which makes 170. The length proves that the records between the two ends
    // checked above are all there.
    QCOMPARE(text.size(), 11 + 30 * 5 + 9);
}

void TestCalibrationFile::fileName_data()
{
    QTest::addColumn<QDateTime>("at");
    QTest::addColumn<QString>("name");
    QTest::newRow("afternoon, two-digit fields") << kStamp << QStringLiteral("2024-03-05-17-08-09.txt");
    // Midnight has to be written 00. A twelve-hour format would give 12 here and 11 in the next
    // row.
    QTest::newRow("midnight") << QDateTime(QDate(1999, 12, 31), QTime(0, 0, 0))
                              << QStringLiteral("1999-12-31-00-00-00.txt");
    QTest::newRow("last second") << QDateTime(QDate(2030, 1, 1), QTime(23, 59, 59))
                                 << QStringLiteral("2030-01-01-23-59-59.txt");
}

void TestCalibrationFile::fileName()
{
    QFETCH(QDateTime, at);
    QFETCH(QString, name);
    QCOMPARE(CalibrationFile::fileName(at), name);
}

void TestCalibrationFile::firstLine_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("line");
    // A CR does not end a line. If it did, an exported file would be cut after its first record.
    QTest::newRow("no line feed: all of it") << QByteArray("1,2;\r3,4;\r") << QByteArray("1,2;\r3,4;\r");
    QTest::newRow("up to and with the first LF") << QByteArray("1,2;\n3,4;\n") << QByteArray("1,2;\n");
    // The CR in front of the line feed stays in the result, so the reader of the line has to put
    // up with it after the last ';'.
    QTest::newRow("CR LF") << QByteArray("1,2;\r\n3,4;") << QByteArray("1,2;\r\n");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("LF first") << QByteArray("\n1,2;") << QByteArray("\n");
}

void TestCalibrationFile::firstLine()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, line);
    QCOMPARE(CalibrationFile::firstLine(content), line);
}

void TestCalibrationFile::acceptsAndStores_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("record");
    QTest::addColumn<QByteArray>("bytes");   // the record's four bytes after the read

    // -12 is 0xFFF4 and is stored as F4 FF, and 2010 is 0x07DA and is stored as DA 07.
    QTest::newRow("exported text") << kSampleText << 0 << QByteArray::fromHex("F4FFDA07");
    // 984 is 0x03D8, stored as D8 03, and -3100 is 0xF3E4, stored as E4 F3.
    QTest::newRow("exported text, last record") << kSampleText << 31 << QByteArray::fromHex("D803E4F3");
    QTest::newRow("negative values") << lineWith(3, "-1,-32768") << 3 << QByteArray::fromHex("FFFF0080");
    // The accepted range runs from -32768 to 65535, so a 16-bit pattern can be written signed or
    // unsigned. 65535 and 32768 give the same bytes as -1 and -32768 in the row above.
    QTest::newRow("65535 as FF FF") << lineWith(7, "65535,32768") << 7 << QByteArray::fromHex("FFFF0080");
    // The appended text has commas but no ';', so the count of records stays at 32.
    QTest::newRow("text after the last ';' ignored")
        << lineWith(0, "5,6") + "garbage, 1,2,3 x\r" << 0 << QByteArray::fromHex("05000600");
    // Record 0 alone may have more than two fields. The same text in another record is refused, as
    // the row with record 5 in the refusal data shows.
    QTest::newRow("record 0 with three numbers: first two") << lineWith(0, "5,6,7") << 0 << QByteArray::fromHex("05000600");
    QTest::newRow("record 0: further fields ignored whatever they hold")
        << lineWith(0, "5,6,abc,") << 0 << QByteArray::fromHex("05000600");
    QTest::newRow("white space around fields") << lineWith(9, " \t 12 , -3\t ") << 9 << QByteArray::fromHex("0C00FDFF");
    // In an export each record after the first is preceded by the CR of the one before it, so a CR
    // has to count as white space around a field. Without that even an exported file would be
    // refused.
    QTest::newRow("leading CR of a part") << lineWith(9, "\r\r12,\r-3\r") << 9 << QByteArray::fromHex("0C00FDFF");
    // A leading zero does not switch to octal, and a plus sign is accepted although the export
    // writes none.
    QTest::newRow("leading zeros and a plus sign") << lineWith(4, "007,+8") << 4 << QByteArray::fromHex("07000800");
    // Without the cut by firstLine() the two further ';' would raise the count to 34 records and
    // the line would be refused.
    QTest::newRow("one line feed ends the line, the rest not read")
        << CalibrationFile::firstLine(lineWith(2, "1,1") + "\nnot;a;file") << 2 << QByteArray::fromHex("01000100");
}

void TestCalibrationFile::acceptsAndStores()
{
    QFETCH(QByteArray, line);
    QFETCH(int, record);
    QFETCH(QByteArray, bytes);

    // Starts from the known pattern so that the loop at the end can tell a stray write from a byte
    // that was left alone.
    Image image = untouched();
    const CalibrationFile::Check check = CalibrationFile::read(line, image);
    QVERIFY(check.ok());
    const int reg = firstRegister(record);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(image.data()) + reg, 4), bytes);

    // All 32 records are stored and nothing outside them.
    for (int a = 0; a < 256; ++a) {
        // Records 1 to 31 lie without gaps from 102 to 225. Registers 71 to 101 between record 0
        // and record 1 must keep the pattern, as must everything below 67 and above 225.
        const bool inRecord = (a >= 67 && a <= 70) || (a >= 102 && a <= 225);
        if (!inRecord)
            QCOMPARE(int(image[a]), 0xA5);
    }
}

void TestCalibrationFile::refusesAndLeavesImage_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<Problem>("problem");
    // Records and fields count from 0, and -1 means that the refusal concerns no single record or
    // field. `found` is the number of records or fields seen; BadValue rows carry 0 there and the
    // test does not compare it.
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("found");
    QTest::addColumn<int>("field");

    QList<QByteArray> records;
    for (int r = 0; r < 32; ++r)
        records << "1,2";
    QTest::newRow("empty file") << QByteArray() << Problem::RecordCount << -1 << 0 << -1;
    // firstLine() keeps "1,2;" and its CR LF, so one record is found although the file has 32.
    QTest::newRow("one record per line") << CalibrationFile::firstLine(lineOf(records, "\r\n", "\r\n"))
                                         << Problem::RecordCount << -1 << 1 << -1;
    QTest::newRow("31 records") << lineOf(records.mid(1)) << Problem::RecordCount << -1 << 31 << -1;
    QTest::newRow("33 records") << lineOf(records + QList<QByteArray>{"1,2"}) << Problem::RecordCount << -1 << 33 << -1;
    QTest::newRow("record 0 with one field") << lineWith(0, "5") << Problem::FieldCount << 0 << 1 << -1;
    QTest::newRow("record 5 with three numbers") << lineWith(5, "1,2,3") << Problem::FieldCount << 5 << 3 << -1;
    QTest::newRow("record 31 with one field") << lineWith(31, "7") << Problem::FieldCount << 31 << 1 << -1;
    // An empty record counts as one empty field, so it is refused for its number of fields and not
    // for a bad value.
    QTest::newRow("record 12 empty") << lineWith(12, "") << Problem::FieldCount << 12 << 1 << -1;
    QTest::newRow("letters") << lineWith(4, "abc,2") << Problem::BadValue << 4 << 0 << 0;
    QTest::newRow("70000") << lineWith(6, "1,70000") << Problem::BadValue << 6 << 0 << 1;
    // One below the lowest value allowed. The next row is one above the highest.
    QTest::newRow("-32769") << lineWith(0, "-32769,1") << Problem::BadValue << 0 << 0 << 0;
    QTest::newRow("65536") << lineWith(20, "65536,1") << Problem::BadValue << 20 << 0 << 0;
    // The number has twenty digits and does not fit even an unsigned 64-bit integer, so the
    // conversion has to report the overflow instead of wrapping into the accepted range.
    QTest::newRow("beyond 64 bits") << lineWith(2, "1,99999999999999999999") << Problem::BadValue << 2 << 0 << 1;
    QTest::newRow("empty field") << lineWith(3, ",5") << Problem::BadValue << 3 << 0 << 0;
    // White space is dropped at the ends of a field but not inside it, so this is neither 12 nor
    // 1.
    QTest::newRow("space inside a number") << lineWith(8, "1 2,5") << Problem::BadValue << 8 << 0 << 0;
    QTest::newRow("fraction") << lineWith(9, "1.5,5") << Problem::BadValue << 9 << 0 << 0;
    QTest::newRow("hexadecimal") << lineWith(10, "0x10,5") << Problem::BadValue << 10 << 0 << 0;
    QTest::newRow("a lone minus") << lineWith(11, "1,-") << Problem::BadValue << 11 << 0 << 1;
    // The number reader would stop at the NUL and take the 1.
    QTest::newRow("NUL inside a field") << lineWith(13, QByteArray("1\0zz9,5", 7)) << Problem::BadValue << 13 << 0 << 0;
    // The explicit length keeps the NUL in the array. Without it the constructor would stop there
    // and the row would test the valid text "1,5".
    QTest::newRow("NUL after a number") << lineWith(14, QByteArray("1,5\0", 4)) << Problem::BadValue << 14 << 0 << 1;
    // Further fields of record 0 are ignored, but its first two are still checked.
    QTest::newRow("record 0 second field letters") << lineWith(0, "1,x,3") << Problem::BadValue << 0 << 0 << 1;
    // The last record at fault: the 31 good ones before it must not be stored either.
    QTest::newRow("bad last record") << lineWith(31, "1,zz") << Problem::BadValue << 31 << 0 << 1;
}

void TestCalibrationFile::refusesAndLeavesImage()
{
    QFETCH(QByteArray, line);
    QFETCH(Problem, problem);
    QFETCH(int, record);
    QFETCH(int, found);
    QFETCH(int, field);

    Image image = untouched();
    const CalibrationFile::Check check = CalibrationFile::read(line, image);
    QVERIFY(!check.ok());
    QCOMPARE(check.problem, problem);
    QCOMPARE(check.record, record);
    // For a bad value the number found has no meaning, so it is left out of the comparison.
    if (problem != Problem::BadValue)
        QCOMPARE(check.found, found);
    QCOMPARE(check.field, field);
    // Compares all 256 bytes: a refused line must not leave even the records in front of the
    // faulty one in the image.
    QVERIFY(image == untouched());
    QVERIFY(!CalibrationFile::describe(check).isEmpty());
}

void TestCalibrationFile::readsFirstLineOfFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Problem>("problem");
    QTest::addColumn<int>("found");   // records found, for a record count refusal

    const int limit = CalibrationFile::kMaxLineBytes;
    // The export is 354 bytes long, so the blanks fill limit - 355 bytes and the line feed brings
    // atLimit to exactly the limit.
    const QByteArray exported = kSampleText;
    // 32 records and a tail of blanks, the line feed as its last byte.
    const QByteArray atLimit = exported + QByteArray(limit - exported.size() - 1, ' ') + '\n';
    QTest::newRow("exported file") << exported << Problem::None << 0;
    QTest::newRow("byte-order mark skipped") << kUtf8Mark + exported << Problem::None << 0;
    // Reading on past the line feed would count three more ';' and refuse the file with 35
    // records.
    QTest::newRow("byte-order mark, lines after the first") << kUtf8Mark + exported + "\nrest;;;" << Problem::None << 0;
    // The second mark stays in front of "-12" and makes record 0's first field something other
    // than a number.
    QTest::newRow("a second mark is text") << kUtf8Mark + kUtf8Mark + exported << Problem::BadValue << 0;
    QTest::newRow("mark alone") << kUtf8Mark << Problem::RecordCount << 0;
    QTest::newRow("empty file") << QByteArray() << Problem::RecordCount << 0;
    QTest::newRow("line of the limit's length, line feed last") << atLimit << Problem::None << 0;
    // Here no line feed tells that the line is complete, just the end of the file. A reader that
    // takes a full buffer without a line feed for a line too long would refuse it wrongly.
    QTest::newRow("line of the limit's length, then the end") << atLimit.left(limit - 1) + ' ' << Problem::None << 0;
    // The blank in front would be trimmed as white space, so nothing but the length can cause the
    // refusal.
    QTest::newRow("one byte over the limit") << QByteArray(atLimit).insert(0, ' ') << Problem::LineTooLong << 0;
    // The limit counts the line without the mark, so the reader may consume three bytes more than
    // the limit.
    QTest::newRow("mark, then a line of the limit's length") << kUtf8Mark + atLimit << Problem::None << 0;
    // The number of records is wrong here too. The length is reported because the line is given up
    // before its records are counted.
    QTest::newRow("1 MiB of ';' without a line feed")
        << QByteArray(1 << 20, ';') << Problem::LineTooLong << 0;
    QTest::newRow("long second line not read") << CalibrationFile::build(CalibrationFile::Image{}) + '\n'
        + QByteArray(1 << 20, ';') << Problem::None << 0;
}

void TestCalibrationFile::readsFirstLineOfFile()
{
    QFETCH(QByteArray, content);
    QFETCH(Problem, problem);
    QFETCH(int, found);

    // The buffer works on `content` itself and not on a copy, so `content` has to stay alive and
    // unchanged while the file is read.
    QBuffer file(&content);
    QVERIFY(file.open(QIODevice::ReadOnly));
    Image image = untouched();
    const CalibrationFile::Check check = CalibrationFile::readFrom(file, image);
    QCOMPARE(check.problem, problem);
    if (problem == Problem::RecordCount)
        QCOMPARE(check.found, found);
    if (!check.ok())
        QVERIFY(image == untouched());
    else
        QVERIFY(image != untouched());
    // Bounds what the reader consumed: one line of the limit's length and the mark. What the
    // device's buffer fetched ahead does not show in pos(), so the next test counts that.
    QVERIFY(file.pos() <= CalibrationFile::kMaxLineBytes + kUtf8Mark.size());
}

void TestCalibrationFile::endlessLineIsReadNoFurtherThanTheLimit()
{
    EndlessLine file;
    Image image = untouched();
    // Returning at all is part of the check: a reader that waits for a line feed or for the end
    // would hang here or use up the memory.
    QCOMPARE(CalibrationFile::readFrom(file, image).problem, Problem::LineTooLong);
    QVERIFY(image == untouched());
    // What the device's buffer fetched at most, whatever the line's length.
    QVERIFY2(file.delivered <= 64 * 1024, qPrintable(QString::number(file.delivered)));
}

void TestCalibrationFile::describesRefusal_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("text");
    QTest::newRow("record count") << QByteArray("1,2;\r\n")
        << QStringLiteral("所选文件不是标定数据文件：第一行应有32条记录，每条以“;”结尾，此文件只有1条。未做任何更改。");
    // Check counts from 0 and the message from 1, so record 5 is shown as the sixth.
    QTest::newRow("field count, counted from 1") << lineWith(5, "1,2,3")
        << QStringLiteral("标定数据文件的第6条记录有误：每条记录应有2个数值，以“,”分隔，此记录有3个。未做任何更改。");
    QTest::newRow("bad value") << lineWith(0, "12,abc")
        << QStringLiteral("标定数据文件的第1条记录有误：第2个数值“abc”不是-32768到65535之间的整数。未做任何更改。");
    // The field has 30 characters. The message shows the first 24, up to x, and three dots.
    QTest::newRow("long field cut short") << lineWith(31, "1,abcdefghijklmnopqrstuvwxyz0123")
        << QStringLiteral("标定数据文件的第32条记录有误：第2个数值“abcdefghijklmnopqrstuvwx...”不是-32768到65535之间的"
                          "整数。未做任何更改。");
    QTest::newRow("NUL shown as a replacement sign") << lineWith(2, QByteArray("1\0zz9,5", 7))
        << QStringLiteral("标定数据文件的第3条记录有误：第1个数值“1\uFFFDzz9”不是-32768到65535之间的整数。未做任何更改。");
    // The bytes of a field are decoded as UTF-8 for the message. Decoded one byte at a time, the
    // two characters would come out as six wrong ones.
    QTest::newRow("UTF-8 text shown as such") << lineWith(4, "7,温度")
        << QStringLiteral("标定数据文件的第5条记录有误：第2个数值“温度”不是-32768到65535之间的整数。未做任何更改。");
}

void TestCalibrationFile::describesRefusal()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, text);
    Image image{};
    // The refusal passes from read() straight to describe(), so the text is checked against real
    // results and not against a Check filled in by hand. The image is needed just for the call.
    QCOMPARE(CalibrationFile::describe(CalibrationFile::read(line, image)), text);
}

void TestCalibrationFile::describesUnreadable_data()
{
    QTest::addColumn<TestFiles::Unreadable>("why");
    QTest::addColumn<QString>("reason");
    QTest::newRow("gone") << TestFiles::Unreadable::Gone << QStringLiteral("文件不存在");
    QTest::newRow("a folder") << TestFiles::Unreadable::Folder << QStringLiteral("所选的是文件夹，不是文件");
    QTest::newRow("no permission") << TestFiles::Unreadable::NoPermission << QStringLiteral("没有读取这个文件的权限");
    QTest::newRow("opens, but reading fails") << TestFiles::Unreadable::ReadError << QStringLiteral("读取时出错");
}

void TestCalibrationFile::describesUnreadable()
{
    QFETCH(TestFiles::Unreadable, why);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = TestFiles::unreadable(dir.path(), why);
    // An empty path means that the case cannot be set up. A superuser, for example, can read a
    // file whose permissions forbid it.
    if (path.isEmpty())
        QSKIP("this system or user cannot make such a file");
    // Path and reason are filled in by one arg() call. With two chained calls a "%2" inside the
    // path would be taken for the place of the reason.
    QCOMPARE(CalibrationFile::describeUnreadable(path),
             QStringLiteral("无法读取标定数据文件“%1”：%2。未做任何更改。").arg(QDir::toNativeSeparators(path), reason));
}

void TestCalibrationFile::describesWriteFailure_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("linkDown");
    QTest::addColumn<QString>("text");
    const QString tail = QStringLiteral("。驱动器没有保存这次导入的数据。");
    QTest::newRow("record 0's block") << 67 << 4 << false
        << QStringLiteral("标定数据未能写入驱动器：第1条记录（寄存器67至70）写入失败，驱动器没有应答") + tail;
    // The last register is 102 + 40 - 1 = 141. The block starts at record (102 - 98) / 4 = 1 and
    // holds ten, so records 1 to 10 are shown as 2 to 11.
    QTest::newRow("second block") << 102 << 40 << false
        << QStringLiteral("标定数据未能写入驱动器：第2至11条记录（寄存器102至141）写入失败，驱动器没有应答") + tail;
    // The flag changes just the last part of the reason, from a drive that did not answer to one
    // that is not connected.
    QTest::newRow("last block, link down") << 182 << 44 << true
        << QStringLiteral("标定数据未能写入驱动器：第22至32条记录（寄存器182至225）写入失败，驱动器未连接") + tail;
    // Register 12 belongs to no record, so the text names the baud code and a single register
    // instead of a range.
    QTest::newRow("baud code") << 12 << 1 << false
        << QStringLiteral("标定数据未能写入驱动器：波特率代码（寄存器12）写入失败，驱动器没有应答") + tail;
}

void TestCalibrationFile::describesWriteFailure()
{
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(bool, linkDown);
    QFETCH(QString, text);
    QCOMPARE(CalibrationFile::describeWriteFailure(start, count, linkDown), text);
}

void TestCalibrationFile::exportedFilePassesUnchanged()
{
    // Every value pattern of the records survives export and import.
    Image source{};
    // A fixed seed gives the same bytes in each run, so a failure can be repeated. quint32
    // arithmetic wraps modulo 2^32 by definition.
    quint32 seed = 12345;
    for (int a = 0; a < 256; ++a) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after a few steps, so the byte is taken from
        // bits 16 to 23.
        source[a] = static_cast<quint8>(seed >> 16);
    }
    Image back = untouched();
    QVERIFY(CalibrationFile::read(CalibrationFile::firstLine(CalibrationFile::build(source)), back).ok());
    // Only the 128 record bytes are compared, because the text carries no others. The rest of
    // `back` still holds the pattern.
    for (int r = 0; r < 32; ++r)
        for (int i = 0; i < 4; ++i)
            QCOMPARE(int(back[firstRegister(r) + i]), int(source[firstRegister(r) + i]));
}

void TestCalibrationFile::writesNewFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = CalibrationFile::writeNew(dir.path(), kStamp, kSampleText);
    QCOMPARE(path, QDir(dir.path()).filePath(QStringLiteral("2024-03-05-17-08-09.txt")));
    QCOMPARE(TestFiles::read(path), kSampleText);
    // Hidden files are listed too, so a temporary file left behind by the write would show.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("2024-03-05-17-08-09.txt")});
}

void TestCalibrationFile::takenNamesGetNumbers()
{
    QTemporaryDir dir;
    const QString first = QDir(dir.path()).filePath(QStringLiteral("2024-03-05-17-08-09.txt"));
    QVERIFY(TestFiles::write(first, "earlier export"));
    // The number goes in front of the extension, and it starts at 1 for the second file of the
    // same second.
    const QString second = CalibrationFile::writeNew(dir.path(), kStamp, "a");
    const QString third = CalibrationFile::writeNew(dir.path(), kStamp, "b");
    QCOMPARE(second, QDir(dir.path()).filePath(QStringLiteral("2024-03-05-17-08-09-1.txt")));
    QCOMPARE(third, QDir(dir.path()).filePath(QStringLiteral("2024-03-05-17-08-09-2.txt")));
    QCOMPARE(TestFiles::read(first), QByteArray("earlier export"));
    QCOMPARE(TestFiles::read(second), QByteArray("a"));
    QCOMPARE(TestFiles::read(third), QByteArray("b"));
}

void TestCalibrationFile::missingFolderWritesNothing()
{
    QTemporaryDir dir;
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("gone"));
    // An empty path is how writeNew() reports a failure.
    QVERIFY(CalibrationFile::writeNew(missing, kStamp, kSampleText).isEmpty());
    // The missing folder must not be created along the way either.
    QVERIFY(!QFileInfo::exists(missing));
}

void TestCalibrationFile::writeErrorLeavesNoFile()
{
    QTemporaryDir dir;
    {
        // No file may grow past 100 bytes: the export (354 bytes) cannot be written.
        FileSizeLimit limit(100);
        if (!limit.isActive())
            QSKIP("needs a per-process file size limit");
        QVERIFY(CalibrationFile::writeNew(dir.path(), kStamp, kSampleText).isEmpty());
    }
    // A file that was opened and partly written before the error has to be gone again. Listing all
    // entry types, hidden ones included, also catches a temporary file under another name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void TestCalibrationFile::givesUpWhenEveryNameIsTaken()
{
    QTemporaryDir dir;
    QVERIFY(TestFiles::write(QDir(dir.path()).filePath(QStringLiteral("2024-03-05-17-08-09.txt")), "0"));
    // The name without a number is the first try, so the loop takes numbers 1 to kMaxNameTries - 1
    // and kMaxNameTries names are occupied in all.
    for (int n = 1; n < CalibrationFile::kMaxNameTries; ++n)
        QVERIFY(TestFiles::write(QDir(dir.path()).filePath(QStringLiteral("2024-03-05-17-08-09-%1.txt").arg(n)), "0"));
    QVERIFY(CalibrationFile::writeNew(dir.path(), kStamp, kSampleText).isEmpty());
    // The count is unchanged, so no further name was tried with success after the last one
    // allowed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), CalibrationFile::kMaxNameTries);
}

// No widgets are used, so a QCoreApplication is enough and the tests run without a display. The
// class with Q_OBJECT is defined in a .cpp file, which is why its moc output is included at the
// end.
QTEST_GUILESS_MAIN(TestCalibrationFile)
#include "tst_calibration_file.moc"
