// The two search dialogs as built, with the real main window as parent: their forms
// (object names, classes, places, fonts), the texts and the contexts they are translated
// in, their lists and the connections they make by signature text.

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "ProgramFixture.h"
#include "RecordingTranslator.h"
#include "SerialPortNames.h"
#include "SignatureConnection.h"
#include "form_connect.h"
#include "form_connect_mult.h"
#include "mainwindow.h"
#include "ui_form_connect.h"
#include "ui_form_connect_mult.h"

namespace {
// Each value is a data column, so one test body runs for both dialogs. contextOf and makeDialog
// test only for Single, so a further value would be handled as Range by both until they get a case
// of their own.
enum class Dialog { Single, Range };

// The result must match the context used by the dialog's own translation calls letter for letter,
// because translatedTexts builds the expected marked text from it.
const char* contextOf(Dialog d)
{
    return d == Dialog::Single ? "form_connect" : "form_connect_mult";
}

// The caller owns the dialog although it also has a parent. Deleting it first is fine, since a
// QObject takes itself off its parent's child list when destroyed; the parent must just not be
// destroyed while the pointer is still held.
std::unique_ptr<QDialog> makeDialog(Dialog d, QWidget* parent)
{
    if (d == Dialog::Single)
        return std::make_unique<form_connect>(parent);
    return std::make_unique<form_connect_mult>(parent);
}

// The text a widget shows (its title for the dialog itself).
QString shownText(QWidget* w)
{
    // The casts are tried in turn. A combo box, the button box or the plain grid container matches
    // none of them and ends at the last line, which is why their rows expect an empty text.
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<QPushButton*>(w))
        return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    // A QDialog counts as a window even when it has a parent, so the dialog gives its title while
    // a child widget gives a null string. QString treats null and empty as equal, so that matches
    // "" in the data.
    return w->isWindow() ? w->windowTitle() : QString();
}

// Reads the entries in index order, so comparing the result checks their order as well as their
// texts.
QStringList items(const QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}
}
// The macro specialises a Qt template and therefore has to stand outside the unnamed namespace. It
// lets addColumn and QFETCH carry a Dialog value.
Q_DECLARE_METATYPE(Dialog)

class TestSearchDialogForms : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void dialogs_data();
    void dialogs();
    void widgets_data();
    void widgets();
    void translatedTexts_data();
    void translatedTexts();
    void lists_data();
    void lists();
    void connectionsSucceed_data();
    void connectionsSucceed();
    void rangeSearchStartsWithoutProgress();
    void buttonBoxClosesTheSingleSearch();

private:
    // One main window serves all tests. Each dialog is parented to it and is gone before its test
    // returns, so the fixture outlives them.
    std::unique_ptr<ProgramFixture> program_;
};

// QtTest calls this once before the first test, not before each row, so changes a test makes to
// the window would be seen by later ones.
void TestSearchDialogForms::initTestCase()
{
    program_ = std::make_unique<ProgramFixture>(ProgramFixture::Options{1, false});
}

void TestSearchDialogForms::cleanupTestCase()
{
    program_.reset();
}

void TestSearchDialogForms::dialogs_data()
{
    QTest::addColumn<Dialog>("dialog");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("title");
    // Values must follow the order and types of the columns above. QtTest turns the narrow
    // literals into QString as UTF-8, so this source has to stay UTF-8 encoded.
    QTest::newRow("single") << Dialog::Single << "form_connect" << QSize(197, 169) << "搜索连接驱动器";
    QTest::newRow("range") << Dialog::Range << "form_connect_mult" << QSize(400, 300) << "搜索设备";
}

void TestSearchDialogForms::dialogs()
{
    QFETCH(Dialog, dialog);
    QFETCH(QString, objectName);
    QFETCH(QSize, size);
    QFETCH(QString, title);
    const std::unique_ptr<QDialog> d = makeDialog(dialog, program_->window);
    QCOMPARE(d->objectName(), objectName);
    // The dialog is not shown here, so this is the size it got while being built, before a window
    // manager could change it.
    QCOMPARE(d->size(), size);
    QCOMPARE(d->windowTitle(), title);
    QCOMPARE(d->parentWidget(), program_->window);
    QVERIFY(!d->layout()); // fixed positions; the range dialog's grid lies on a child
}

// A row describes its widget's place in one of two ways: a rectangle with the cell left at none,
// or a null rectangle with a grid cell. The rectangle decides which branch widgets() takes.
void TestSearchDialogForms::widgets_data()
{
    QTest::addColumn<Dialog>("dialog");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry"); // null: placed by the grid
    QTest::addColumn<QPoint>("cell");    // row, column of the grid
    QTest::addColumn<QString>("text");
    const QPoint none(-1, -1);
    const Dialog single = Dialog::Single;
    QTest::newRow("single: label") << single << "label" << "QLabel" << QRect(21, 21, 36, 16) << none << "串口号";
    QTest::newRow("single: comboBox_com") << single << "comboBox_com" << "QComboBox" << QRect(102, 21, 77, 20) << none << "";
    QTest::newRow("single: label_2") << single << "label_2" << "QLabel" << QRect(21, 47, 36, 16) << none << "波特率";
    QTest::newRow("single: comboBox_baud") << single << "comboBox_baud" << "QComboBox" << QRect(102, 47, 77, 20) << none << "";
    QTest::newRow("single: Button_search") << single << "Button_search" << "QPushButton" << QRect(21, 80, 75, 23) << none << "搜索";
    QTest::newRow("single: label_info") << single << "label_info" << "QLabel" << QRect(20, 115, 141, 31) << none << "";
    QTest::newRow("single: buttonBox") << single << "buttonBox" << "QDialogButtonBox" << QRect(20, 130, 161, 16) << none << "";
    const Dialog range = Dialog::Range;
    // A default QRect is null, which sends the row to the grid branch.
    const QRect byGrid;
    // The container of the grid is itself placed by a rectangle on the dialog; just the widgets
    // inside it are described by cells.
    QTest::newRow("range: gridLayoutWidget") << range << "gridLayoutWidget" << "QWidget" << QRect(90, 70, 201, 141) << none << "";
    QTest::newRow("range: label") << range << "label" << "QLabel" << byGrid << QPoint(0, 0) << "串口号";
    QTest::newRow("range: comboBox_com") << range << "comboBox_com" << "QComboBox" << byGrid << QPoint(0, 1) << "";
    QTest::newRow("range: label_2") << range << "label_2" << "QLabel" << byGrid << QPoint(1, 0) << "波特率";
    QTest::newRow("range: comboBox_baud") << range << "comboBox_baud" << "QComboBox" << byGrid << QPoint(1, 1) << "";
    QTest::newRow("range: label_3") << range << "label_3" << "QLabel" << byGrid << QPoint(2, 0) << "ID搜索范围";
    QTest::newRow("range: lineEdit_ID") << range << "lineEdit_ID" << "QLineEdit" << byGrid << QPoint(2, 1) << "1-10";
    // This button lies below the grid and not in it: the container ends at 70 + 141 = 211 and the
    // button starts at 230. So it is checked by rectangle and as a direct child of the dialog.
    QTest::newRow("range: Button_search") << range << "Button_search" << "QPushButton" << QRect(90, 230, 199, 27) << none << "搜索";
}

void TestSearchDialogForms::widgets()
{
    QFETCH(Dialog, dialog);
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(QPoint, cell);
    QFETCH(QString, text);
    const std::unique_ptr<QDialog> d = makeDialog(dialog, program_->window);
    // findChild searches the whole tree, so it also finds the range dialog's widgets, which are
    // grandchildren of the dialog. The parent checks below tell the two levels apart.
    QWidget* w = d->findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    QCOMPARE(shownText(w), text);
    // Geometry is relative to the parent, so the parent is compared first. Grid widgets get no
    // rectangle check, because the layout works out their sizes from fonts and style.
    if (!geometry.isNull()) {
        QCOMPARE(w->parentWidget(), d.get());
        QCOMPARE(w->geometry(), geometry);
    } else {
        QCOMPARE(w->parentWidget()->objectName(), QStringLiteral("gridLayoutWidget"));
        auto* grid = qobject_cast<QGridLayout*>(w->parentWidget()->layout());
        QVERIFY(grid);
        QCOMPARE(grid->objectName(), QStringLiteral("gridLayout"));
        QCOMPARE(grid->contentsMargins(), QMargins(0, 0, 0, 0));
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        // getItemPosition also reports the spans, but only row and column are compared.
        grid->getItemPosition(grid->indexOf(w), &row, &column, &rowSpan, &columnSpan);
        // The point holds the row in x and the column in y, as in the data: lineEdit_ID in the
        // third row and second column gives QPoint(2, 1).
        QCOMPARE(QPoint(row, column), cell);
    }
    if (auto* box = qobject_cast<QDialogButtonBox*>(w)) {
        QCOMPARE(box->orientation(), Qt::Horizontal);
        // With no button in the box there is nothing to click, so buttonBoxClosesTheSingleSearch
        // emits the box's signals itself.
        QVERIFY(box->buttons().isEmpty());
    }
    // The range dialog's grid, its widgets and its button name a family and keep every
    // other property of the default font; the single search leaves its fonts alone.
    const QFont plain;
    const QString family = dialog == Dialog::Range ? QStringLiteral("Alibaba Sans") : plain.family();
    QCOMPARE(w->font().family(), family);
    // font() returns the resolved font, so a size or weight inherited from a parent would show
    // here just like one set on the widget.
    QCOMPARE(w->font().pointSizeF(), plain.pointSizeF());
    QCOMPARE(w->font().weight(), plain.weight());
}

void TestSearchDialogForms::translatedTexts_data()
{
    QTest::addColumn<Dialog>("dialog");
    QTest::addColumn<QString>("name"); // empty: the dialog's title
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("translated");
    QTest::newRow("single: title") << Dialog::Single << "" << "搜索连接驱动器" << true;
    QTest::newRow("single: label") << Dialog::Single << "label" << "串口号" << true;
    QTest::newRow("single: label_2") << Dialog::Single << "label_2" << "波特率" << true;
    QTest::newRow("single: Button_search") << Dialog::Single << "Button_search" << "搜索" << true;
    QTest::newRow("range: title") << Dialog::Range << "" << "搜索设备" << true;
    QTest::newRow("range: label") << Dialog::Range << "label" << "串口号" << true;
    QTest::newRow("range: label_2") << Dialog::Range << "label_2" << "波特率" << true;
    QTest::newRow("range: label_3") << Dialog::Range << "label_3" << "ID搜索范围" << true;
    QTest::newRow("range: Button_search") << Dialog::Range << "Button_search" << "搜索" << true;
    // The constructor writes the range text again, untranslated.
    QTest::newRow("range: lineEdit_ID") << Dialog::Range << "lineEdit_ID" << "1-10" << false;
}

// Every translated text must come back marked with the dialog's context and the exact source text.
// A changed context, a changed source or a text set without translation each make the comparison
// fail.
void TestSearchDialogForms::translatedTexts()
{
    QFETCH(Dialog, dialog);
    QFETCH(QString, name);
    QFETCH(QString, source);
    QFETCH(bool, translated);
    // Installed before the dialog is built, because the texts are looked up during construction.
    const auto marking = RecordingTranslator::installMarking();
    const std::unique_ptr<QDialog> d = makeDialog(dialog, program_->window);
    QWidget* w = name.isEmpty() ? d.get() : d->findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(shownText(w), translated ? RecordingTranslator::mark(QLatin1String(contextOf(dialog)), source) : source);
}

void TestSearchDialogForms::lists_data()
{
    QTest::addColumn<Dialog>("dialog");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("current");
    // Neither the automatic entry nor the rates are translated.
    const QString automatic = QStringLiteral("自动识别");
    // The automatic entry comes first, so index 0 is current even on a machine without serial
    // ports.
    QTest::newRow("single: ports") << Dialog::Single << "comboBox_com"
                                   << (QStringList{automatic} + SerialPortNames::available()) << 0;
    QTest::newRow("single: rates") << Dialog::Single << "comboBox_baud"
                                   << QStringList{automatic, "921600", "115200", "57600", "19200"} << 0;
    const QStringList ports = SerialPortNames::available();
    // Here the list holds ports alone. An empty QComboBox has the current index -1, so the
    // expected value depends on the machine running the test.
    QTest::newRow("range: ports") << Dialog::Range << "comboBox_com" << ports << (ports.isEmpty() ? -1 : 0);
    // The rates rise here while the single search lists them falling, and the preselected index 3
    // is 921600.
    QTest::newRow("range: rates") << Dialog::Range << "comboBox_baud"
                                  << QStringList{"19200", "57600", "115200", "921600"} << 3;
}

void TestSearchDialogForms::lists()
{
    QFETCH(Dialog, dialog);
    QFETCH(QString, name);
    QFETCH(QStringList, entries);
    QFETCH(int, current);
    // The marking makes a wrongly translated entry visible: it would come back marked and differ
    // from the plain expected list.
    const auto marking = RecordingTranslator::installMarking();
    const std::unique_ptr<QDialog> d = makeDialog(dialog, program_->window);
    auto* box = d->findChild<QComboBox*>(name);
    QVERIFY(box);
    QCOMPARE(items(box), entries);
    QCOMPARE(box->currentIndex(), current);
    // The dialogs keep the two lists.
    QComboBox* kept = nullptr;
    const bool ports = name == QLatin1String("comboBox_com");
    if (auto* single = qobject_cast<form_connect*>(d.get()))
        kept = ports ? single->portCombo : single->baudCombo;
    else if (auto* range = qobject_cast<form_connect_mult*>(d.get()))
        kept = ports ? range->portCombo : range->baudCombo;
    // Compares addresses, so the kept pointer has to be the very combo box found by name. If
    // neither cast matched, kept would still be null and the check would fail.
    QCOMPARE(kept, box);
}

void TestSearchDialogForms::connectionsSucceed_data()
{
    QTest::addColumn<Dialog>("dialog");
    QTest::newRow("single") << Dialog::Single;
    QTest::newRow("range") << Dialog::Range;
}

void TestSearchDialogForms::connectionsSucceed()
{
    QFETCH(Dialog, dialog);
    // Reset directly before the dialog is built, so that failures counted earlier, for the main
    // window or a previous row, are not blamed on this dialog.
    SignatureConnection::resetFailureCount();
    const std::unique_ptr<QDialog> d = makeDialog(dialog, program_->window);
    QCOMPARE(SignatureConnection::failureCount(), 0);
}

// Checks both ways of closing through the signals alone. A fresh QDialog already has the result 0,
// which is Rejected, so the first half rests on the dialog being hidden; Accepted is 1, so the
// second half also needs the result to change.
void TestSearchDialogForms::buttonBoxClosesTheSingleSearch()
{
    form_connect dialog(program_->window);
    QCOMPARE(dialog.ui->buttonBox, dialog.findChild<QDialogButtonBox*>());
    QCOMPARE(dialog.ui->label_info->text(), QString());
    dialog.show();
    emit dialog.ui->buttonBox->rejected();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // The rejection hid the dialog. Without showing it again the next visibility check would hold
    // whatever accepted() did.
    dialog.show();
    emit dialog.ui->buttonBox->accepted();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestSearchDialogForms::rangeSearchStartsWithoutProgress()
{
    form_connect_mult dialog(program_->window);
    QCOMPARE(dialog.progress, nullptr);
    // Looks among the children too, which would reveal a progress dialog that was created but not
    // stored in the member.
    QVERIFY(!dialog.findChild<QProgressDialog*>());
}

// Widgets need a QApplication, which this macro creates. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSearchDialogForms)
#include "tst_search_dialog_forms.moc"
