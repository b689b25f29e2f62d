// The two search dialogs as built, with the real main window as parent: their forms
// (object names, classes, places, fonts), the texts and the contexts they are translated
// in, their lists and the connections they make by signature text.

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "ContextMarkingTranslator.h"
#include "ProgramFixture.h"
#include "SerialPortNames.h"
#include "SignatureConnection.h"
#include "form_connect.h"
#include "form_connect_mult.h"
#include "mainwindow.h"
#include "ui_form_connect.h"
#include "ui_form_connect_mult.h"

namespace {
// Checks two dialogs, mostly through shared helpers: a data row names the dialog and a widget,
// makeDialog builds it, and shownText or items reads back what it shows. One main window, built
// before the first case, is the parent of every dialog; the dialogs themselves are made anew for
// each row. Texts are checked twice, plainly in the form cases and under a marking translator that
// reveals the context used. The remaining cases cover the kept combo boxes, the connections and
// the way the button box closes the single search.
enum class Dialog { Single, Range };

// The context is the name of the form's class. The two forms share source texts such as "搜索", so
// only the context tells their translations apart.
const char* contextOf(Dialog d)
{
    return d == Dialog::Single ? "form_connect" : "form_connect_mult";
}

// Returns the base type so that the data-driven cases can treat both dialogs alike. The caller
// owns the dialog although it also has a parent; deleting it first takes it out of the parent's
// children.
std::unique_ptr<QDialog> makeDialog(Dialog d, QWidget* parent)
{
    if (d == Dialog::Single)
        return std::make_unique<form_connect>(parent);
    return std::make_unique<form_connect_mult>(parent);
}

// The text a widget shows (its title for the dialog itself).
QString shownText(QWidget* w)
{
    // Each cast gives null for a widget of another class, so the first match decides. A combo box
    // or a button box matches none and yields an empty string, which is why their rows expect "".
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<QPushButton*>(w))
        return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    // Only a top-level widget has a title worth comparing. A dialog counts as one even with a
    // parent.
    return w->isWindow() ? w->windowTitle() : QString();
}

QStringList items(const QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}
}
// Lets the enum be stored in a QVariant, which addColumn and QFETCH need. The macro has to stand
// at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Dialog)

class TestSearchDialogForms : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void singleSearchForm_data();
    void singleSearchForm();
    void rangeSearchForm_data();
    void rangeSearchForm();
    void translatedTexts_data();
    void translatedTexts();
    void lists_data();
    void lists();
    void connectionsSucceed_data();
    void connectionsSucceed();
    void buttonBoxClosesTheSingleSearch();

private:
    // Held by pointer because it is created in initTestCase and released in cleanupTestCase, not
    // together with the test object.
    std::unique_ptr<ProgramFixture> program;
};

void TestSearchDialogForms::initTestCase()
{
    // Building the whole program is done once here, not per row, so the cases share this window
    // and must leave it usable for the next.
    program = std::make_unique<ProgramFixture>(ProgramFixture::Options{1, false});
}

void TestSearchDialogForms::cleanupTestCase()
{
    program.reset();
}

void TestSearchDialogForms::singleSearchForm_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("label") << "label" << "QLabel" << QRect(21, 21, 36, 16) << "串口号";
    QTest::newRow("comboBox_com") << "comboBox_com" << "QComboBox" << QRect(102, 21, 77, 20) << "";
    QTest::newRow("label_2") << "label_2" << "QLabel" << QRect(21, 47, 36, 16) << "波特率";
    QTest::newRow("comboBox_baud") << "comboBox_baud" << "QComboBox" << QRect(102, 47, 77, 20) << "";
    QTest::newRow("Button_search") << "Button_search" << "QPushButton" << QRect(21, 80, 75, 23) << "搜索";
    QTest::newRow("label_info") << "label_info" << "QLabel" << QRect(20, 115, 141, 31) << "";
    QTest::newRow("buttonBox") << "buttonBox" << "QDialogButtonBox" << QRect(20, 130, 161, 16) << "";
}

void TestSearchDialogForms::singleSearchForm()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    form_connect dialog(program->window);
    QCOMPARE(dialog.objectName(), QStringLiteral("form_connect"));
    QCOMPARE(dialog.size(), QSize(197, 169));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("搜索连接驱动器"));
    QCOMPARE(dialog.parentWidget(), program->window);
    // Without a layout the widgets keep the places given in the form, so exact rectangles can be
    // compared. The range dialog uses a grid, and its rows give cells instead.
    QVERIFY(!dialog.layout());
    QWidget* w = dialog.findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(w->parentWidget(), &dialog);
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    QCOMPARE(w->geometry(), geometry);
    QCOMPARE(shownText(w), text);
    if (auto* box = qobject_cast<QDialogButtonBox*>(w)) {
        QCOMPARE(box->orientation(), Qt::Horizontal);
        // There is no button to click, which is why the closing case emits the box's signals
        // itself.
        QVERIFY(box->buttons().isEmpty());
    }
}

void TestSearchDialogForms::rangeSearchForm_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::newRow("label") << "label" << "QLabel" << 0 << 0 << "串口号";
    QTest::newRow("comboBox_com") << "comboBox_com" << "QComboBox" << 0 << 1 << "";
    QTest::newRow("label_2") << "label_2" << "QLabel" << 1 << 0 << "波特率";
    QTest::newRow("comboBox_baud") << "comboBox_baud" << "QComboBox" << 1 << 1 << "";
    QTest::newRow("label_3") << "label_3" << "QLabel" << 2 << 0 << "ID搜索范围";
    // The range field starts with the text "1-10"; the search button is missing from these rows
    // because it lies outside the grid and is checked in the test body.
    QTest::newRow("lineEdit_ID") << "lineEdit_ID" << "QLineEdit" << 2 << 1 << "1-10";
}

void TestSearchDialogForms::rangeSearchForm()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    form_connect_mult dialog(program->window);
    QCOMPARE(dialog.objectName(), QStringLiteral("form_connect_mult"));
    QCOMPARE(dialog.size(), QSize(400, 300));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("搜索设备"));
    QCOMPARE(dialog.parentWidget(), program->window);
    // No progress object exists yet after construction.
    QCOMPARE(dialog.progress, nullptr);
    QCOMPARE(dialog.ui->gridLayoutWidget->geometry(), QRect(90, 70, 201, 141));
    QCOMPARE(dialog.ui->gridLayout->contentsMargins(), QMargins(0, 0, 0, 0));
    // The button is a direct child of the dialog, unlike the labels, lists and range field, whose
    // parent is the grid's widget.
    QCOMPARE(dialog.ui->Button_search->parentWidget(), &dialog);
    QCOMPARE(dialog.ui->Button_search->geometry(), QRect(90, 230, 199, 27));
    QCOMPARE(shownText(dialog.ui->Button_search), QStringLiteral("搜索"));
    // The family is set; everything else of the font is the default.
    const QFont plain;
    // The casts give the braced list one element type; without them the two different pointer
    // types could not form a list.
    for (QWidget* w : {static_cast<QWidget*>(dialog.ui->gridLayoutWidget),
                       static_cast<QWidget*>(dialog.ui->Button_search)}) {
        // QFont::family() returns the family asked for, not the one found, so this passes on a
        // machine without that font.
        QCOMPARE(w->font().family(), QStringLiteral("Alibaba Sans"));
        QCOMPARE(w->font().pointSizeF(), plain.pointSizeF());
        QCOMPARE(w->font().weight(), plain.weight());
    }

    QWidget* w = dialog.findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    QCOMPARE(w->parentWidget(), dialog.ui->gridLayoutWidget);
    // indexOf gives -1 for a widget that is not in the layout, so this check guards the position
    // lookup below.
    const int index = dialog.ui->gridLayout->indexOf(w);
    QVERIFY(index >= 0);
    // Row and column start at -1, which no data row expects, so values left unset could not pass
    // as a match.
    int r = -1, c = -1, rowSpan = 0, columnSpan = 0;
    dialog.ui->gridLayout->getItemPosition(index, &r, &c, &rowSpan, &columnSpan);
    QCOMPARE(r, row);
    QCOMPARE(c, column);
    QCOMPARE(w->font().family(), QStringLiteral("Alibaba Sans"));
    QCOMPARE(shownText(w), text);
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

void TestSearchDialogForms::translatedTexts()
{
    QFETCH(Dialog, dialog);
    QFETCH(QString, name);
    QFETCH(QString, source);
    QFETCH(bool, translated);
    // Has to exist before the dialog is built, because the texts are set in its constructor. Being
    // declared first, it also outlives the dialog.
    const ContextMarkingTranslator marking;
    const std::unique_ptr<QDialog> d = makeDialog(dialog, program->window);
    // An empty name stands for the dialog itself, whose shown text is its title.
    QWidget* w = name.isEmpty() ? d.get() : d->findChild<QWidget*>(name);
    QVERIFY(w);
    // The mark carries the context as well as the source, so a text looked up under the other
    // form's context would fail even though the words are the same.
    QCOMPARE(shownText(w), translated ? ContextMarkingTranslator::mark(contextOf(dialog), source) : source);
}

void TestSearchDialogForms::lists_data()
{
    QTest::addColumn<Dialog>("dialog");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("current");
    // Neither the automatic entry nor the rates are translated.
    const QString automatic = QStringLiteral("自动识别");
    // The ports are those of the machine running the test, read while the rows are made and read
    // again by the dialog, so the set must not change in between. The automatic entry comes first,
    // so this list has at least one entry and index 0 is valid.
    QTest::newRow("single: ports") << Dialog::Single << "comboBox_com"
                                   << (QStringList{automatic} + SerialPortNames::available()) << 0;
    QTest::newRow("single: rates") << Dialog::Single << "comboBox_baud"
                                   << QStringList{automatic, "921600", "115200", "57600", "19200"} << 0;
    const QStringList ports = SerialPortNames::available();
    // There is no automatic entry here. On a machine without ports the box is empty, and an empty
    // QComboBox has the current index -1.
    QTest::newRow("range: ports") << Dialog::Range << "comboBox_com" << ports << (ports.isEmpty() ? -1 : 0);
    // The rates run upwards here and downwards in the single search. Index 3 is "921600", so the
    // fastest rate is preselected, while the single search starts on the automatic entry.
    QTest::newRow("range: rates") << Dialog::Range << "comboBox_baud"
                                  << QStringList{"19200", "57600", "115200", "921600"} << 3;
}

void TestSearchDialogForms::lists()
{
    QFETCH(Dialog, dialog);
    QFETCH(QString, name);
    QFETCH(QStringList, entries);
    QFETCH(int, current);
    // With the marking translator active, an entry passed through translation would come back
    // marked and no longer equal the plain text expected.
    const ContextMarkingTranslator marking;
    const std::unique_ptr<QDialog> d = makeDialog(dialog, program->window);
    auto* box = d->findChild<QComboBox*>(name);
    QVERIFY(box);
    QCOMPARE(items(box), entries);
    QCOMPARE(box->currentIndex(), current);
    // The dialogs keep the two lists.
    QComboBox* kept = nullptr;
    const bool ports = name == QLatin1String("comboBox_com");
    // The kept pointers are members of the two concrete classes, so the base pointer is cast back.
    // If neither cast matched, kept would stay null and the comparison would fail.
    if (auto* single = qobject_cast<form_connect*>(d.get()))
        kept = ports ? single->portCombo : single->baudCombo;
    else if (auto* range = qobject_cast<form_connect_mult*>(d.get()))
        kept = ports ? range->portCombo : range->baudCombo;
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
    // Drops whatever was counted while the main window and earlier dialogs were built, so the 0
    // below speaks for this dialog alone.
    SignatureConnection::resetFailureCount();
    const std::unique_ptr<QDialog> d = makeDialog(dialog, program->window);
    // Connections made by signature text are resolved at run time. A misspelt signal or slot still
    // compiles, so a failure count is needed to notice it.
    QCOMPARE(SignatureConnection::failureCount(), 0);
}

void TestSearchDialogForms::buttonBoxClosesTheSingleSearch()
{
    form_connect dialog(program->window);
    QCOMPARE(dialog.ui->label_info->text(), QString());
    dialog.show();
    // The result of a new dialog is already Rejected (0), so here the hidden state is what shows
    // that the signal arrived.
    emit dialog.ui->buttonBox->rejected();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Shown again so that the second signal has something to close. This time the result has to
    // change, from 0 to Accepted (1).
    dialog.show();
    emit dialog.ui->buttonBox->accepted();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

QTEST_MAIN(TestSearchDialogForms)
#include "tst_search_dialog_forms.moc"
