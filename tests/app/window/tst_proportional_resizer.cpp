// The one resizing implementation on plain widgets: what is recorded, what a layout in a
// "widget" keeps for itself, truncation, fonts, and records whose widget is gone.

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "ProportionalResizer.h"

// QtTest runs each private slot as a test and pairs a slot ending in _data with the slot of the
// same name. The tests build a small widget tree, let record() copy it into an AutoResizeMap, then
// check either the map or what the scaling calls do with it. No state is kept between tests: each
// has its own owner and map. factors() and scaleFont() are tested without a map.
class TestProportionalResizer : public QObject
{
    Q_OBJECT
private slots:
    void recordsEveryDescendant();
    void layoutInAWidgetKeepsItsChildren();
    void ignoreAllChildrenDropsDirectChildrenOnly();
    void factorsNeedABuiltSize();
    void geometryTruncates_data();
    void geometryTruncates();
    void skipsWidgetsThatAreGone();
    void fonts_data();
    void fonts();
};

void TestProportionalResizer::recordsEveryDescendant()
{
    QWidget owner;
    owner.resize(400, 300);
    auto* a = new QPushButton(QStringLiteral("a"), &owner);
    a->setGeometry(10, 20, 30, 40);
    // The label is a child of the button, not of owner, so finding it in the map shows that
    // record() goes below the first level.
    auto* inner = new QLabel(a);
    inner->setGeometry(1, 2, 3, 4);
    QFont f(QStringLiteral("Serif"), 17);
    inner->setFont(f);
    AutoResizeMap map;
    int w = 0;
    int h = 0;
    ProportionalResizer::record(&owner, map, w, h);
    QCOMPARE(QSize(w, h), QSize(400, 300));
    // Two entries for three widgets: the owner gives its size through w and h and gets no record
    // of its own.
    QCOMPARE(map.size(), 2);
    QCOMPARE(map.value(a).geometry, QRect(10, 20, 30, 40));
    QCOMPARE(map.value(inner).geometry, QRect(1, 2, 3, 4));
    QCOMPARE(map.value(inner).font.pointSize(), 17);
    QCOMPARE(map.value(inner).widget.data(), inner);
}

void TestProportionalResizer::layoutInAWidgetKeepsItsChildren()
{
    QWidget owner;
    auto* gridHost = new QWidget(&owner);
    // The lower-case "widget" in this name is what the rule looks for. The name has to be set
    // before record() runs, since it is read from the tree as it stands then.
    gridHost->setObjectName(QStringLiteral("layoutwidget_1"));
    auto* grid = new QGridLayout(gridHost);
    auto* inGrid = new QLabel(gridHost);
    auto* grandChild = new QLabel(inGrid);
    // The label is now placed by the grid, so scaling it as well would work against the layout.
    grid->addWidget(inGrid, 0, 0);
    // The name test is case-sensitive: designer's "gridLayoutWidget" does not match.
    auto* frameHost = new QWidget(&owner);
    frameHost->setObjectName(QStringLiteral("gridLayoutWidget"));
    auto* box = new QGridLayout(frameHost);
    auto* inFrame = new QLabel(frameHost);
    box->addWidget(inFrame, 0, 0);
    AutoResizeMap map;
    int w = 0;
    int h = 0;
    ProportionalResizer::record(&owner, map, w, h);
    QVERIFY(map.contains(gridHost));
    QVERIFY(!map.contains(inGrid));
    // Leaving out inGrid does not end the walk: its own child is still recorded.
    QVERIFY(map.contains(grandChild));
    QVERIFY(map.contains(frameHost));
    QVERIFY(map.contains(inFrame));
}

void TestProportionalResizer::ignoreAllChildrenDropsDirectChildrenOnly()
{
    QWidget owner;
    auto* child = new QWidget(&owner);
    auto* grandChild = new QWidget(child);
    auto* other = new QWidget(&owner);
    AutoResizeMap map;
    int w = 0;
    int h = 0;
    ProportionalResizer::record(&owner, map, w, h);
    // Only the records of widgets parented to child go. The child itself and its sibling stay,
    // which leaves two of the three records.
    ProportionalResizer::ignoreAllChildren(map, child);
    QVERIFY(!map.contains(grandChild));
    QVERIFY(map.contains(child));
    QVERIFY(map.contains(other));
    // A null parent must match nothing, so the count stays at 2.
    ProportionalResizer::ignoreAllChildren(map, nullptr);
    QCOMPARE(map.size(), 2);
}

void TestProportionalResizer::factorsNeedABuiltSize()
{
    // No real factor is negative, so -1 still being there later proves that a refused call leaves
    // both outputs alone.
    double sx = -1;
    double sy = -1;
    QVERIFY(!ProportionalResizer::factors(QSize(800, 600), 0, 0, sx, sy));
    // One missing side is enough for a refusal; the usable width of 400 does not yield a lone sx.
    QVERIFY(!ProportionalResizer::factors(QSize(800, 600), 400, 0, sx, sy));
    QCOMPARE(sx, -1.0);
    // Each axis has its own factor: 800 / 400 = 2.0 and 150 / 300 = 0.5.
    QVERIFY(ProportionalResizer::factors(QSize(800, 150), 400, 300, sx, sy));
    QCOMPARE(sx, 2.0);
    QCOMPARE(sy, 0.5);
}

void TestProportionalResizer::geometryTruncates_data()
{
    QTest::addColumn<QRect>("built");
    QTest::addColumn<double>("sx");
    QTest::addColumn<double>("sy");
    QTest::addColumn<QRect>("scaled");
    // 621 * 0.5 = 310.5 becomes 310. Only y has a fraction here.
    QTest::newRow("odd y halved") << QRect(16, 621, 48, 16) << 0.5 << 0.5 << QRect(8, 310, 24, 8);
    QTest::newRow("width doubled") << QRect(7, 9, 11, 13) << 2.0 << 1.0 << QRect(14, 9, 22, 13);
    // 3 * 0.99 = 2.97 gives 2 and 3 * 1.66 = 4.98 gives 4, where rounding would give 3 and 5.
    QTest::newRow("not rounded") << QRect(3, 3, 3, 3) << 0.99 << 1.66 << QRect(2, 4, 2, 4);
}

void TestProportionalResizer::geometryTruncates()
{
    QFETCH(QRect, built);
    QFETCH(double, sx);
    QFETCH(double, sy);
    QFETCH(QRect, scaled);
    QWidget owner;
    auto* w = new QWidget(&owner);
    // Must come before record(), which takes the geometry found at that moment as the built one.
    w->setGeometry(built);
    AutoResizeMap map;
    int fw = 0;
    int fh = 0;
    ProportionalResizer::record(&owner, map, fw, fh);
    ProportionalResizer::scaleGeometry(map, sx, sy);
    QCOMPARE(w->geometry(), scaled);
    // Always against the built geometry: a second resize does not compound the first.
    ProportionalResizer::scaleGeometry(map, sx, sy);
    QCOMPARE(w->geometry(), scaled);
}

void TestProportionalResizer::skipsWidgetsThatAreGone()
{
    QWidget owner;
    auto* gone = new QWidget(&owner);
    auto* kept = new QWidget(&owner);
    kept->setGeometry(10, 10, 10, 10);
    AutoResizeMap map;
    int fw = 0;
    int fh = 0;
    ProportionalResizer::record(&owner, map, fw, fh);
    // Deleting the child takes it out of the owner, but the map is not told: its record stays,
    // keyed by a pointer that must no longer be followed.
    delete gone;
    QCOMPARE(map.size(), 2);
    // The dead record is passed over here, although it still counts in map.size().
    QCOMPARE(ProportionalResizer::liveWidgets(map), QList<QWidget*>{kept});
    // Has to step over the dead record and still reach the living one, whichever comes first in
    // the map.
    ProportionalResizer::scaleGeometry(map, 3, 3);
    QCOMPARE(kept->geometry(), QRect(30, 30, 30, 30));
}

void TestProportionalResizer::fonts_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("pixels");   // -1: font left alone
    QTest::newRow("built") << 12 << 1.0 << 12;
    QTest::newRow("half") << 12 << 0.5 << 6;
    // 12 * 0.99 = 11.88 is cut to 11, the same truncation as for geometry.
    QTest::newRow("truncated") << 12 << 0.99 << 11;
    QTest::newRow("size 0") << 0 << 1.0 << -1;
    QTest::newRow("negative size") << -3 << 1.0 << -1;
    // 12 * 0.05 = 0.6 is cut to 0, which is no usable pixel size, so the font is not touched.
    QTest::newRow("below a pixel") << 12 << 0.05 << -1;
}

void TestProportionalResizer::fonts()
{
    QFETCH(int, size);
    QFETCH(double, scale);
    QFETCH(int, pixels);
    QLabel label;
    QFont f(QStringLiteral("Serif"));
    // No row expects 31, so reading it back can only mean that the font was left alone.
    f.setPixelSize(31);
    f.setItalic(true);
    label.setFont(f);
    ProportionalResizer::scaleFont(&label, size, scale);
    QCOMPARE(label.font().pixelSize(), pixels < 0 ? 31 : pixels);
    // Only the size changes.
    QVERIFY(label.font().italic());
    // A null widget has to be accepted for every row; returning without a crash is the whole
    // check.
    ProportionalResizer::scaleFont(nullptr, size, scale);
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestProportionalResizer)
#include "tst_proportional_resizer.moc"
