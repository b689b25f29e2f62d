// New files named by a local time: the names tried, those passed over because they
// exist, and what the caller's answer for a name does next.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "StampedFile.h"

namespace {
// Month, day, minute and second are single digits, so the stem below also checks the padding to
// two places: 3 becomes 03, 9 becomes 09.
const QDateTime kStamp(QDate(2024, 3, 5), QTime(17, 8, 9));
const QString kStem = QStringLiteral("2024-03-05-17-08-09");

QString nameNumbered(int n)
{
    // Number 0 has no suffix, so the first repeat is -1 and n = 2 ends in -2.txt.
    return n == 0 ? kStem + QStringLiteral(".txt") : QStringLiteral("%1-%2.txt").arg(kStem).arg(n);
}
}

class TestStampedFile : public QObject
{
    Q_OBJECT
private slots:
    void fileName_data();
    void fileName();
    void create_data();
    void create();
    void givesUpAfterTheLastName();
    void folderWithTrailingSeparator();
};

void TestStampedFile::fileName_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << 0 << kStem + ".txt";
    QTest::newRow("second") << 1 << kStem + "-1.txt";
    // Numbering starts at 0, so the suffix -999 ties kMaxNameTries to 1000; changing the limit
    // means changing this row.
    QTest::newRow("last") << StampedFile::kMaxNameTries - 1 << kStem + "-999.txt";
}

void TestStampedFile::fileName()
{
    QFETCH(int, n);
    QFETCH(QString, name);
    QCOMPARE(StampedFile::fileName(kStamp, n), name);
}

void TestStampedFile::create_data()
{
    using A = StampedFile::Attempt;
    QTest::addColumn<int>("onDisk");          // names 0 .. onDisk - 1 exist beforehand
    QTest::addColumn<QList<int>>("answers");  // the caller's answer for each name it is handed
    QTest::addColumn<QList<int>>("handed");   // numbers of the names handed to the caller
    QTest::addColumn<int>("created");         // number of the name returned, -1 none

    QTest::newRow("a free name") << 0 << QList<int>{int(A::Created)} << QList<int>{0} << 0;
    // Numbers 0 and 1 exist, so the caller is first asked about 2 and never hears of the earlier
    // ones.
    QTest::newRow("names on disk passed over") << 2 << QList<int>{int(A::Created)} << QList<int>{2} << 2;
    QTest::newRow("taken meanwhile: the next name")
        << 0 << QList<int>{int(A::Taken), int(A::Taken), int(A::Created)} << QList<int>{0, 1, 2} << 2;
    QTest::newRow("passed over, then taken meanwhile")
        << 1 << QList<int>{int(A::Taken), int(A::Created)} << QList<int>{1, 2} << 2;
    QTest::newRow("failed: no further name") << 0 << QList<int>{int(A::Failed)} << QList<int>{0} << -1;
    // Numbers 0 to 2 are on disk, 3 is answered Taken and 4 Failed, which ends the search with an
    // empty path.
    QTest::newRow("taken, then failed") << 3 << QList<int>{int(A::Taken), int(A::Failed)} << QList<int>{3, 4} << -1;
}

void TestStampedFile::create()
{
    QFETCH(int, onDisk);
    QFETCH(QList<int>, answers);
    QFETCH(QList<int>, handed);
    QFETCH(int, created);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The files have to exist before create() runs, as it is expected to skip them without calling
    // back.
    for (int n = 0; n < onDisk; ++n) {
        QFile earlier(dir.filePath(nameNumbered(n)));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
    }
    QStringList names;
    const QString path = StampedFile::create(dir.path(), kStamp, [&](const QString& p) {
        names << p;
        // The path was appended just before, so size() - 1 is the index of this call. A call
        // beyond the listed answers gets Failed and shows up as an extra entry in names.
        return StampedFile::Attempt(answers.value(names.size() - 1, int(StampedFile::Attempt::Failed)));
    });
    QStringList expected;
    for (int n : handed)
        expected << dir.filePath(nameNumbered(n));
    QCOMPARE(names, expected);
    QCOMPARE(path, created < 0 ? QString() : dir.filePath(nameNumbered(created)));
}

void TestStampedFile::givesUpAfterTheLastName()
{
    QTemporaryDir dir;
    int handed = 0;
    // No file is ever made here, so the Taken answer alone has to move the search on to the next
    // number.
    const QString path = StampedFile::create(dir.path(), kStamp, [&handed](const QString&) {
        ++handed;
        return StampedFile::Attempt::Taken;
    });
    QVERIFY(path.isEmpty());
    // Numbers 0 to kMaxNameTries - 1 are handed over once each, then the search stops.
    QCOMPARE(handed, StampedFile::kMaxNameTries);
}

void TestStampedFile::folderWithTrailingSeparator()
{
    QTemporaryDir dir;
    const QString path = StampedFile::create(dir.path() + QLatin1Char('/'), kStamp,
                                             [](const QString&) { return StampedFile::Attempt::Created; });
    // Compared as plain text, so a doubled separator would fail even though it names the same
    // file.
    QCOMPARE(path, dir.path() + QLatin1Char('/') + nameNumbered(0));
}

QTEST_GUILESS_MAIN(TestStampedFile)
#include "tst_stamped_file.moc"
