// The fonts of the program where the families it asks for are not installed: the named
// families become an installed CJK sans, the interface font a sans of Windows' widths with
// the system's sans and the CJK sans behind it, and then the texts of the main window (its
// spin boxes' values, its buttons, check boxes and labels) and of its dialogs and windows
// (their buttons, labels and the text boxes the user cannot scroll) fit their boxes at the
// built size in both languages, and the status bar's "℃" is drawn.

#include <QtTest>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>

#include "ProgramFixture.h"
#include "ProgramFonts.h"
#include "StatusTexts.h"
#include "mainwindow.h"

namespace {

// Pixels of a grab that differ from its top-left corner (the background).
int inkOf(QWidget* w)
{
    const QImage image = w->grab().toImage();
    const QRgb background = image.pixel(0, 0);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                ++ink;
    return ink;
}

// The room a widget's style gives its text, and the text; a null rect for widgets that
// show no text of their own.
struct TextBox
{
    QString text;
    QRect room;
};

TextBox textBoxOf(QWidget* w)
{
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        QStyle::SubElement element = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(w))
            element = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(w))
            element = QStyle::SE_RadioButtonContents;
        else if (!qobject_cast<QPushButton*>(w))
            return {};
        return {button->text(), button->style()->subElementRect(element, &option, button)};
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty() || Qt::mightBeRichText(label->text()))
            return {};
        QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                    -label->margin(), -label->margin());
        if (label->indent() > 0)
            room.adjust(label->indent(), 0, -label->indent(), 0);
        return {label->text(), room};
    }
    return {};
}

// Texts longer than their boxes as laid out, whatever font of Windows' widths draws them:
// "Forward output" and "Reverse output" need 82 and 83 px of the labels' 48, "Export calib
// data file" 108 px of the button's 99 (Arial's widths at 9 pt).
const QStringList kTooLongAsLaidOut = {QStringLiteral("label_Out_P"), QStringLiteral("label_Out_N"),
                                       QStringLiteral("pushButton_readClibData")};
// In the single-drive search dialog "Baud rate" needs 52 px of the label's 36 ("Baud r"
// shows).
const QStringList kSearchTooLongAsLaidOut = {QStringLiteral("label_2")};

// The firmware dialog's instructions ask for "SimSun" by name: its 9 pt lines (12 px)
// put the three paragraphs into the 49 px the disabled box shows; where SimSun is
// missing the font that stands in has taller lines and the third paragraph is cut.
bool simSunInstalled()
{
    return QFontInfo(QFont(QStringLiteral("SimSun"), 9)).family().compare(QStringLiteral("SimSun"), Qt::CaseInsensitive) == 0;
}

// The texts of root's visible widgets that do not fit their boxes, less those allowed;
// `checked` counts the widgets looked at. Labels and buttons by the room their style
// gives the text; a disabled text box, which cannot be scrolled, by its document.
QStringList textsTooLong(QWidget* root, const QStringList& allowed, int* checked)
{
    QStringList tooLong;
    const QList<QWidget*> widgets = root->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(root))
            continue;
        if (auto* main = qobject_cast<QMainWindow*>(root); main && main->statusBar()->isAncestorOf(w))
            continue;   // the status bar's labels take the width they need
        QSize needed;
        QSize room;
        QString text;
        if (auto* edit = qobject_cast<QTextEdit*>(w)) {
            if (edit->isEnabled() || edit->document()->isEmpty())
                continue;
            needed = edit->document()->size().toSize();
            room = edit->viewport()->size();
            text = edit->toPlainText().section(QLatin1Char('\n'), 0, 0) + QStringLiteral("...");
        } else {
            const TextBox box = textBoxOf(w);
            if (box.room.isNull())
                continue;
            needed = QFontMetrics(w->font()).size(Qt::TextShowMnemonic, box.text);
            room = box.room.size();
            text = box.text;
        }
        ++*checked;
        const bool fits = needed.width() <= room.width() && needed.height() <= room.height();
        if (!fits && !allowed.contains(w->objectName()))
            tooLong << QStringLiteral("%1 %2 \"%3\": %4 x %5 px in %6 x %7 px")
                           .arg(QLatin1String(w->metaObject()->className()), w->objectName(), text)
                           .arg(needed.width()).arg(needed.height())
                           .arg(room.width()).arg(room.height());
    }
    return tooLong;
}

// The program's dialogs and windows with boxes of fixed size, as the menu opens them (the
// help and about windows show their texts in a scrolling text box).
struct Opened
{
    const char* name;
    QAction* MainWindow::*action;
};
const Opened kOpened[] = {
    {"single-drive search", &MainWindow::connectAction},
    {"ID-range search", &MainWindow::connectMultAction},
    {"command test", &MainWindow::testAction},
    {"firmware download", &MainWindow::firmwareAction},
};

} // namespace

class TestProgramFonts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void namedFamiliesResolveToTheFallback();
    void interfaceFontIsTheStandIn();
    void glyphsComeFromTheirFonts_data();
    void glyphsComeFromTheirFonts();
    void temperatureSignIsDrawn();
    void textsFitTheirBoxes_data();
    void textsFitTheirBoxes();
    void dialogTextsFitTheirBoxes_data();
    void dialogTextsFitTheirBoxes();

private:
    QString fallback_;
    QString standIn_;
    QString systemFamily_;  // the default font's family before the layer
};

void TestProgramFonts::initTestCase()
{
    fallback_ = ProgramFonts::installedFallback();
    if (fallback_.isEmpty())
        QSKIP("no CJK sans installed (the set-up installs fonts-wqy-microhei)");
    if (!ProgramFonts::windowsInterfaceFamilies().contains(QFontInfo(QApplication::font()).family()))
        standIn_ = ProgramFonts::installedInterfaceStandIn();
    systemFamily_ = QFontInfo(QApplication::font()).family();
    ProgramFonts::install();
    ProgramFonts::install();   // a second call changes nothing
}

void TestProgramFonts::namedFamiliesResolveToTheFallback()
{
    const QStringList installed = QFontDatabase().families();
    for (const QString& family : ProgramFonts::namedFamilies()) {
        if (installed.contains(family, Qt::CaseInsensitive))
            continue;   // the real one is there and used
        QCOMPARE(QFontInfo(QFont(family, 8, 70, true)).family(), fallback_);
    }
}

void TestProgramFonts::interfaceFontIsTheStandIn()
{
    if (standIn_.isEmpty())
        QSKIP("Windows' interface font, or no stand-in (the set-up installs fonts-liberation2)");
    const QFont font = QApplication::font();
    QCOMPARE(QFontInfo(font).family(), standIn_);
    QCOMPARE(font.pointSize(), ProgramFonts::kInterfacePointSize);
    QCOMPARE(font.families().constFirst(), standIn_);
    QCOMPARE(font.families().constLast(), fallback_);
    QVERIFY(font.families().size() >= 2);
}

void TestProgramFonts::glyphsComeFromTheirFonts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("font");   // 0 the stand-in, 1 the system's sans, 2 the CJK sans
    QTest::newRow("Latin") << QStringLiteral("Clear fault") << 0;
    QTest::newRow("digits") << QStringLiteral("2000") << 0;
    QTest::newRow("degrees Celsius") << QStringLiteral("℃") << 1;
    QTest::newRow("Chinese") << QStringLiteral("温度") << 2;
    QTest::newRow("full-width colon") << QStringLiteral("故障：") << 2;
}

void TestProgramFonts::glyphsComeFromTheirFonts()
{
    QFETCH(QString, text);
    QFETCH(int, font);
    if (standIn_.isEmpty())
        QSKIP("Windows' interface font, or no stand-in (the set-up installs fonts-liberation2)");
    const QString expected = QStringList{standIn_, systemFamily_, fallback_}.at(font);
    QTextLayout layout(text, QApplication::font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    QVERIFY(!runs.isEmpty());
    // The first font's run names the whole list ("Liberation Sans,DejaVu Sans,..."); the
    // fallbacks' runs name their own family.
    for (const QGlyphRun& run : runs)
        QCOMPARE(run.rawFont().familyName().section(QLatin1Char(','), 0, 0), expected);
}

void TestProgramFonts::temperatureSignIsDrawn()
{
    ProgramFixture f;
    f.settle(50);
    QLabel* label = f.window->statusDrive;
    QVERIFY(label);
    const QString text = StatusTexts::temperatureText(30);
    QVERIFY(text.contains(QChar(0x2103)));

    struct Case { QString text; int ink; };
    QVector<Case> cases = {{text, 0}, {QString(text).remove(QChar(0x2103)), 0},
                           {QString(QChar(0x2103)), 0}, {QStringLiteral("温度"), 0}};
    for (Case& c : cases) {
        label->setText(c.text);
        QVERIFY(ProgramFixture::waitUntil([&] {
            return label->width() >= label->sizeHint().width();
        }));
        c.ink = inkOf(label);
    }
    // Alone, and in the status text, the sign leaves ink (an empty glyph leaves none), and
    // so do the Chinese glyphs.
    QVERIFY2(cases[2].ink > 20, qPrintable(QString::number(cases[2].ink)));
    QVERIFY2(cases[0].ink - cases[1].ink > 20,
             qPrintable(QStringLiteral("%1 with, %2 without").arg(cases[0].ink).arg(cases[1].ink)));
    QVERIFY2(cases[3].ink > 40, qPrintable(QString::number(cases[3].ink)));
}

void TestProgramFonts::textsFitTheirBoxes_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("title");   // shows which language is up
    QTest::newRow("Chinese") << false << QStringLiteral("RV系列伺服电缸");
    QTest::newRow("English") << true << QStringLiteral("RV linear servo actuator");
}

void TestProgramFonts::textsFitTheirBoxes()
{
    QFETCH(bool, english);
    QFETCH(QString, title);
    ProgramFixture f;
    if (english)
        f.window->englishAction->trigger();
    f.settle(50);

    auto* label = f.widget<QLabel>(QStringLiteral("label_ProductInfo"));
    QVERIFY(label);
    QCOMPARE(label->text(), title);

    const QList<QAbstractSpinBox*> boxes = f.window->findChildren<QAbstractSpinBox*>();
    QVERIFY(!boxes.isEmpty());
    for (QAbstractSpinBox* box : boxes) {
        auto* edit = box->findChild<QLineEdit*>();
        QVERIFY(edit);
        const int width = edit->fontMetrics().horizontalAdvance(edit->text());
        QVERIFY2(width <= edit->width(),
                 qPrintable(QStringLiteral("%1 of %2 \"%3\": %4 px in %5 px")
                                .arg(QLatin1String(box->metaObject()->className()),
                                     box->parentWidget()->objectName(), edit->text())
                                .arg(width).arg(edit->width())));
    }

    if (standIn_.isEmpty())
        QSKIP("Windows' interface font, or no stand-in (the set-up installs fonts-liberation2)");
    // The buttons, check boxes and labels the window shows; in English, less the few
    // longer than their boxes as laid out.
    int checked = 0;
    const QStringList tooLong = textsTooLong(f.window, english ? kTooLongAsLaidOut : QStringList(), &checked);
    QVERIFY(checked > 20);
    QVERIFY2(tooLong.isEmpty(), qPrintable(tooLong.join(QLatin1String("\n"))));
}

void TestProgramFonts::dialogTextsFitTheirBoxes_data()
{
    QTest::addColumn<int>("window");   // index into kOpened
    QTest::addColumn<bool>("english");
    for (int i = 0; i < int(sizeof kOpened / sizeof kOpened[0]); ++i) {
        QTest::addRow("%s, Chinese", kOpened[i].name) << i << false;
        QTest::addRow("%s, English", kOpened[i].name) << i << true;
    }
}

void TestProgramFonts::dialogTextsFitTheirBoxes()
{
    QFETCH(int, window);
    QFETCH(bool, english);
    if (standIn_.isEmpty())
        QSKIP("Windows' interface font, or no stand-in (the set-up installs fonts-liberation2)");
    ProgramFixture f;
    if (english)
        f.window->englishAction->trigger();
    f.settle(50);
    const QWidgetList before = QApplication::topLevelWidgets();
    (f.window->*kOpened[window].action)->trigger();
    QWidget* opened = nullptr;
    QVERIFY(ProgramFixture::waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!before.contains(w) && w->isVisible())
                opened = w;
        return opened != nullptr;
    }));
    f.settle(50);

    QStringList allowed;
    const QString className = QLatin1String(opened->metaObject()->className());
    if (english && className == QLatin1String("form_connect"))
        allowed = kSearchTooLongAsLaidOut;
    if (className == QLatin1String("Firmware_update") && !simSunInstalled())
        allowed << QStringLiteral("fileViewPlainTextEdit_2");
    int checked = 0;
    const QStringList tooLong = textsTooLong(opened, allowed, &checked);
    QVERIFY2(checked > 0, qPrintable(className));
    QVERIFY2(tooLong.isEmpty(), qPrintable(className + QLatin1String(": ") + tooLong.join(QLatin1String("\n"))));
    opened->close();
}

QTEST_MAIN(TestProgramFonts)
#include "tst_program_fonts.moc"
