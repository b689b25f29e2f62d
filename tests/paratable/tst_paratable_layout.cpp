// The parameter table's layout and configuration: buttons, rows, spans, editability,
// languages, row bounds, hiding and sizing, detaching and the objects it frees.

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMetaMethod>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include "FakeParaDrive.h"
#include "ModalDialogAnswerer.h"
#include "ParaTableRows.h"

// Checks how a parameter table looks and who owns its parts by building one in a test window and
// reading its members directly. The constructor makes the widgets, set_para_config fills row
// records, show lays everything out and fills the cells in one language, and set_language or a
// second show changes the texts in place. Tests start either from TableWindow::program(), which
// comes already configured and shown in Chinese, or from a bare TableWindow with a row count and
// flags, which needs its own show call. Each test builds its own windows, so no state passes from
// one to the next. Lifetime tests hold QPointers, which turn null when their object is deleted.
Q_DECLARE_METATYPE(LANGUAGE_SET)

namespace {
// Collects the widgets in layout order. Entries that are nested layouts or spacers have no widget
// and are skipped, and a null layout gives an empty list because the loop condition tests the
// pointer before asking for its count.
QList<QWidget*> layoutWidgets(QLayout* layout)
{
    QList<QWidget*> out;
    for (int i = 0; layout && i < layout->count(); ++i)
        if (QWidget* w = layout->itemAt(i)->widget())
            out << w;
    return out;
}

// Background expected behind name cells and read-only value cells.
const QColor kShade(231, 238, 251);
}

// Qt Test runs the private slots in the order they are declared, and calls a slot once per row of
// the slot with the same name plus "_data". A new test must therefore be declared here as well as
// defined below.
class TestParaTableLayout : public QObject
{
    Q_OBJECT
private slots:
    void programTable();
    void programResize_data();
    void programResize();
    void programResizeWithoutTable();
    void buttonRows_data();
    void buttonRows();
    void languages_data();
    void languages();
    void choiceRow();
    void rowBounds_data();
    void rowBounds();
    void rowCountsOutsideRangeGiveEmptyTable_data();
    void rowCountsOutsideRangeGiveEmptyTable();
    void recordTextsStopAtFieldLength();
    void rowHiding();
    void rowHidingOnSmallTable();
    void stretchFactor();
    void deleteShowDetachesFrame();
    void keyboardFocusFollowsLayout();
    void showTwice();
    void framesOwnTheWidgets();
    void frameDeletedFirst();
    void metaObjectOrder();
    void programConnectionsBySignature();
};

void TestParaTableLayout::programTable()
{
    // The unique_ptr owns the whole set-up; t and tw are borrowed pointers into it. No show call
    // is needed, as the Chinese captions checked further down are already in place.
    std::unique_ptr<TableWindow> w(TableWindow::program());
    CParaTable_Kst* t = w->table;
    QTableWidget* tw = t->p_tableWidget;

    // QCOMPARE wants both sides to have the same type, hence the qint16 and base class casts here
    // and below.
    QCOMPARE(t->num, qint16(18));
    QCOMPARE(t->dialogParent, static_cast<QObject*>(w->window.get()));
    QCOMPARE(t->parent(), static_cast<QObject*>(w->window.get()));
    QVERIFY(t->p_owner == nullptr);
    QCOMPARE(w->frame->layout(), static_cast<QLayout*>(t->mainLayout));
    // isHidden() looks at the frame's own state, so this holds even though the window around it
    // has not been put on screen. isVisible() would depend on the window too.
    QVERIFY(!w->frame->isHidden());

    // Button rows: read, unlock, lock, save; then export, import. No restore.
    QCOMPARE(layoutWidgets(t->buttonLayout),
             (QList<QWidget*>{t->pushButton_read, t->pushButton_PidEn, t->pushButton_PidDis,
                              t->pushButton_save}));
    QCOMPARE(layoutWidgets(t->fileButtonLayout),
             (QList<QWidget*>{t->pushButton_export, t->pushButton_import}));
    // Equal stretch factors let the buttons share spare width evenly.
    for (int i = 0; i < t->buttonLayout->count(); ++i)
        QCOMPARE(t->buttonLayout->stretch(i), 1);
    QCOMPARE(t->mainLayout->count(), 3);
    QCOMPARE(t->mainLayout->itemAt(0)->layout(), static_cast<QLayout*>(t->buttonLayout));
    QCOMPARE(t->mainLayout->itemAt(1)->layout(), static_cast<QLayout*>(t->fileButtonLayout));
    QCOMPARE(t->mainLayout->itemAt(2)->widget(), static_cast<QWidget*>(tw));
    // The restore button exists even when it is not offered: it belongs to the frame but is in no
    // layout and hidden. Code can therefore use the pointer without a null check, unlike the
    // buttons that depend on the advanced flag (see buttonRows).
    QCOMPARE(t->pushButton_restore->parentWidget(), static_cast<QWidget*>(w->frame));
    QVERIFY(t->pushButton_restore->isHidden());

    QCOMPARE(t->pushButton_read->text(), QStringLiteral("读取"));
    QCOMPARE(t->pushButton_PidEn->text(), QStringLiteral("解锁"));
    QCOMPARE(t->pushButton_PidDis->text(), QStringLiteral("锁定"));
    QCOMPARE(t->pushButton_save->text(), QStringLiteral("保存"));
    QCOMPARE(t->pushButton_export->text(), QStringLiteral("导出参数"));
    QCOMPARE(t->pushButton_import->text(), QStringLiteral("导入参数"));

    // Icons: read and save from the resources; no lock icons.
    QVERIFY(QFile::exists(QStringLiteral(":/image/fresh.png")));
    // The resource paths are tested apart from the icons, so an image missing from the binary
    // shows up under its own path instead of as a puzzling icon failure.
    QVERIFY(QFile::exists(QStringLiteral(":/image/set.png")));
    QVERIFY(QFile::exists(QStringLiteral(":/image/comfirm.png")));
    QVERIFY(!t->pushButton_read->icon().isNull());
    QVERIFY(!t->pushButton_save->icon().isNull());
    QVERIFY(t->pushButton_PidEn->icon().isNull());
    QVERIFY(t->pushButton_PidDis->icon().isNull());
    QCOMPARE(t->pushButton_read->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    QCOMPARE(t->pushButton_PidDis->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
    QCOMPARE(t->pushButton_export->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);

    // Table set-up.
    QCOMPARE(tw->columnCount(), 3);
    QCOMPARE(tw->rowCount(), 18);
    QVERIFY(tw->horizontalHeader()->isHidden());
    QVERIFY(tw->verticalHeader()->isHidden());
    QVERIFY(tw->showGrid());
    QCOMPARE(tw->frameShape(), QFrame::NoFrame);
    QCOMPARE(tw->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(tw->selectionBehavior(), QAbstractItemView::SelectRows);
    // The table itself takes no keyboard focus, so keyboardFocusFollowsLayout finds its set button
    // in the tab order but not the table.
    QCOMPARE(tw->focusPolicy(), Qt::NoFocus);
    // Names and buttons get the width they need, and the value column takes whatever is left.
    QCOMPARE(tw->horizontalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
    QCOMPARE(tw->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
    QCOMPARE(tw->horizontalHeader()->sectionResizeMode(2), QHeaderView::ResizeToContents);
    QCOMPARE(tw->editTriggers(),
             QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);

    // Row 0: the ID, editable, with its set button.
    QCOMPARE(tw->item(0, 0)->text(), QStringLiteral("ID"));
    QCOMPARE(tw->item(0, 0)->background().color(), kShade);
    QVERIFY(!(tw->item(0, 0)->flags() & Qt::ItemIsEditable));
    QVERIFY(tw->item(0, 1)->flags() & Qt::ItemIsEditable);
    QCOMPARE(tw->cellWidget(0, 2), static_cast<QWidget*>(t->p_setButton[0]));
    QVERIFY(!t->p_setButton[0]->icon().isNull());
    QVERIFY(t->p_setButton[0]->text().isEmpty());
    // The value may not spread over column 2 here, because the set button sits there. Rows without
    // a button span both columns instead.
    QCOMPARE(tw->columnSpan(0, 1), 1);

    // Rows 1..17: blank, shaded, read-only, value across columns 1 and 2, no button.
    for (int r = 1; r < 18; ++r) {
        QVERIFY(tw->item(r, 0)->text().isEmpty());
        QVERIFY(tw->item(r, 1)->text().isEmpty());
        QCOMPARE(tw->item(r, 1)->background().color(), kShade);
        QVERIFY(!(tw->item(r, 1)->flags() & Qt::ItemIsEditable));
        // A read-only value cell carries exactly the same flags as a name cell, so it differs from
        // it in no other way, such as being selectable.
        QCOMPARE(tw->item(r, 1)->flags(), tw->item(r, 0)->flags());
        QCOMPARE(tw->columnSpan(r, 1), 2);
        QVERIFY(tw->cellWidget(r, 1) == nullptr);
        QVERIFY(tw->cellWidget(r, 2) == nullptr);
        QCOMPARE(t->addressArray[r], qint16(0));
    }
    // Address 2 comes from the ID record; rows without a record keep address 0.
    QCOMPARE(t->addressArray[0], qint16(2));
}

void TestParaTableLayout::programResize_data()
{
    QTest::addColumn<double>("sx");
    QTest::addColumn<double>("sy");
    QTest::addColumn<int>("rowHeight");
    // Expected heights are 20 pixels times sy: 1.75 gives 35 and 0.5 gives 10. The "height 1.75"
    // row leaves sx at 1.0, which shows that the vertical factor alone sets the height.
    QTest::newRow("built size") << 1.0 << 1.0 << 20;
    QTest::newRow("double") << 2.0 << 2.0 << 40;
    QTest::newRow("height 1.75") << 1.0 << 1.75 << 35;
    // Below the header's minimum, which follows its font.
    QTest::newRow("half") << 0.5 << 0.5 << 10;
}

void TestParaTableLayout::programResize()
{
    QFETCH(double, sx);
    QFETCH(double, sy);
    QFETCH(int, rowHeight);
    std::unique_ptr<TableWindow> w(TableWindow::program());
    QTableWidget* tw = w->table->p_tableWidget;
    // The factors are relative to the built size, so 1.0 must reproduce the original 20 pixels.
    ProgramParaTableRecords::applyResize(w->table, sx, sy);
    for (int r = 0; r < tw->rowCount(); ++r)
        QCOMPARE(tw->rowHeight(r), rowHeight);
    // The columns keep their header's modes.
    QCOMPARE(tw->horizontalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
    QCOMPARE(tw->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
    QCOMPARE(tw->horizontalHeader()->sectionResizeMode(2), QHeaderView::ResizeToContents);
}

// There is nothing to compare afterwards: the test passes if the call returns without touching the
// null table.
void TestParaTableLayout::programResizeWithoutTable()
{
    // Before the window has its table: nothing to size.
    ProgramParaTableRecords::applyResize(nullptr, 2.0, 2.0);
}

void TestParaTableLayout::buttonRows_data()
{
    QTest::addColumn<bool>("showRestore");
    QTest::addColumn<bool>("advanced");
    QTest::newRow("plain") << false << false;
    QTest::newRow("plain with restore") << true << false;
    QTest::newRow("advanced with restore") << true << true;
}

// The expected button row is built up from the two flags. Plain gives read, save; both flags give
// read, unlock, lock, restore, save. Save stays last whatever is inserted before it.
void TestParaTableLayout::buttonRows()
{
    QFETCH(bool, showRestore);
    QFETCH(bool, advanced);
    TableWindow w(3, showRestore, advanced);
    CParaTable_Kst* t = w.table;
    t->show(LANGUAGE_CHINESE);

    QList<QWidget*> expected{t->pushButton_read};
    if (advanced)
        expected << t->pushButton_PidEn << t->pushButton_PidDis;
    if (showRestore)
        expected << t->pushButton_restore;
    expected << t->pushButton_save;
    QCOMPARE(layoutWidgets(t->buttonLayout), expected);
    // Without the advanced flag the file row and the lock buttons are not just hidden, they are
    // never created and their pointers stay null. The main layout then holds two entries, the
    // button row and the table, instead of three.
    QCOMPARE(t->fileButtonLayout != nullptr, advanced);
    QCOMPARE(t->pushButton_export != nullptr, advanced);
    QCOMPARE(t->pushButton_PidEn != nullptr, advanced);
    QCOMPARE(t->mainLayout->count(), advanced ? 3 : 2);
    // isVisibleTo(frame) tells whether the button would appear if the frame were shown, so the
    // window need not be on screen.
    QCOMPARE(t->pushButton_restore->isVisibleTo(w.frame), showRestore);
    if (showRestore)
        QCOMPARE(t->pushButton_restore->text(), QStringLiteral("还原默认"));
}

void TestParaTableLayout::languages_data()
{
    // The enum can be a column type because it is declared as a metatype at the top of the file;
    // QFETCH must name the same type.
    QTest::addColumn<LANGUAGE_SET>("language");
    QTest::addColumn<QStringList>("captions"); // read, save, restore, unlock, lock
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("choices");
    QTest::newRow("Chinese") << LANGUAGE_CHINESE
        << QStringList{"读取", "保存", "还原默认", "解锁", "锁定"} << QStringLiteral("速度")
        << QStringList{"慢", "快"};
    QTest::newRow("English") << LANGUAGE_ENGLISH
        << QStringList{"Read", "Save", "Restore", "Unlock", "Lock"} << QStringLiteral("Speed")
        << QStringList{"slow", "fast"};
    // An unknown language treats the texts in two ways: the button captions fall back to English,
    // while row names and choices come out empty. The choice list is then not empty but holds one
    // blank entry, which is what splitting an empty text gives.
    QTest::newRow("invalid") << static_cast<LANGUAGE_SET>(2)
        << QStringList{"Read", "Save", "Restore", "Unlock", "Lock"} << QString()
        << QStringList{QString()};
}

void TestParaTableLayout::languages()
{
    QFETCH(LANGUAGE_SET, language);
    QFETCH(QStringList, captions);
    QFETCH(QString, name);
    QFETCH(QStringList, choices);

    TableWindow w(2, true, true);
    STRUCT_PARAMETER_TABLE speed = makeRow("速度", "Speed", VALUE_TYPE_INT8, 10, true, true,
                                           "慢&快", "slow&fast");
    STRUCT_PARAMETER_TABLE id = idRow();
    QVERIFY(w.table->set_para_config(0, &speed));
    QVERIFY(w.table->set_para_config(1, &id));
    // The table is shown in Chinese first, so each data row, the Chinese one included, goes
    // through set_language on a table that is already filled.
    w.table->show(LANGUAGE_CHINESE);
    w.table->set_language(language);

    CParaTable_Kst* t = w.table;
    QCOMPARE(t->pushButton_read->text(), captions[0]);
    QCOMPARE(t->pushButton_save->text(), captions[1]);
    QCOMPARE(t->pushButton_restore->text(), captions[2]);
    QCOMPARE(t->pushButton_PidEn->text(), captions[3]);
    QCOMPARE(t->pushButton_PidDis->text(), captions[4]);
    // The export and import captions do not follow the language; they stay Chinese in all three
    // data rows.
    QCOMPARE(t->pushButton_export->text(), QStringLiteral("导出参数"));
    QCOMPARE(t->pushButton_import->text(), QStringLiteral("导入参数"));
    QCOMPARE(t->p_tableWidget->item(0, 0)->text(), name);
    QCOMPARE(t->p_tableWidget->item(1, 0)->text(),
             language == LANGUAGE_CHINESE || language == LANGUAGE_ENGLISH ? QStringLiteral("ID")
                                                                          : QString());
    QComboBox* box = t->p_comboBox[0];
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    QCOMPARE(shown, choices);
    // The box is refilled in place: after the switch the value cell still holds the same object,
    // so pointers and connections to it stay valid.
    QCOMPARE(t->p_tableWidget->cellWidget(0, 1), static_cast<QWidget*>(box));
}

void TestParaTableLayout::choiceRow()
{
    // Three rows, of which the last gets no record, so one table covers a writable choice row, a
    // read-only one and a blank one.
    TableWindow w(3);
    STRUCT_PARAMETER_TABLE mode = makeRow("模式", "Mode", VALUE_TYPE_INT8, 20, true, true,
                                          "甲&&乙&", "a&&b&");
    STRUCT_PARAMETER_TABLE fixedChoice = makeRow("方向", "Dir", VALUE_TYPE_INT8, 21, false, true,
                                                 "正&反", "fwd&rev");
    w.table->set_para_config(0, &mode);
    w.table->set_para_config(1, &fixedChoice);
    w.table->show(LANGUAGE_ENGLISH);
    QTableWidget* tw = w.table->p_tableWidget;

    QComboBox* box = w.table->p_comboBox[0];
    // Each "&" ends a choice and empty parts are kept, so "a&&b&" gives "a", "", "b", "". Dropping
    // the empty parts would move "b" from index 2 to index 1, and an index would no longer match
    // its place in the record's text.
    QCOMPARE(box->count(), 4); // an empty choice between two "&", an empty last one
    QCOMPARE(box->itemText(0), QStringLiteral("a"));
    QCOMPARE(box->itemText(1), QString());
    QCOMPARE(box->itemText(2), QStringLiteral("b"));
    QCOMPARE(box->itemText(3), QString());
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(tw->cellWidget(0, 1), static_cast<QWidget*>(box));
    QCOMPARE(tw->cellWidget(0, 2), static_cast<QWidget*>(w.table->p_setButton[0]));

    // A read-only choice row keeps its box, spans the set column and has no button.
    QCOMPARE(tw->cellWidget(1, 1), static_cast<QWidget*>(w.table->p_comboBox[1]));
    QCOMPARE(tw->columnSpan(1, 1), 2);
    QVERIFY(tw->cellWidget(1, 2) == nullptr);

    // Boxes of rows that are no choice rows stay out of the table.
    QVERIFY(tw->cellWidget(2, 1) == nullptr);
    QVERIFY(w.table->p_comboBox[2]->isHidden());

    // A language switch shows the first choice again.
    box->setCurrentIndex(2);
    w.table->p_comboBox[1]->setCurrentIndex(1);
    w.table->set_language(LANGUAGE_CHINESE);
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(box->itemText(0), QStringLiteral("甲"));
    QCOMPARE(w.table->p_comboBox[1]->currentIndex(), 0);
    QCOMPARE(w.table->p_comboBox[1]->currentText(), QStringLiteral("正"));
}

void TestParaTableLayout::rowBounds_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("nullRecord");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("first") << 0 << false << true;
    QTest::newRow("last") << 4 << false << true;
    // The upper bound is exclusive: with five rows, 4 is the last valid index and 5 is refused.
    QTest::newRow("num") << 5 << false << false;
    QTest::newRow("negative") << -1 << false << false;
    QTest::newRow("far beyond") << 70000 << false << false;
    QTest::newRow("null record") << 0 << true << false;
}

void TestParaTableLayout::rowBounds()
{
    QFETCH(int, row);
    QFETCH(bool, nullRecord);
    QFETCH(bool, accepted);
    TableWindow w(5);
    STRUCT_PARAMETER_TABLE rec = makeRow("温度", "Temp", VALUE_TYPE_INT16, 40, false);
    QCOMPARE(w.table->set_para_config(row, nullRecord ? nullptr : &rec), accepted);
    // Every row is checked, not just the addressed one. After a refused call all five must still
    // have address 0, type 0 and an empty name, and after an accepted call only the chosen row may
    // differ.
    for (int r = 0; r < 5; ++r) {
        const bool filled = accepted && r == row;
        QCOMPARE(w.table->addressArray[r], qint16(filled ? 40 : 0));
        QCOMPARE(w.table->paraConfig[r].valueType, filled ? 2 : 0);
        QCOMPARE(QByteArray(w.table->paraConfig[r].nameCn), filled ? QByteArray("温度") : QByteArray());
    }
}

void TestParaTableLayout::rowCountsOutsideRangeGiveEmptyTable_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("negative") << -3;
    // The row count is held in 16 bits. Cut down to that size, 65537 would become 1 and build a
    // one-row table, and 32768 would become -32768. The range must therefore be checked on the
    // full int, before it is narrowed.
    QTest::newRow("beyond 16 bits") << 65537;
    QTest::newRow("just beyond signed 16 bits") << 32768;
}

void TestParaTableLayout::rowCountsOutsideRangeGiveEmptyTable()
{
    QFETCH(int, rows);
    TableWindow w(rows);
    QCOMPARE(w.table->num, qint16(0));
    QCOMPARE(w.table->p_comboBox.size(), 0);
    QCOMPARE(w.table->paraConfig.size(), 0);
    STRUCT_PARAMETER_TABLE id = idRow();
    // With no rows even index 0 is out of range. The show call that follows must still work and
    // leave a table with no rows.
    QVERIFY(!w.table->set_para_config(0, &id));
    w.table->show(LANGUAGE_CHINESE);
    QCOMPARE(w.table->p_tableWidget->rowCount(), 0);
}

// Fills all four text fields to the last byte, leaving no terminator. Reading must then stop at
// the field's size, 100 bytes for a name and 200 for the choices; a read that looked for a zero
// byte would run on beyond the field. The letters are ASCII, so the byte counts equal the expected
// character counts, and without an "&" each choice text is one single entry.
void TestParaTableLayout::recordTextsStopAtFieldLength()
{
    TableWindow w(1);
    STRUCT_PARAMETER_TABLE rec = makeRow("", "", VALUE_TYPE_INT8, 3, false, true);
    std::memset(rec.nameCn, 'A', sizeof rec.nameCn);       // no terminator
    std::memset(rec.nameEn, 'B', sizeof rec.nameEn);
    std::memset(rec.choicesCn, 'C', sizeof rec.choicesCn);
    std::memset(rec.choicesEn, 'D', sizeof rec.choicesEn);
    QVERIFY(w.table->set_para_config(0, &rec));
    w.table->show(LANGUAGE_CHINESE);
    QCOMPARE(w.table->p_tableWidget->item(0, 0)->text(), QString(100, QLatin1Char('A')));
    QCOMPARE(w.table->p_comboBox[0]->itemText(0), QString(200, QLatin1Char('C')));
    w.table->set_language(LANGUAGE_ENGLISH);
    QCOMPARE(w.table->p_tableWidget->item(0, 0)->text(), QString(100, QLatin1Char('B')));
    QCOMPARE(w.table->p_comboBox[0]->itemText(0), QString(200, QLatin1Char('D')));
}

void TestParaTableLayout::rowHiding()
{
    std::unique_ptr<TableWindow> w(TableWindow::program());
    QTableWidget* tw = w->table->p_tableWidget;
    // Zero hides rows 7 to 15, nine rows in the middle; rows 16 and 17 below them stay visible.
    w->table->mySysParaShow(0);
    for (int r = 0; r < 18; ++r)
        QCOMPARE(tw->isRowHidden(r), r >= 7 && r <= 15);
    w->table->mySysParaShow(1);
    for (int r = 0; r < 18; ++r)
        QVERIFY(!tw->isRowHidden(r));
    // The argument is a signed char, and -1 hides like 0 does, so a negative value does not count
    // as "show".
    w->table->mySysParaShow(-1);
    QVERIFY(tw->isRowHidden(15));
    QVERIFY(!tw->isRowHidden(16));
}

void TestParaTableLayout::rowHidingOnSmallTable()
{
    // The hidden range must be cut to the rows that exist. With 7 rows the last index is 6 and
    // nothing is hidden; with 10 rows just 7, 8 and 9 are.
    for (int rows : {7, 10}) {
        TableWindow w(rows);
        w.table->show(LANGUAGE_CHINESE);
        w.table->mySysParaShow(0);
        for (int r = 0; r < rows; ++r)
            QCOMPARE(w.table->p_tableWidget->isRowHidden(r), r >= 7);
    }
}

void TestParaTableLayout::stretchFactor()
{
    std::unique_ptr<TableWindow> w(TableWindow::program());
    // The second factor sets the height, and the result is cut, not rounded: 20 * 1.59 = 31.8
    // gives 31. The first factor would have given 30.
    w->table->set_stretch_factor(1.5, 1.59);
    for (int r = 0; r < 18; ++r)
        QCOMPARE(w->table->p_tableWidget->rowHeight(r), 31);
    // Each call starts again from the built height of 20: 20 * 2.09 = 41.8 gives 41. Scaling the
    // current 31 pixels instead would give 64.
    w->table->set_stretch_factor(2.0, 2.09);
    QCOMPARE(w->table->p_tableWidget->rowHeight(17), 41);
}

// Tab goes through the buttons as they stand, then the table; the window's first focus
// lands on the read button, not on a set button inside the table (which would select
// its row).
void TestParaTableLayout::keyboardFocusFollowsLayout()
{
    std::unique_ptr<TableWindow> w(TableWindow::program());
    CParaTable_Kst* t = w->table;
    w->window->show();
    // Focus is handed out when the window becomes active, so the focus check at the end would come
    // too early without this wait.
    QVERIFY(QTest::qWaitForWindowActive(w->window.get()));
    QList<QWidget*> chain;
    // The focus chain is a ring, so the walk ends when it is back at the window. It also passes
    // widgets that Tab never reaches, such as the hidden restore button and the unplaced boxes and
    // set buttons, which the visibility and focus policy tests filter out.
    for (QWidget* x = w->window->nextInFocusChain(); x != w->window.get(); x = x->nextInFocusChain()) {
        if (x->isVisible() && (x->focusPolicy() & Qt::TabFocus))
            chain << x;
    }
    QCOMPARE(chain, (QList<QWidget*>{t->pushButton_read, t->pushButton_PidEn, t->pushButton_PidDis,
                                     t->pushButton_save, t->pushButton_export, t->pushButton_import,
                                     t->p_setButton[0]}));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(t->pushButton_read));
    QVERIFY(t->p_tableWidget->selectedItems().isEmpty());
}

void TestParaTableLayout::deleteShowDetachesFrame()
{
    std::unique_ptr<TableWindow> w(TableWindow::program());
    w->window->show();
    QPointer<QFrame> frame = w->frame;
    QPointer<QTableWidget> tw = w->table->p_tableWidget;
    // This takes the frame out of its window and hides it but deletes nothing: the table widget
    // stays inside the frame.
    w->table->deleteShow();
    QVERIFY(frame);
    QVERIFY(frame->parentWidget() == nullptr);
    QVERIFY(!frame->isVisible());
    QCOMPARE(tw->parentWidget(), static_cast<QWidget*>(frame.data()));
    QVERIFY(!w->window->findChildren<QFrame*>().contains(frame.data()));
    // The table object is a child of the window and goes with it here. The frame no longer has a
    // parent, so it outlives both, and whoever called deleteShow must delete it, as the last line
    // does.
    w->window.reset();
    QVERIFY(frame); // kept, not deleted
    delete frame.data();
}

void TestParaTableLayout::showTwice()
{
    FakeParaDrive drive;
    std::unique_ptr<TableWindow> w(TableWindow::program());
    QVERIFY(drive.connectTable(w->table));
    // This is the second show, since program() has already done the first. It must change the
    // texts without adding layout entries, so the counts below are the same as in programTable.
    w->table->show(LANGUAGE_ENGLISH);
    CParaTable_Kst* t = w->table;
    QCOMPARE(t->mainLayout->count(), 3);
    QCOMPARE(t->buttonLayout->count(), 4);
    QCOMPARE(t->p_tableWidget->columnSpan(3, 1), 2);
    QCOMPARE(t->p_tableWidget->item(0, 0)->text(), QStringLiteral("ID"));
    QCOMPARE(t->pushButton_read->text(), QStringLiteral("Read"));

    // One click gives one write.
    ModalDialogAnswerer answerer;
    t->p_tableWidget->item(0, 1)->setText(QStringLiteral("5"));
    t->p_setButton[0]->click();
    // If the second show connected the button again, this one click would write twice.
    QCOMPARE(drive.countOf(QStringLiteral("writeRegister")), 1);
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("参数修改成功")});

    // A choice row keeps its one box in the value cell.
    TableWindow c(1);
    STRUCT_PARAMETER_TABLE mode = makeRow("模式", "Mode", VALUE_TYPE_INT8, 20, true, true,
                                          "甲&乙", "a&b");
    c.table->set_para_config(0, &mode);
    c.table->show(LANGUAGE_CHINESE);
    QPointer<QComboBox> box = c.table->p_comboBox[0];
    c.table->show(LANGUAGE_ENGLISH);
    // Qt drops a replaced cell widget with a deferred delete, which waits for an event loop.
    // Sending those events now makes the QPointer check meaningful: had the second show queued the
    // box for deletion, it would be gone here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(box);
    QCOMPARE(c.table->p_tableWidget->cellWidget(0, 1), static_cast<QWidget*>(box.data()));
    // Two entries, not four: the box is emptied before it is filled again.
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->currentText(), QStringLiteral("a"));
}

void TestParaTableLayout::framesOwnTheWidgets()
{
    // Shown: the table object goes, everything it built stays with the frame.
    QPointer<QComboBox> looseBox, placedBox;
    QPointer<QPushButton> looseButton, placedButton, restore;
    QPointer<QTableWidget> tw;
    {
        std::unique_ptr<TableWindow> w(TableWindow::program());
        looseBox = w->table->p_comboBox[0];        // row 0 is no choice row
        looseButton = w->table->p_setButton[1];    // row 1 is not writable
        placedButton = w->table->p_setButton[0];
        restore = w->table->pushButton_restore;    // never laid out
        tw = w->table->p_tableWidget;
        // The widgets are picked for not being in any layout or cell, where it would be easiest to
        // leave them without an owner. They must all hang below the frame.
        for (QWidget* widget : std::initializer_list<QWidget*>{looseBox, looseButton, restore, tw})
            QVERIFY(w->frame->isAncestorOf(widget));
        // A cell widget sits deeper inside the table, so ancestry is tested rather than the direct
        // parent.
        QVERIFY(tw->isAncestorOf(placedButton));
        QVERIFY(looseBox->isHidden() && looseButton->isHidden() && restore->isHidden());
        // Deleting the table object alone must leave the widgets alive; they go when the window
        // and its frame do, at the end of this block.
        delete w->table;
        QVERIFY(looseBox && looseButton && restore && placedButton && tw);
    }
    QVERIFY(!looseBox && !looseButton && !restore && !placedButton && !tw);

    // Never shown: the widgets are the frame's, hidden, and go with it; the layouts the
    // table never set on the frame go with the table.
    TableWindow w(4, true, true);
    QPointer<QTableWidget> lonelyTable = w.table->p_tableWidget;
    QPointer<QPushButton> read = w.table->pushButton_read;
    QPointer<QPushButton> exportButton = w.table->pushButton_export;
    QPointer<QVBoxLayout> layout = w.table->mainLayout;
    QPointer<QHBoxLayout> files = w.table->fileButtonLayout;
    placedBox = w.table->p_comboBox[3];
    QVERIFY(lonelyTable->isHidden() && read->isHidden() && exportButton->isHidden());
    // Before show the layouts are not yet installed on the frame, so the table still owns them and
    // they go with it, while the widgets already belong to the frame and remain.
    delete w.table;
    QVERIFY(!layout);
    QVERIFY(!files);
    QVERIFY(lonelyTable && read && exportButton && placedBox);
    delete w.frame;
    QVERIFY(!lonelyTable && !read && !exportButton && !placedBox);

    // Without a frame the table keeps its widgets itself.
    QPointer<QTableWidget> frameless;
    {
        CParaTable_Kst table(nullptr, nullptr, 3, true, true);
        frameless = table.p_tableWidget;
        // The widgets have a parent even here, and it must be one that the table deletes itself,
        // or the table widget would outlive the block.
        QVERIFY(frameless && frameless->parentWidget());
        table.show(LANGUAGE_ENGLISH);
        QCOMPARE(table.pushButton_read->text(), QStringLiteral("Read"));
    }
    QVERIFY(!frameless);
}

// The reverse of the order in framesOwnTheWidgets. The final delete has no check after it; it
// passes if the destructor neither uses nor deletes the widgets a second time.
void TestParaTableLayout::frameDeletedFirst()
{
    std::unique_ptr<TableWindow> w(TableWindow::program());
    QPointer<QComboBox> looseBox = w->table->p_comboBox[5];
    QPointer<QTableWidget> tw = w->table->p_tableWidget;
    delete w->frame; // the owner's frame goes first, with everything the table built
    QVERIFY(!looseBox && !tw);
    delete w->table; // must touch nothing the frame deleted
}

// Pins the names, argument types and order of the table's own signals and slots, so adding,
// removing, moving or retyping one fails here. The types are compared as spelled: "short" and
// "qint16*" are different text from "qint16" and "short*", and string-based connections match on
// that text.
void TestParaTableLayout::metaObjectOrder()
{
    const QMetaObject& mo = CParaTable_Kst::staticMetaObject;
    QStringList signatures;
    // Starting at methodOffset() leaves out what is inherited from QObject. The meta-object lists
    // signals before slots, each in the order of declaration.
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        const QMetaMethod m = mo.method(i);
        signatures << QString::fromLatin1(m.methodSignature())
                          + (m.methodType() == QMetaMethod::Signal ? " signal" : " slot");
    }
    const QStringList expected{
        "readParaRequest_Signal(short,qint16*) signal",
        "WriteSingleRegister_Signal(short,quint8*,short,int*) signal",
        "ReadSingleRegister_Signal(short,short,int*) signal",
        "GetRegisterValue_Signal(short,quint8*,short) signal",
        "SavePara_Signal() signal",
        "PIDPara_Lock(bool) signal",
        "readPara(bool*) signal",
        "RestorePara_Signal() signal",
        "data_set_Slot() slot",
        "on_pushButton_read_clicked_SLot() slot",
        "on_pushButton_save_clicked_SLot() slot",
        "returnParaData_Slot(short,quint8**) slot",
        "exportPara_totxt_Slot() slot",
        "importPara_fromtxt_Slot() slot",
        "mySysParaShow(signed char) slot",
        "on_pushButton_PidEn_clicked_SLot() slot",
        "on_pushButton_PidDis_clicked_SLot() slot",
        "clear_ParaData_Slot(short) slot",
        "update_StringSN(QString) slot",
        "deleteShow() slot",
        "on_pushButton_restore_clicked_SLot() slot",
    };
    QCOMPARE(signatures, expected);
}

// Connects one table to two fakes in turn, the second after its worker has been started, and
// relies on connectTable to report whether the connections were made. The worker is stopped before
// the fakes and the table go out of scope.
void TestParaTableLayout::programConnectionsBySignature()
{
    std::unique_ptr<TableWindow> w(TableWindow::program());
    FakeParaDrive sameThread;
    QVERIFY(sameThread.connectTable(w->table));
    FakeParaDrive worker;
    worker.startWorker();
    QVERIFY(worker.connectTable(w->table));
    worker.stopWorker();
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestParaTableLayout)
#include "tst_paratable_layout.moc"
