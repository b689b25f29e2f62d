// The device list's entries on a plain model: text, state and font of a new entry, the
// look of the entry in use and of the others, and finding entries by drive ID.

#include <QStandardItemModel>
#include <QtTest>

#include "DeviceListEntries.h"

namespace {
// Appends in the given order, so {3, 7, 12} gives the rows 0, 1 and 2. appendRow hands each item
// to the model, which deletes it.
void addEntries(QStandardItemModel& model, const QList<int>& ids)
{
    for (int id : ids)
        model.appendRow(DeviceListEntries::newEntry(id));
}

QList<QString> texts(const QStandardItemModel& model)
{
    QList<QString> list;
    for (int row = 0; row < model.rowCount(); ++row)
        list << model.item(row)->text();
    return list;
}

const QColor kOrange(255, 162, 51);

// The full look of the marked entry. A failed check leaves only this helper; QtTest still records
// the failure and the calling test goes on with its next line.
void verifyInUse(const QStandardItem* item)
{
    QCOMPARE(item->font().family(), QStringLiteral("Alibaba Sans"));
    QVERIFY(item->font().italic());
    QCOMPARE(item->font().pointSize(), 12);
    QCOMPARE(item->font().weight(), 100);
    const QBrush background = item->background();
    QCOMPARE(background.style(), Qt::LinearGradientPattern);
    // The cast is valid only for a linear gradient. The style check above returns first for
    // another kind of brush, so the two must stay in this order.
    const auto* gradient = static_cast<const QLinearGradient*>(background.gradient());
    QCOMPARE(gradient->start(), QPointF(0, 0));
    QCOMPARE(gradient->finalStop(), QPointF(200, 200));
    QCOMPARE(gradient->stops().size(), 2);
    QCOMPARE(gradient->stops().at(0), qMakePair(0.0, kOrange));
    // Both stops have the same colour, so the gradient paints a flat orange; only the brush style
    // tells it from a solid fill.
    QCOMPARE(gradient->stops().at(1), qMakePair(1.0, kOrange));
}

void verifyOther(const QStandardItem* item)
{
    QCOMPARE(item->font().family(), QStringLiteral("Alibaba Sans"));
    QVERIFY(item->font().italic());
    QCOMPARE(item->font().pointSize(), 8);
    QCOMPARE(item->font().weight(), 50);
    // A solid white brush, unlike the missing brush of a new entry. Highlighting one row therefore
    // repaints the others as well.
    QCOMPARE(item->background(), QBrush(Qt::white));
}
}

class TestDeviceListEntries : public QObject
{
    Q_OBJECT
private slots:
    void newEntry();
    void highlight_data();
    void highlight();
    void rehighlightMovesTheLook();
    void idOfText_data();
    void idOfText();
    void rowOfId();
};

void TestDeviceListEntries::newEntry()
{
    QStandardItemModel model;
    addEntries(model, {3, 7, 12});
    QCOMPARE(texts(model), (QList<QString>{"ID-3", "ID-7", "ID-12"}));
    for (int row = 0; row < 3; ++row) {
        const QStandardItem* item = model.item(row);
        QVERIFY(!item->isEnabled());
        QCOMPARE(item->font().family(), QStringLiteral("Alibaba Sans"));
        QVERIFY(item->font().italic());
        QCOMPARE(item->font().pointSize(), 12);
        // A new entry shares family, slant and size with the entry in use. The weight, 50 against
        // 100, and the background tell them apart.
        QCOMPARE(item->font().weight(), 50);
        QCOMPARE(item->background().style(), Qt::NoBrush);
    }
}

void TestDeviceListEntries::highlight_data()
{
    QTest::addColumn<int>("inUse");
    QTest::newRow("first") << 0;
    QTest::newRow("middle") << 1;
    QTest::newRow("last") << 2;
    // Row 3 is one past the end. For this and for -1 no entry is marked, yet all three still get
    // the look of the others.
    QTest::newRow("no such row") << 3;
    QTest::newRow("negative") << -1;
}

void TestDeviceListEntries::highlight()
{
    QFETCH(int, inUse);
    QStandardItemModel model;
    addEntries(model, {3, 7, 12});
    DeviceListEntries::highlight(&model, inUse);
    for (int row = 0; row < model.rowCount(); ++row) {
        if (row == inUse)
            verifyInUse(model.item(row));
        else
            verifyOther(model.item(row));
        // Entries start out disabled, and highlighting may change their look but not that state.
        QVERIFY(!model.item(row)->isEnabled());
    }
    QCOMPARE(texts(model), (QList<QString>{"ID-3", "ID-7", "ID-12"}));
}

// The second call must undo the first in font and background alike, or two entries would look in
// use.
void TestDeviceListEntries::rehighlightMovesTheLook()
{
    QStandardItemModel model;
    addEntries(model, {3, 7});
    DeviceListEntries::highlight(&model, 0);
    DeviceListEntries::highlight(&model, 1);
    verifyOther(model.item(0));
    verifyInUse(model.item(1));
}

void TestDeviceListEntries::idOfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("id");
    QTest::newRow("ID-12") << "ID-12" << 12;
    QTest::newRow("ID-3") << "ID-3" << 3;
    QTest::newRow("ID-254") << "ID-254" << 254;
    // Text without a readable number gives 0, which serves as the answer for no ID.
    QTest::newRow("not a number") << "ID-x" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestDeviceListEntries::idOfText()
{
    QFETCH(QString, text);
    QFETCH(int, id);
    QCOMPARE(DeviceListEntries::idOfText(text), id);
    // Checks the way back as well: 12 must give "ID-12" again. Rows with 0 are left out, as no
    // entry text belongs to them.
    if (id > 0)
        QCOMPARE(DeviceListEntries::entryText(id), text);
}

void TestDeviceListEntries::rowOfId()
{
    QStandardItemModel model;
    // An empty model is a normal case and gives -1, the same answer as an ID that is not listed.
    QCOMPARE(DeviceListEntries::rowOfId(&model, 3), -1);
    addEntries(model, {3, 7, 12});
    QCOMPARE(DeviceListEntries::rowOfId(&model, 3), 0);
    QCOMPARE(DeviceListEntries::rowOfId(&model, 12), 2);
    QCOMPARE(DeviceListEntries::rowOfId(&model, 1), -1);   // not ID-12's prefix
    // The reverse of the case above: the entry "ID-12" is a prefix of "ID-120". Together the two
    // rule out a partial match in either direction.
    QCOMPARE(DeviceListEntries::rowOfId(&model, 120), -1);
}

QTEST_MAIN(TestDeviceListEntries)
#include "tst_device_list_entries.moc"
