// What the search dialogs read and set up without a line: the ID range typed for the
// range scan with its progress values, and the pacer period and chart batch per rate.

#include <QtTest>

#include "IdRange.h"
#include "SearchRates.h"

// Plain value tests that need neither window nor port. The range tests parse a text and read the
// resulting IdRange; the rate tests compare each table with its expected values in order and then
// try the lookups, including keys that have no entry.
class TestSearchSettings : public QObject
{
    Q_OBJECT
private slots:
    void rangeText_data();
    void rangeText();
    void progressValues_data();
    void progressValues();
    void singleSearchRates();
    void rangeScanRates();
};

// The 0 and 0 in refused rows are fillers that are not compared. Accepted IDs run from 1 to 254,
// both ends included, and the first may equal but not exceed the last.
void TestSearchSettings::rangeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("1-10") << "1-10" << true << 1 << 10;
    QTest::newRow("5-5") << "5-5" << true << 5 << 5;
    QTest::newRow("3-5-9 ignores the rest") << "3-5-9" << true << 3 << 5;
    QTest::newRow("1-254 whole bus") << "1-254" << true << 1 << 254;
    QTest::newRow("254-254") << "254-254" << true << 254 << 254;
    QTest::newRow("0-10") << "0-10" << false << 0 << 0;
    QTest::newRow("10-1") << "10-1" << false << 0 << 0;
    QTest::newRow("1-255 reaches broadcast") << "1-255" << false << 0 << 0;
    QTest::newRow("255-255 broadcast") << "255-255" << false << 0 << 0;
    QTest::newRow("1-256") << "1-256" << false << 0 << 0;
    QTest::newRow("7") << "7" << false << 0 << 0;
    // The part before the dash is empty, so this is an incomplete range and not the number minus
    // five.
    QTest::newRow("-5") << "-5" << false << 0 << 0;
    QTest::newRow("abc") << "abc" << false << 0 << 0;
    QTest::newRow("a-b") << "a-b" << false << 0 << 0;
    QTest::newRow("3-x") << "3-x" << false << 0 << 0;
    QTest::newRow("empty") << "" << false << 0 << 0;
    QTest::newRow("dash only") << "-" << false << 0 << 0;
    QTest::newRow("0x10-0x20 not decimal") << "0x10-0x20" << false << 0 << 0;
}

void TestSearchSettings::rangeText()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(int, first);
    QFETCH(int, last);
    const std::optional<IdRange> range = IdRange::parse(text);
    QCOMPARE(range.has_value(), accepted);
    // A refused text leaves the optional empty, and dereferencing it would be undefined, so the
    // bounds are read for accepted rows only.
    if (accepted) {
        QCOMPARE(range->first(), first);
        QCOMPARE(range->last(), last);
        // Both ends count: 5-5 holds one ID and 1-254 holds 254.
        QCOMPARE(range->count(), last - first + 1);
    }
}

void TestSearchSettings::progressValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("values");
    // The expected values are (id - first) * 100 / (last - first) with the fraction dropped: ID 2
    // gives 100 / 9 = 11 and ID 9 gives 800 / 9 = 88.
    QTest::newRow("1-10") << "1-10" << QList<int>{0, 11, 22, 33, 44, 55, 66, 77, 88, 100};
    // First and last are equal here, so that formula would divide by zero; the expected value is
    // 0.
    QTest::newRow("5-5") << "5-5" << QList<int>{0};
    QTest::newRow("3-5") << "3-5" << QList<int>{0, 50, 100};
    QTest::newRow("1-4") << "1-4" << QList<int>{0, 33, 66, 100};
}

void TestSearchSettings::progressValues()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, values);
    const std::optional<IdRange> range = IdRange::parse(text);
    QVERIFY(range);
    QList<int> got;
    for (int id = range->first(); id <= range->last(); ++id)
        got << range->progressValue(id);
    QCOMPARE(got, values);
}

void TestSearchSettings::singleSearchRates()
{
    const QVector<SearchRate>& rates = SearchRates::singleSearch();
    QCOMPARE(SearchRates::texts(rates), (QStringList{"921600", "115200", "57600", "19200"}));
    // Pairs of pacer period in milliseconds and chart batch, in the order of the texts above. The
    // loop matches them by index, so both lists must change together.
    const QList<QPair<int, int>> expected{{20, 20}, {20, 20}, {40, 5}, {100, 1}};
    for (int i = 0; i < rates.size(); ++i) {
        QCOMPARE(rates.at(i).pacerPeriodMs, expected.at(i).first);
        QCOMPARE(rates.at(i).chartBatch, expected.at(i).second);
        // Compares addresses: the lookup by baud rate has to return the table's own entry, not an
        // equal copy.
        QCOMPARE(SearchRates::singleSearchRate(rates.at(i).baudRate), &rates.at(i));
    }
    QCOMPARE(SearchRates::singleSearchRate(9600), nullptr);
}

void TestSearchSettings::rangeScanRates()
{
    const QVector<SearchRate>& rates = SearchRates::rangeScan();
    QCOMPARE(SearchRates::texts(rates), (QStringList{"19200", "57600", "115200", "921600"}));
    // 57600 has a 50 ms period here but 40 ms in the single search, so one table cannot stand in
    // for the other.
    const QList<QPair<int, int>> expected{{100, 1}, {50, 5}, {20, 20}, {20, 20}};
    for (int i = 0; i < rates.size(); ++i) {
        // This lookup takes a position, not a baud rate. The order is the one the range dialog's
        // rate box is expected to show.
        QCOMPARE(SearchRates::rangeScanRate(i)->pacerPeriodMs, expected.at(i).first);
        QCOMPARE(SearchRates::rangeScanRate(i)->chartBatch, expected.at(i).second);
    }
    // -1 is what a combo box reports when nothing is selected, and 4 is one past the last entry.
    // Both must give null instead of reading outside the table.
    QCOMPARE(SearchRates::rangeScanRate(-1), nullptr);
    QCOMPARE(SearchRates::rangeScanRate(4), nullptr);
}

// Creates no GUI application, so the code tested here must not come to need fonts, pixmaps or
// widgets.
QTEST_GUILESS_MAIN(TestSearchSettings)
#include "tst_search_settings.moc"
