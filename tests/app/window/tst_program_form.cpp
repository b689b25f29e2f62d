// The main form as built: object names, classes, parents, geometry, properties and texts;
// the chart and the table in their group boxes; the motion-pattern table and its texts;
// the language hand-over to the chart and the table.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTranslator>
#include <QtCharts/QChartView>
#include <QtTest>

#include "CChart_Kst.h"
#include "CKestro_RV.h"
#include "ChartView.h"
#include "CParaTable_Kst.h"
#include "ProgramFixture.h"
#include "ProgramLanguage.h"
#include "mainwindow.h"

namespace {

// Answers every lookup with a marked text and remembers the contexts asked.
class RecordingTranslator : public QTranslator
{
public:
    // Being const, this can only record through the mutable `asked`. The disambiguation and the
    // plural number go unnamed and unused, so two lookups that differ only in those get the same
    // answer.
    QString translate(const char* context, const char* sourceText, const char* = nullptr,
                      int = -1) const override
    {
        // Keyed by the source text, because the test starts from a text and asks which contexts it
        // was looked up in. The multi-hash keeps one entry per lookup, so a text asked for in
        // several contexts loses none of them.
        asked.insert(QString::fromUtf8(sourceText), QString::fromUtf8(context));
        // The "T:" prefix makes an answer differ from its source, so a widget that was given the
        // bare Chinese literal can be told from one whose text went through tr().
        return QStringLiteral("T:") + QString::fromUtf8(sourceText);
    }
    // A QTranslator without a loaded file reports itself as empty, and Qt sends no LanguageChange
    // event when an empty one is installed.
    bool isEmpty() const override { return false; }

    mutable QMultiHash<QString, QString> asked;   // source -> context
};

// The text to compare with a row's last column. Classes other than these three give an empty
// string, which is why the rows for frames, sliders, spin boxes, the table, the list and the combo
// box carry "".
QString widgetText(QWidget* w)
{
    if (auto* b = qobject_cast<QPushButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    return QString();
}

} // namespace

// Qt Test runs the private slots in the order they are declared and pairs a test with its rows
// through the "_data" suffix. formWidgets() reads the shared window and comes first, before a test
// installs a translator or switches the language; the other tests each build a ProgramFixture of
// their own, so what they change in their window ends with them.
class TestProgramForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void formWidgets_data();
    void formWidgets();
    void window();
    void widgetProperties();
    void textsGoThroughTheTranslatorInContextMainWindow();
    void handlersByName();
    void groupBoxesHoldTheChartAndTheTable();
    void statusBarLabels();
    void motionTableConstruction();
    void motionTableTexts();
    void patternLayouts_data();
    void patternLayouts();
    void languageHandOver();

private:
    // One window, looked at (not changed) by the data-driven rows.
    std::unique_ptr<ProgramFixture> shared_;
};

void TestProgramForm::initTestCase()
{
    // Built once for the 27 rows of formWidgets(), which would otherwise open a window per row.
    // This holds only as long as those rows leave the window as they found it.
    shared_ = std::make_unique<ProgramFixture>();
}

void TestProgramForm::cleanupTestCase()
{
    // Closes the shared window's life within the test run instead of leaving it to the destruction
    // of the test object.
    shared_.reset();
}

// Each row's name is also the object name that formWidgets() looks up, so it must match the form
// exactly. Rectangles are relative to the parent named in the row: frame_chart at (0, 20) inside
// groupBox at (287, 0) lies at (287, 20) of the central widget.
void TestProgramForm::formWidgets_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    struct Row { const char* name; const char* cls; const char* parent; QRect g; const char* text; };
    const Row rows[] = {
        {"pushButton_rest", "QPushButton", "centralwidget", {6, 570, 131, 23}, "还原参数"},
        {"pushButton_0N", "QPushButton", "centralwidget", {1050, 560, 91, 27}, "设为 0 N"},
        {"groupBox", "QGroupBox", "centralwidget", {287, 0, 919, 551}, "监控"},
        {"frame_chart", "QFrame", "groupBox", {0, 20, 921, 521}, ""},
        {"tableWidget_moveSet", "QTableWidget", "centralwidget", {295, 590, 911, 71}, ""},
        {"spinBox_Out_N", "QSpinBox", "centralwidget", {236, 620, 42, 21}, ""},
        {"Slider_Out_P", "QSlider", "centralwidget", {86, 600, 141, 20}, ""},
        {"label_Out_P", "QLabel", "centralwidget", {16, 600, 48, 16}, "正向输出"},
        {"Slider_Out_N", "QSlider", "centralwidget", {86, 620, 141, 20}, ""},
        {"label_Out_N", "QLabel", "centralwidget", {16, 621, 48, 16}, "反向输出"},
        {"spinBox_Out_P", "QSpinBox", "centralwidget", {236, 600, 42, 21}, ""},
        {"pushButton_EStop", "QPushButton", "centralwidget", {1140, 560, 61, 27}, "急停"},
        {"pushButton_ClearFault", "QPushButton", "centralwidget", {990, 560, 61, 27}, "清除故障"},
        {"spinBox_Pos", "QSpinBox", "centralwidget", {880, 560, 51, 27}, ""},
        {"Slider_Pos", "QSlider", "centralwidget", {296, 560, 491, 24}, ""},
        {"groupBox_Para", "QGroupBox", "centralwidget", {6, 300, 281, 251}, "显示"},
        {"frame_table", "QFrame", "groupBox_Para", {0, 20, 281, 221}, ""},
        {"pushButton", "QPushButton", "centralwidget", {930, 560, 61, 27}, "确认"},
        {"pushButton_readClibData", "QPushButton", "centralwidget", {6, 640, 101, 23}, "导出标定数据文件"},
        {"pushButton_loadClibData", "QPushButton", "centralwidget", {170, 640, 111, 23}, "导入标定数据文件"},
        {"bt_go0", "QPushButton", "centralwidget", {796, 560, 41, 27}, "0"},
        {"bt_go2000", "QPushButton", "centralwidget", {840, 560, 41, 27}, "2000"},
        {"comboBox_strockSelect", "QComboBox", "centralwidget", {150, 570, 131, 22}, ""},
        {"label_ProductInfo", "QLabel", "centralwidget", {0, 60, 291, 41}, "RV系列伺服电缸"},
        {"label_logo", "QLabel", "centralwidget", {40, 10, 201, 41}, ""},
        {"groupBox_2", "QGroupBox", "centralwidget", {40, 110, 211, 171}, "设备列表"},
        {"listView", "QListView", "groupBox_2", {10, 30, 191, 131}, ""},
    };
    // The values must be streamed in the order of the columns above. The texts hold Chinese, hence
    // the explicit decoding from UTF-8.
    for (const Row& r : rows)
        QTest::newRow(r.name) << r.cls << r.parent << r.g << QString::fromUtf8(r.text);
}

void TestProgramForm::formWidgets()
{
    QFETCH(QString, cls);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    ProgramFixture& f = *shared_;
    QWidget* w = f.widget<QWidget>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(w);
    // Compares the exact class name, so a subclass with its own Q_OBJECT put in place of the plain
    // Qt class fails here, although a qobject_cast would accept it.
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), cls);
    QCOMPARE(w->parentWidget()->objectName(), parent);
    // As built, and at the built size of the shown window.
    QCOMPARE(f.window->autoResizeMap.value(w).geometry, geometry);
    // The recorded rectangle and the live one agree only while the window has its built size of
    // 1214 x 718; at another size the live one would be scaled or the record would be wrong for
    // it.
    QCOMPARE(w->geometry(), geometry);
    QCOMPARE(widgetText(w), text);
}

void TestProgramForm::window()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    QCOMPARE(w->objectName(), QStringLiteral("MainWindow"));
    // The recorded form size and the live size are both checked: being equal, they mean that the
    // window is shown unscaled, which the pixel values in the other tests rely on.
    QCOMPARE(QSize(w->formWidth, w->formHeight), QSize(1214, 718));
    QCOMPARE(w->size(), QSize(1214, 718));
    QCOMPARE(w->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(w->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QVERIFY(!w->autoFillBackground());
    QCOMPARE(w->centralWidget()->objectName(), QStringLiteral("centralwidget"));
    QCOMPARE(QString::fromLatin1(w->centralWidget()->metaObject()->className()),
             QStringLiteral("QWidget"));
    QCOMPARE(w->menuBar()->objectName(), QStringLiteral("menubar"));
    QCOMPARE(w->autoResizeMap.value(w->menuBar()).geometry, QRect(0, 0, 1214, 23));
    QCOMPARE(w->statusBar()->objectName(), QStringLiteral("statusbar"));
    // The form has no layout of its own: every widget sits at a fixed place.
    QVERIFY(!w->centralWidget()->layout());
}

void TestProgramForm::widgetProperties()
{
    ProgramFixture f;
    for (const char* name : {"frame_chart", "frame_table"}) {
        auto* frame = f.widget<QFrame>(name);
        QCOMPARE(frame->frameShape(), QFrame::StyledPanel);
        QCOMPARE(frame->frameShadow(), QFrame::Raised);
    }
    for (const char* name : {"Slider_Out_P", "Slider_Out_N", "Slider_Pos"})
        QCOMPARE(f.widget<QSlider>(name)->orientation(), Qt::Horizontal);
    auto* pos = f.widget<QSlider>("Slider_Pos");
    QCOMPARE(pos->tickPosition(), QSlider::TicksAbove);
    QCOMPARE(pos->tickInterval(), 100);
    QVERIFY(f.widget<QTableWidget>("tableWidget_moveSet")->autoFillBackground());
    auto* info = f.widget<QLabel>("label_ProductInfo");
    // The point size comes from the record in autoResizeMap, not from the label's live font.
    QCOMPARE(f.window->autoResizeMap.value(info).font.pointSize(), 20);
    QCOMPARE(info->frameShape(), QFrame::NoFrame);
    QCOMPARE(info->alignment(), Qt::AlignCenter);
    QCOMPARE(f.widget<QLabel>("label_logo")->frameShape(), QFrame::NoFrame);
}

void TestProgramForm::textsGoThroughTheTranslatorInContextMainWindow()
{
    ProgramFixture f;
    RecordingTranslator translator;
    // Installed after the fixture has built its window, so this translator is the newest, and Qt
    // asks the newest first.
    QCoreApplication::installTranslator(&translator);
    f.window->menu_Chinese();
    // Taken out before the first check, since a failing check returns from the function at once.
    // The widgets already hold their "T:" strings by then, so the comparisons below do not need
    // it.
    QCoreApplication::removeTranslator(&translator);

    const QStringList formTexts{"Kestro机器人_RV伺服电缸", "还原参数", "设为 0 N", "监控",
                                "正向输出", "反向输出", "急停", "清除故障", "显示", "确认",
                                "导出标定数据文件", "导入标定数据文件", "0", "2000",
                                "RV系列伺服电缸", "设备列表"};
    const QStringList tableTexts{"运动形式", "最大位置", "最小位置", "时间间隔/ms",
                                 "波形周期/ms", "设置运行次数", "实际运行次数", "往复运行",
                                 "三角波跟随", "正弦波跟随", "抛物线跟随", "开始", "停止"};
    // One lookup in the context MainWindow is enough; the same text may have been asked for in
    // other contexts as well. The message names the text that was not.
    for (const QString& s : formTexts + tableTexts)
        QVERIFY2(translator.asked.values(s).contains(QStringLiteral("MainWindow")), qPrintable(s));
    // A lookup alone does not prove that its answer is shown, so one sample of each kind is read
    // back: the title, a form button, a table cell, a button in the table and a selector entry.
    QCOMPARE(f.window->windowTitle(), QStringLiteral("T:Kestro机器人_RV伺服电缸"));
    QCOMPARE(f.widget<QPushButton>("pushButton_EStop")->text(), QStringLiteral("T:急停"));
    QCOMPARE(f.window->tableWidget_moveSet->item(0, 0)->text(), QStringLiteral("T:运动形式"));
    QCOMPARE(f.window->startButton->text(), QStringLiteral("T:开始"));
    QCOMPARE(f.window->patternCombo->itemText(3), QStringLiteral("T:抛物线跟随"));
}

void TestProgramForm::handlersByName()
{
    ProgramFixture f;
    // Signatures are written in the normalized form of the meta-object system, where a `const
    // QString&` parameter reads `QString`; otherwise indexOfSlot() returns -1. Qt's connection by
    // name needs on_<object name>_<signal>, so renaming a widget or its slot breaks the link
    // without a compile error.
    const QStringList handlers{"on_pushButton_rest_clicked()", "on_pushButton_0N_clicked()",
                            "on_pushButton_EStop_clicked()", "on_pushButton_ClearFault_clicked()",
                            "on_pushButton_clicked()", "on_pushButton_readClibData_clicked()",
                            "on_pushButton_loadClibData_clicked()", "on_bt_go0_clicked()",
                            "on_bt_go2000_clicked()",
                            "on_comboBox_strockSelect_currentIndexChanged(QString)"};
    for (const QString& s : handlers)
        QVERIFY2(f.window->metaObject()->indexOfSlot(qPrintable(s)) >= 0, qPrintable(s));
    // The stroke list reaches its handler by name.
    auto* stroke = f.widget<QComboBox>("comboBox_strockSelect");
    // The handler has to run within this call, as no events are processed before the check. Entry
    // 2 gives a stroke of 5.0, and going back to entry 0 gives 0.0, so both steps are real changes
    // of index; setting the current index again would emit no signal.
    stroke->setCurrentIndex(2);
    QCOMPARE(f.window->drive->strokeMm.load(), 5.0);
    stroke->setCurrentIndex(0);
    QCOMPARE(f.window->drive->strokeMm.load(), 0.0);
}

void TestProgramForm::groupBoxesHoldTheChartAndTheTable()
{
    ProgramFixture f;
    auto* chartFrame = f.widget<QFrame>("frame_chart");
    auto* tableFrame = f.widget<QFrame>("frame_table");
    QCOMPARE(f.window->liveChart->frame, chartFrame);
    // Ownership and place differ: the chart object is a child of the window and is deleted with
    // it, while its view sits somewhere below the frame. The parameter table further down follows
    // the same pattern.
    QCOMPARE(f.window->liveChart->parent(), f.window);
    QVERIFY(chartFrame->isAncestorOf(f.window->liveChart->chartView));
    // isVisible() is true only if the window and every widget in between are shown too, so this
    // also covers the frame and its group box.
    QVERIFY(f.window->liveChart->chartView->isVisible());
    QCOMPARE(f.window->paraTable->frame, tableFrame);
    QCOMPARE(f.window->paraTable->parent(), f.window);
    QVERIFY(tableFrame->isAncestorOf(f.window->paraTable->p_tableWidget));
    QVERIFY(f.window->paraTable->p_tableWidget->isVisible());
}

void TestProgramForm::statusBarLabels()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    // Paired by index with the styles below: entries 2 and 4, statusError and statusDrive, are the
    // red ones.
    const QList<QLabel*> labels{w->statusInfo, w->statusPort, w->statusError, w->statusLink,
                                w->statusDrive};
    const QStringList styles{"color:black;", "color:black;", "color:red;", "color:black;",
                             "color:red;"};
    for (int i = 0; i < labels.size(); ++i) {
        QVERIFY(labels[i]);
        QCOMPARE(labels[i]->parentWidget(), w->statusBar());
        QVERIFY(labels[i]->text().isEmpty());
        QCOMPARE(labels[i]->styleSheet(), styles[i]);
        QCOMPARE(w->autoResizeMap.value(labels[i]).font.pointSize(), 10);
    }
    // Permanent labels sit right of the normal one, in the order of their creation.
    QVERIFY(w->statusDrive->x() < w->statusInfo->x());
    // Equal positions are allowed, since the labels are still empty and may take no width.
    QVERIFY(w->statusInfo->x() <= w->statusPort->x());
    QVERIFY(w->statusPort->x() <= w->statusError->x());
    QVERIFY(w->statusError->x() <= w->statusLink->x());
}

void TestProgramForm::motionTableConstruction()
{
    ProgramFixture f;
    QTableWidget* t = f.window->tableWidget_moveSet;
    QCOMPARE(t, f.widget<QTableWidget>("tableWidget_moveSet"));
    QCOMPARE(t->rowCount(), 2);
    QCOMPARE(t->columnCount(), 9);
    QVERIFY(t->horizontalHeader()->isHidden());
    QVERIFY(t->verticalHeader()->isHidden());
    QVERIFY(t->showGrid());
    QCOMPARE(t->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(t->focusPolicy(), Qt::NoFocus);
    QCOMPARE(t->frameShape(), QFrame::NoFrame);
    // Titles in row 0 are read-only and values in row 1 editable. The items are checked for null
    // first because item() returns null for a cell never filled.
    for (int c = 0; c < 9; ++c) {
        QTableWidgetItem* title = t->item(0, c);
        QTableWidgetItem* value = t->item(1, c);
        QVERIFY(title && value);
        QCOMPARE(title->background().color(), QColor(231, 238, 251));
        // The colour alone is not enough: a brush with the style NoBrush has a colour but paints
        // nothing.
        QCOMPARE(title->background().style(), Qt::SolidPattern);
        QVERIFY(!(title->flags() & Qt::ItemIsEditable));
        QVERIFY(value->flags() & Qt::ItemIsEditable);
    }
    // The first resize put the selector and the buttons into their cells.
    QCOMPARE(t->cellWidget(1, 0), f.window->patternCombo);
    QCOMPARE(t->cellWidget(0, 7), f.window->startButton);
    QCOMPARE(t->cellWidget(1, 7), f.window->stopButton);
    // Each button starts in column 7 and covers column 8 as well, so the nine columns are seven
    // settings and one double-width button cell.
    QCOMPARE(t->columnSpan(0, 7), 2);
    QCOMPARE(t->columnSpan(1, 7), 2);
    const QString style = QStringLiteral(
        "QPushButton{min-width:1px; max-width:200px;min-height:1px; max-height:200px;}");
    QCOMPARE(f.window->startButton->styleSheet(), style);
    QCOMPARE(f.window->stopButton->styleSheet(), style);
}

void TestProgramForm::motionTableTexts()
{
    ProgramFixture f;
    QTableWidget* t = f.window->tableWidget_moveSet;
    const QStringList titles{"运动形式", "最大位置", "最小位置", "时间间隔/ms", "波形周期/ms",
                             "设置运行次数", "实际运行次数"};
    // Starts at column 1, as column 0 of the value row holds the selector; hence the c - 1 below.
    // Column 4, the wave period, takes defaults[3], "5000".
    const QStringList defaults{"2000", "0", "2000", "5000", "20", "0"};
    for (int c = 0; c < 7; ++c)
        QCOMPARE(t->item(0, c)->text(), titles[c]);
    for (int c = 1; c < 7; ++c)
        QCOMPARE(t->item(1, c)->text(), defaults[c - 1]);
    QStringList patterns;
    for (int i = 0; i < f.window->patternCombo->count(); ++i)
        patterns << f.window->patternCombo->itemText(i);
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into more macro arguments.
    QCOMPARE(patterns, (QStringList{"往复运行", "三角波跟随", "正弦波跟随", "抛物线跟随"}));
    QCOMPARE(f.window->patternCombo->currentIndex(), 0);
    QCOMPARE(f.window->startButton->text(), QStringLiteral("开始"));
    QCOMPARE(f.window->stopButton->text(), QStringLiteral("停止"));

    // A language switch puts the defaults and the selector back.
    t->item(1, 1)->setText(QStringLiteral("1500"));
    f.window->patternCombo->setCurrentIndex(2);
    // Shows that the period column is visible before the switch, so that finding it hidden
    // afterwards is the work of the reset to pattern 0.
    QVERIFY(!t->isColumnHidden(4));
    // Chinese is already up here, so the reset comes with the call itself and does not depend on a
    // change of language.
    f.window->menu_Chinese();
    QCOMPARE(t->item(1, 1)->text(), QStringLiteral("2000"));
    QCOMPARE(f.window->patternCombo->currentIndex(), 0);
    QVERIFY(t->isColumnHidden(4));
}

void TestProgramForm::patternLayouts_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("periodHidden");
    QTest::addColumn<QList<int>>("widths");   // columns 0..6; -1 not checked (hidden)
    // Both sets of widths add up to 820 px: 220+100+100+120+150+130 without the period column, and
    // 200+90+90+100+120+120+100 with it. The button columns therefore start at the same place in
    // every pattern; a change to one width needs a matching change in another.
    QTest::newRow("reciprocating") << 0 << true << QList<int>{220, 100, 100, 120, -1, 150, 130};
    QTest::newRow("triangle") << 1 << false << QList<int>{200, 90, 90, 100, 120, 120, 100};
    QTest::newRow("sine") << 2 << false << QList<int>{200, 90, 90, 100, 120, 120, 100};
    QTest::newRow("parabola") << 3 << false << QList<int>{200, 90, 90, 100, 120, 120, 100};
}

void TestProgramForm::patternLayouts()
{
    QFETCH(int, index);
    QFETCH(bool, periodHidden);
    QFETCH(QList<int>, widths);
    ProgramFixture f;
    QTableWidget* t = f.window->tableWidget_moveSet;
    // Start from another pattern so that the selector's change applies this one.
    f.window->patternCombo->setCurrentIndex(index == 1 ? 2 : 1);
    // Row 0 goes from 1 back to 0, so the period column has to be hidden again after it was shown.
    f.window->patternCombo->setCurrentIndex(index);
    QCOMPARE(t->isColumnHidden(4), periodHidden);
    for (int c = 0; c < 7; ++c) {
        if (widths[c] >= 0)
            QCOMPARE(t->columnWidth(c), widths[c]);
    }
    // An index outside the patterns changes nothing.
    f.window->moveStyle_set(7);
    QCOMPARE(t->isColumnHidden(4), periodHidden);
    QCOMPARE(t->columnWidth(0), widths[0]);
}

void TestProgramForm::languageHandOver()
{
    ProgramFixture f;
    f.window->menu_English();
    QCOMPARE(Language_set, 1);
    // The cast is needed because QCOMPARE wants both sides to have the same type.
    QCOMPARE(f.window->liveChart->language, int(LANGUAGE_ENGLISH));
    QCOMPARE(f.window->liveChart->p_checkBox[0]->text(), QStringLiteral("SetPos"));
    QCOMPARE(f.window->paraTable->pushButton_read->text(), QStringLiteral("Read"));
    QCOMPARE(f.window->paraTable->p_tableWidget->item(0, 0)->text(), QStringLiteral("ID"));
    // The way back shows that the texts are replaced on each switch, and it leaves Language_set,
    // which is not a member of the window, at 0.
    f.window->menu_Chinese();
    QCOMPARE(Language_set, 0);
    QCOMPARE(f.window->liveChart->p_checkBox[0]->text(), QStringLiteral("目标位置"));
    QCOMPARE(f.window->paraTable->pushButton_read->text(), QStringLiteral("读取"));
}

// The .moc file has to be included here because a class with Q_OBJECT is defined in a .cpp file;
// without it the class's meta-object code would be missing at link time.
QTEST_MAIN(TestProgramForm)
#include "tst_program_form.moc"
