// The parameter file's text and reading rule, without the table: the fields a file
// holds, the lines a reading takes and the choice indexes of the fields.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "ParaTableFile.h"

namespace {
// The fields of every line a reading of `content` takes, in order.
QList<QStringList> linesTaken(const QByteArray& content, int rowCount)
{
    // Reading from memory needs no file on disk. The Text flag makes Qt turn CR LF into a line
    // feed, so both line ends reach the reader alike.
    QBuffer buffer;
    buffer.setData(content);
    // Several cases expect an empty list, so a failed open returns a marker that matches none of
    // them.
    if (!buffer.open(QIODevice::ReadOnly | QIODevice::Text))
        return {{QStringLiteral("<not open>")}};
    QList<QStringList> taken;
    // The callback gathers one entry for each line taken, so a line passed over or refused shows
    // up only by its absence.
    ParaTableFile::read(buffer, rowCount, [&taken](const QStringList& fields) { taken << fields; });
    return taken;
}

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    // Opened without the Text flag, so that the comparison sees the bytes as they lie on disk.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// Lines "k,v<k>,<k mod 3>" for k = 0 .. count - 1, each ended by a line feed.
QByteArray numberedLines(int count)
{
    // For k = 4 the line is "4,v4,1".
    QByteArray lines;
    for (int k = 0; k < count; ++k)
        lines += QByteArray::number(k) + ",v" + QByteArray::number(k) + "," + QByteArray::number(k % 3) + "\n";
    return lines;
}

// The fields of line k of numberedLines, for three rows. The two must change together, since the
// expected lists are built from this one.
QStringList numberedFields(int k)
{
    return {QString::number(k), QStringLiteral("v%1").arg(k), QString::number(k % 3)};
}
}

// Each function ending in _data supplies the rows for the test of the same name. The tests call
// the static functions of ParaTableFile directly, with buffers or temporary files, so no table or
// dialog takes part.
class TestParaTableFile : public QObject
{
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void choiceFields();
    void choiceIndex_data();
    void choiceIndex();
    void passedOver();
    void read_data();
    void read();
    void readTakesWhatItWrote();
    void writeReplacesTheFile();
    void writeIntoMissingFolderFails();
};

void TestParaTableFile::text_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("no rows") << QStringList() << QByteArray();
    QTest::newRow("one row") << QStringList{"12"} << QByteArray("12");
    QTest::newRow("cells and a choice") << QStringList{"12", "ro", "-1"} << QByteArray("12,ro,-1");
    // One value and 17 empty strings make 18 fields, joined by 17 commas. Empty cells at the end
    // keep their separators, so the field count survives a reading.
    QStringList eighteen{"-56"};
    for (int r = 1; r < 18; ++r)
        eighteen << QString();
    QTest::newRow("18 rows, one value") << eighteen << QByteArray("-56") + QByteArray(17, ',');
    QTest::newRow("UTF-8") << QStringList{"温度 5℃", "x"} << QString("温度 5℃,x").toUtf8();
    // Commas are not escaped: these two fields give a text that splits into three.
    QTest::newRow("a value with a comma, unchanged") << QStringList{"a,b", "1"} << QByteArray("a,b,1");
}

void TestParaTableFile::text()
{
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, text);
    QCOMPARE(ParaTableFile::text(fields), text);
}

void TestParaTableFile::choiceFields()
{
    // A box's index, -1 when it shows nothing, and back.
    for (int index : {-1, 0, 2}) {
        QCOMPARE(ParaTableFile::choiceField(index), QString::number(index));
        // The round trip covers -1 too: a box showing nothing must not come back as choice 0.
        QCOMPARE(ParaTableFile::choiceIndex(ParaTableFile::choiceField(index)), index);
    }
}

void TestParaTableFile::choiceIndex_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("index");
    QTest::newRow("an integer") << "7" << 7;
    QTest::newRow("blanks around it") << " 3 " << 3;
    // Text that is no plain decimal int falls back to index 0, not to -1.
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("letters") << "x" << 0;
    QTest::newRow("a fraction") << "1.5" << 0;
    QTest::newRow("digits and letters") << "12abc" << 0;
    // Only base 10 counts, so the prefix is not understood and the result is 0, not 3.
    QTest::newRow("hexadecimal") << "0x3" << 0;
    QTest::newRow("past the int range") << "99999999999" << 0;
}

void TestParaTableFile::choiceIndex()
{
    QFETCH(QString, field);
    QFETCH(int, index);
    QCOMPARE(ParaTableFile::choiceIndex(field), index);
}

void TestParaTableFile::passedOver()
{
    // Those that leave 1 when divided by 9.
    QList<int> over;
    for (int line = 0; line < 100; ++line) {
        if (ParaTableFile::passedOver(line))
            over << line;
    }
    QCOMPARE(over, (QList<int>{1, 10, 19, 28, 37, 46, 55, 64, 73, 82, 91}));
}

void TestParaTableFile::read_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<QStringList>>("taken");
    QTest::newRow("one line") << QByteArray("5,abc,2") << 3 << QList<QStringList>{{"5", "abc", "2"}};
    QTest::newRow("line feed kept out") << QByteArray("5,abc,2\n") << 3 << QList<QStringList>{{"5", "abc", "2"}};
    QTest::newRow("CR LF kept out") << QByteArray("5,abc,2\r\n") << 3 << QList<QStringList>{{"5", "abc", "2"}};
    QTest::newRow("empty fields kept") << QByteArray(",,") << 3 << QList<QStringList>{{"", "", ""}};
    QTest::newRow("UTF-8") << QString("温度,℃,0").toUtf8() << 3 << QList<QStringList>{{"温度", "℃", "0"}};
    QTest::newRow("fewer fields") << QByteArray("5,abc") << 3 << QList<QStringList>();
    QTest::newRow("more fields") << QByteArray("5,abc,1,9") << 3 << QList<QStringList>();
    QTest::newRow("empty file") << QByteArray() << 3 << QList<QStringList>();
    // With its line feed removed the line is empty, and splitting an empty string gives one empty
    // field. One field against zero rows does not match.
    QTest::newRow("no rows: even an empty line has a field") << QByteArray("\n") << 0 << QList<QStringList>();
    QTest::newRow("one row") << QByteArray("x\ny\nz") << 1 << QList<QStringList>{{"x"}, {"z"}};
    QTest::newRow("second line passed over") << QByteArray("1,a,0\n2,b,2") << 3
                                             << QList<QStringList>{{"1", "a", "0"}};
    QTest::newRow("a line passed over may hold anything") << QByteArray("1,a,0\nbad\n3,c,2") << 3
                                                          << QList<QStringList>{{"1", "a", "0"}, {"3", "c", "2"}};
    QTest::newRow("a wrong line ends the reading") << QByteArray("1,a,0\nskip\nbad\n4,d,2") << 3
                                                   << QList<QStringList>{{"1", "a", "0"}};
    QList<QStringList> eleven;
    for (int k : {0, 2, 3, 4, 5, 6, 7, 8, 9})
        eleven << numberedFields(k);
    QTest::newRow("eleven lines: 0 and 2 to 9, not 10") << numberedLines(11) << 3 << eleven;
    QList<QStringList> twenty = eleven;
    for (int k = 11; k <= 18; ++k)
        twenty << numberedFields(k);
    QTest::newRow("twenty lines: 19 passed over too") << numberedLines(19) + "only two,fields\n" << 3 << twenty;
}

void TestParaTableFile::read()
{
    QFETCH(QByteArray, content);
    QFETCH(int, rows);
    QFETCH(QList<QStringList>, taken);
    QCOMPARE(linesTaken(content, rows), taken);
}

void TestParaTableFile::readTakesWhatItWrote()
{
    const QStringList fields{"-56", "", "温度", "1"};
    // The text is a single line, number 0, which is not passed over. The round trip holds because
    // no field contains a comma or a line end.
    QCOMPARE(linesTaken(ParaTableFile::text(fields), fields.size()), QList<QStringList>{fields});
}

void TestParaTableFile::writeReplacesTheFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("para.txt"));
    {
        // The inner block closes this file before the write under test replaces it.
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        // The 100 old bytes are far more than the 5 new ones, so any remainder would show in the
        // comparison.
        QCOMPARE(earlier.write(QByteArray(100, 'x')), qint64(100));
    }
    QVERIFY(ParaTableFile::write(path, {"1", "a", "2"}));
    QCOMPARE(contentOf(path), QByteArray("1,a,2"));
    // Hidden entries are listed as well, so a temporary file left by the write would be noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("para.txt")});
}

void TestParaTableFile::writeIntoMissingFolderFails()
{
    QTemporaryDir dir;
    // The folder "gone" is never created, and the write must report failure rather than create it.
    const QString path = dir.filePath(QStringLiteral("gone/para.txt"));
    QVERIFY(!ParaTableFile::write(path, {"1"}));
    QVERIFY(!QFile::exists(path));
}

// This main sets up a QCoreApplication only, so the test runs without a display. Code that needs
// widgets cannot be tested here.
QTEST_GUILESS_MAIN(TestParaTableFile)
#include "tst_para_table_file.moc"
