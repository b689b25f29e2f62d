// Proportional resizing of the main window: geometry and fonts of every recorded widget
// against the built size, the motion table's and the parameter table's columns and rows,
// and records that outlive their widgets.

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableWidget>
#include <QtTest>

#include "CParaTable_Kst.h"
#include "ProgramFixture.h"
#include "mainwindow.h"

namespace {

// Resizes the window and lets the resize event arrive (at the present size, delivers one).
bool resizeTo(MainWindow* w, const QSize& size)
{
    // QWidget::resize to the current size produces no resize event, so the window's handler would
    // not run. sendEvent calls it directly, before this function returns.
    if (w->size() == size) {
        QResizeEvent event(size, size);
        QCoreApplication::sendEvent(w, &event);
        return true;
    }
    w->resize(size);
    // The new size has to be seen first. Then one pass of the event loop delivers what the resize
    // queued, so callers read settled geometry. A timeout comes back as false.
    const bool ok = ProgramFixture::waitUntil([&] { return w->size() == size; });
    QCoreApplication::processEvents();
    return ok;
}

// A font set through a style sheet wins over the scaled one.
bool styledFont(const QWidget* w)
{
    // Style sheets cascade from parent to child, so the whole parent chain is searched. The match
    // is a plain substring: font-size or font-family counts as much as font.
    for (; w; w = w->parentWidget()) {
        if (w->styleSheet().contains(QLatin1String("font")))
            return true;
    }
    return false;
}

} // namespace

// Qt Test runs the private slots in order of declaration, and a slot ending in _data supplies the
// rows for the slot it is named after. Each test builds its own ProgramFixture, so no window size
// carries over from one test or row to the next.
class TestProgramResize : public QObject
{
    Q_OBJECT
private slots:
    void scaling_data();
    void scaling();
    void oddCoordinateTruncates();
    void motionTable_data();
    void motionTable();
    void resizeAppliesTheReciprocatingLayoutWhateverThePattern();
    void parameterTableRows_data();
    void parameterTableRows();
    void tableSizesHoldWhateverCameBefore();
    void nothingBeforeTheRecordsExist();
    void recordsOutliveTheirWidgets();
    void languageSwitchThenResize();
};

void TestProgramResize::scaling_data()
{
    // The expected font is 12 pixels times the smaller of the two ratios. Double width alone gives
    // ratios 2 and 1, so the font stays at 12; 1821x1077 gives 1.5 both ways, so 18.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("fontPixels");
    QTest::newRow("built size") << QSize(1214, 718) << 12;
    QTest::newRow("double width") << QSize(2428, 718) << 12;
    QTest::newRow("half size") << QSize(607, 359) << 6;
    QTest::newRow("one and a half") << QSize(1821, 1077) << 18;
}

void TestProgramResize::scaling()
{
    QFETCH(QSize, size);
    QFETCH(int, fontPixels);
    ProgramFixture f;
    MainWindow* w = f.window;
    QVERIFY(resizeTo(w, size));
    const double sx = size.width() / 1214.0;
    const double sy = size.height() / 718.0;
    QCOMPARE(w->fontScale, qMin(sx, sy));
    const QStringList formParents{"centralwidget", "groupBox", "groupBox_Para", "groupBox_2"};
    int checked = 0;
    for (auto it = w->autoResizeMap.cbegin(); it != w->autoResizeMap.cend(); ++it) {
        QWidget* widget = it->widget;
        // The record must still point to a live widget, since the lines below dereference it.
        QVERIFY(widget);
        const QRect& g = it->geometry;
        // The form's own widgets stay where the scaling put them; layouts and composite
        // controls place theirs again.
        if (formParents.contains(widget->parentWidget()->objectName())) {
            // x, y, width and height are each scaled and truncated on their own; the right and
            // bottom edges are not scaled as coordinates.
            QCOMPARE(widget->geometry(), QRect(int(g.x() * sx), int(g.y() * sy),
                                               int(g.width() * sx), int(g.height() * sy)));
            ++checked;
        }
        if (!styledFont(widget))
            QCOMPARE(widget->font().pixelSize(), fontPixels);
    }
    // Without a fixed count, the geometry check would pass unnoticed if no record matched the
    // parent names.
    QCOMPARE(checked, 27);
    // The selector and the buttons joined the window after the records were made.
    for (QWidget* late : {static_cast<QWidget*>(w->patternCombo),
                          static_cast<QWidget*>(w->startButton),
                          static_cast<QWidget*>(w->stopButton)})
        QVERIFY(!w->autoResizeMap.contains(late));
    // These two buttons have no record, yet their font follows the same scale. It is set in points
    // rather than pixels, hence pointSize here.
    for (QPushButton* b : {w->startButton, w->stopButton}) {
        QCOMPARE(b->font().family(), QStringLiteral("宋体"));
        QCOMPARE(b->font().pointSize(), fontPixels);
    }
    // The style sheet's 24 pixels win on the product name.
    QCOMPARE(f.widget<QLabel>("label_ProductInfo")->font().pixelSize(), 24);
}

void TestProgramResize::oddCoordinateTruncates()
{
    ProgramFixture f;
    QVERIFY(resizeTo(f.window, QSize(607, 359)));
    const QRect g = f.widget<QLabel>("label_Out_N")->geometry();
    // At half size an odd value such as 17 becomes 8.5 and must end as 8, where rounding would
    // give 9.
    QCOMPARE(g, QRect(8, 310, 24, 8));
}

void TestProgramResize::motionTable_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<int>>("widths");   // columns 0..8, -1 hidden
    QTest::addColumn<int>("rowHeight");
    // Widths follow the horizontal ratio and row heights the vertical one. In the last row 220
    // becomes 330 while the height stays 25.
    QTest::newRow("built size") << QSize(1214, 718)
        << QList<int>{220, 100, 100, 120, -1, 150, 130, 44, 44} << 25;
    QTest::newRow("double") << QSize(2428, 1436)
        << QList<int>{440, 200, 200, 240, -1, 300, 260, 88, 88} << 50;
    QTest::newRow("width 1.5") << QSize(1821, 718)
        << QList<int>{330, 150, 150, 180, -1, 225, 195, 66, 66} << 25;
}

void TestProgramResize::motionTable()
{
    QFETCH(QSize, size);
    QFETCH(QList<int>, widths);
    QFETCH(int, rowHeight);
    ProgramFixture f;
    QVERIFY(resizeTo(f.window, size));
    QTableWidget* t = f.window->tableWidget_moveSet;
    for (int c = 0; c < 9; ++c) {
        // A hidden column reports width 0, so the -1 entries are checked for hiding only.
        QCOMPARE(t->isColumnHidden(c), widths[c] < 0);
        if (widths[c] >= 0)
            QCOMPARE(t->columnWidth(c), widths[c]);
    }
    QCOMPARE(t->rowHeight(0), rowHeight);
    QCOMPARE(t->rowHeight(1), rowHeight);
    // The resize must leave the embedded controls in their cells.
    QCOMPARE(t->cellWidget(1, 0), f.window->patternCombo);
    QCOMPARE(t->cellWidget(0, 7), f.window->startButton);
    QCOMPARE(t->cellWidget(1, 7), f.window->stopButton);
}

void TestProgramResize::resizeAppliesTheReciprocatingLayoutWhateverThePattern()
{
    ProgramFixture f;
    QTableWidget* t = f.window->tableWidget_moveSet;
    f.window->patternCombo->setCurrentIndex(2);   // sine
    QVERIFY(!t->isColumnHidden(4));
    QCOMPARE(t->columnWidth(0), 200);
    // Column 0 ends at 220 * 2 = 440, not the sine layout's 200 * 2 = 400, and column 4 is hidden
    // again, although the combo box still shows index 2.
    QVERIFY(resizeTo(f.window, QSize(2428, 718)));
    QVERIFY(t->isColumnHidden(4));
    QCOMPARE(t->columnWidth(0), 440);
    QCOMPARE(f.window->patternCombo->currentIndex(), 2);
    // Choosing another pattern applies its own layout, scaled.
    f.window->patternCombo->setCurrentIndex(3);
    // The index has to change for the combo box to signal it; setting 2 again would emit no
    // currentIndexChanged.
    QVERIFY(!t->isColumnHidden(4));
    QCOMPARE(t->columnWidth(0), 400);
    QCOMPARE(t->columnWidth(4), 240);
}

void TestProgramResize::parameterTableRows_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("rowHeight");
    QTest::newRow("built size") << QSize(1214, 718) << 20;
    QTest::newRow("double") << QSize(2428, 1436) << 40;
    // 1292 / 718 is slightly under 1.8, so 20 rows' pixels scale to 35.99 and truncate to 35, not
    // 36.
    QTest::newRow("height 1.8") << QSize(1214, 1292) << 35;
    QTest::newRow("half") << QSize(607, 359) << 10;
}

void TestProgramResize::parameterTableRows()
{
    QFETCH(QSize, size);
    QFETCH(int, rowHeight);
    ProgramFixture f;
    QTableWidget* t = f.window->paraTable->p_tableWidget;
    QVERIFY(resizeTo(f.window, size));
    // Fixes the number of rows, so the loop below cannot pass on an empty table.
    QCOMPARE(t->rowCount(), 18);
    for (int r = 0; r < t->rowCount(); ++r)
        QCOMPARE(t->rowHeight(r), rowHeight);
}

void TestProgramResize::tableSizesHoldWhateverCameBefore()
{
    // The fonts are scaled after the tables' sizes are set; the sizes must not depend on
    // the fonts of the size before. (The parameter table's columns follow its header's
    // stretch and content modes, whatever widths are set.)
    ProgramFixture f;
    QTableWidget* motion = f.window->tableWidget_moveSet;
    QTableWidget* para = f.window->paraTable->p_tableWidget;
    const int motionWidths[9] = {220, 100, 100, 120, -1, 150, 130, 44, 44};
    // One window goes through all the sizes in turn, shrinking and growing, and ends back at the
    // built size after the smallest one.
    for (const double scale : {1.0, 0.5, 2.0, 0.75, 0.3, 1.0}) {
        const QSize size(int(1214 * scale), int(718 * scale));
        QVERIFY(resizeTo(f.window, size));
        // The ratios come from the truncated size, not from scale. At 0.3 the height is 215, the
        // ratio 0.2994, and a 20 pixel row becomes 5, where 20 * 0.3 would suggest 6.
        const double sx = double(size.width()) / 1214;
        const double sy = double(size.height()) / 718;
        const QString at = QStringLiteral("at %1").arg(scale);
        for (int c = 0; c < 9; ++c) {
            if (motionWidths[c] >= 0)
                QVERIFY2(motion->columnWidth(c) == int(motionWidths[c] * sx),
                         qPrintable(QStringLiteral("%1: motion column %2 is %3").arg(at).arg(c).arg(motion->columnWidth(c))));
        }
        for (int r = 0; r < 2; ++r)
            QVERIFY2(motion->rowHeight(r) == int(25 * sy),
                     qPrintable(QStringLiteral("%1: motion row %2 is %3").arg(at).arg(r).arg(motion->rowHeight(r))));
        for (int r = 0; r < para->rowCount(); ++r)
            QVERIFY2(para->rowHeight(r) == int(20 * sy),
                     qPrintable(QStringLiteral("%1: parameter row %2 is %3").arg(at).arg(r).arg(para->rowHeight(r))));
    }
}

void TestProgramResize::nothingBeforeTheRecordsExist()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    auto* button = f.widget<QPushButton>("pushButton_EStop");
    const QRect before = button->geometry();
    // With no built size recorded there is no ratio to scale by, so the resize must leave geometry
    // and columns as they are.
    w->formWidth = 0;
    w->formHeight = 0;
    QVERIFY(resizeTo(w, QSize(2428, 1436)));
    QCOMPARE(button->geometry(), before);
    QCOMPARE(w->tableWidget_moveSet->columnWidth(0), 220);
    // Applying a layout directly must also give the unscaled 220, though the window is now twice
    // as wide.
    w->moveStyle_set(1);
    QCOMPARE(w->tableWidget_moveSet->columnWidth(0), 220);
}

void TestProgramResize::recordsOutliveTheirWidgets()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    auto* gone = f.widget<QPushButton>("bt_go0");
    const int before = w->autoResizeMap.size();
    delete gone;
    // The size is compared first because value() returns a default record for a missing key, which
    // could pass the next check as well. The deleted pointer serves only as a key and is never
    // dereferenced.
    QCOMPARE(w->autoResizeMap.size(), before);
    QVERIFY(!w->autoResizeMap.value(gone).widget);
    QVERIFY(resizeTo(w, QSize(2428, 1436)));
    // The resize must get past the empty record and still scale the others: 840, 560, 41, 27
    // doubled.
    QCOMPARE(f.widget<QPushButton>("bt_go2000")->geometry(), QRect(1680, 1120, 82, 54));
}

void TestProgramResize::languageSwitchThenResize()
{
    ProgramFixture f;
    f.window->menu_English();
    QVERIFY(resizeTo(f.window, QSize(607, 359)));
    f.window->menu_Chinese();
    QVERIFY(resizeTo(f.window, QSize(1214, 718)));
    // The exact built geometry must return. Scaling from the current geometry would lose pixels:
    // 61 halves to 30 and doubles to 60, 27 to 13 and then 26.
    QCOMPARE(f.widget<QPushButton>("pushButton")->geometry(), QRect(930, 560, 61, 27));
    QCOMPARE(f.widget<QPushButton>("pushButton")->font().pixelSize(), 12);
}

QTEST_MAIN(TestProgramResize)
#include "tst_program_resize.moc"
