// The help and about windows: form, the guide byte for byte, languages, the version line.

#include <QTextBrowser>
#include <QTranslator>
#include <QtTest>

#include "ProgramLanguage.h"
#include "about.h"
#include "help.h"

// These cases build the help and about windows directly, without the main window, and compare what
// their text browsers and titles hold with literals kept here. The shared input is the
// process-wide Language_set: a case sets it before constructing a window, because the constructor
// already chooses the text by it, and a guard puts it back afterwards. The expected guide is
// assembled from a table of indents and lines, then compared once with the raw helper text and
// once with what the browser displays. The last case goes through an installed translator instead
// of Language_set.
Q_DECLARE_METATYPE(LANGUAGE_SET)

namespace {
struct GuideLine
{
    // Number of spaces put in front of the text. The line end is not stored here; the comparison
    // appends CR LF to every entry.
    int indent;
    const char* text;
};

// 24 entries, in the order of the guide. The centred title is not among them, since it is the one
// line with trailing spaces.
const GuideLine kGuide[] = {
    {0, "1.连接设备："},
    {2, "菜单“搜索设备”->选择串口，波特率，ID范围，或者默认自动->单击搜索，成功搜索到设备后，主窗口的数据曲线窗口和底部状态栏都会有数据更新。"},
    {0, "2.状态信息监控："},
    {2, "连接驱动器后，数据曲线图会实时显示驱动器的位置、电流、受理值（RVF、RVSF系统）等状态信息，底部状态栏会显示驱动器温度、故障、以及连接状态等信息。"},
    {2, "曲线图顶部5个数据的数值显示以及是否显示曲线的复选框；"},
    {2, "曲线图上方有四个按钮可对实时曲线进行暂停、继续、清除以及恢复显示范围等操作；"},
    {2, "拖拽：在曲线图中，按住鼠标右键，可以拖拽曲线；"},
    {2, "缩放：在曲线图中，按住鼠标左键，可以选择一定区域进行放大显示；单击“恢复坐标轴范围”按钮，显示范围将恢复正常；"},
    {2, "数据轴范围设置：每个数据轴的数据范围可以通过数据轴上方和下方的文本框进行设置；"},
    {2, "时间轴的拖拽：当数据曲线暂停后，可以拖拽时间轴下方的滑块来拖拽时间轴；"},
    {0, "3.控制运动："},
    {2, "3.1拖拽滑块或者设置滑块右侧的文本框可控制驱动的推杆的位置。"},
    {2, "3.2设置位置滑块下方的表格可设置驱动器的周期往复运动。"},
    {6, "3.2.1选择往复运动形式后，设置相应的参数后，驱动型将以最快速度进行往复运动。"},
    {6, "3.2.2选择三角波或者正弦波跟随后，设置相应的参数后，驱动型将按着设置的波形进行运动。"},
    {2, "3.3通过位置滑块右侧的两个按钮可向驱动器发送清除故障和急停命令。"},
    {0, "4.参数设置"},
    {2, "4.1单击“读取参数”后，软件将在表格显示驱动器内部的参数。"},
    {2, "4.2驱动器ID，范围1-254。"},
    {2, "4.2串口波特率，保存后重启生效。"},
    {2, "4.3过流保护值，范围300-1500mA。"},
    {2, "4.4过温保护值，范围20-80℃。"},
    {2, "4.5回温启动值，范围20-60℃，注意过温保护值必须要比回温启动值高5℃，否则参数无效。"},
    {2, "4.6任何参数修改，都需要保存，否侧断电重启后失效。"},
};

// Restores the process-wide language after each case.
struct LanguageGuard
{
    // Read when the guard is constructed, so the guard has to be declared before the case assigns
    // Language_set.
    int saved = Language_set;
    // A failing QCOMPARE or QVERIFY returns from the test function at once. Restoring in the
    // destructor covers that way out too, so the next row does not start in the wrong language.
    ~LanguageGuard() { Language_set = saved; }
};
}

class TestHelpAbout : public QObject
{
    Q_OBJECT
private slots:
    void helpForm();
    void helpTextByteForByte();
    void helpShowsTheGuide_data();
    void helpShowsTheGuide();
    void helpSetLanguage_data();
    void helpSetLanguage();
    void aboutForm();
    void aboutVersionLine_data();
    void aboutVersionLine();
    void titlesUnderEnglishFile();
};

void TestHelpAbout::helpForm()
{
    Help help;
    QCOMPARE(help.objectName(), QStringLiteral("Help"));
    QCOMPARE(help.size(), QSize(958, 727));
    QCOMPARE(help.windowTitle(), QStringLiteral("帮助"));
    QVERIFY(!help.isModal());
    // findChildren searches the whole tree below the window, so a count of 1 also excludes
    // browsers nested deeper.
    const QList<QTextBrowser*> browsers = help.findChildren<QTextBrowser*>();
    QCOMPARE(browsers.size(), 1);
    QTextBrowser* b = browsers.first();
    QCOMPARE(b->objectName(), QStringLiteral("textBrowser"));
    QCOMPARE(b->geometry(), QRect(10, 10, 941, 711));
    QCOMPARE(b->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    QCOMPARE(b->sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
    QCOMPARE(b->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(b->sizeAdjustPolicy(), QAbstractScrollArea::AdjustToContents);
}

void TestHelpAbout::helpTextByteForByte()
{
    // The title line is 42 spaces, the title and 34 spaces. The trailing spaces are part of the
    // text, so trimming them would break the comparison.
    QByteArray expected = QByteArray(42, ' ') + "帮助文档说明" + QByteArray(34, ' ') + "\r\n";
    for (const GuideLine& line : kGuide)
        expected += QByteArray(line.indent, ' ') + line.text + "\r\n";

    const QByteArray text = Help::helpText().toUtf8();
    // One title and 24 guide lines make 25 line ends. Equal counts for the pair, for LF and for CR
    // mean that no CR or LF stands alone.
    QCOMPARE(text.count("\r\n"), 25);
    QCOMPARE(text.count('\n'), 25);
    QCOMPARE(text.count('\r'), 25);
    // The two end checks come before the full comparison, so a difference in the first or last
    // line is reported by itself.
    QVERIFY(text.startsWith(QByteArray(42, ' ') + "帮助文档说明" + QByteArray(34, ' ') + "\r\n"));
    QVERIFY(text.endsWith("  4.6任何参数修改，都需要保存，否侧断电重启后失效。\r\n"));
    QCOMPARE(text, expected);
}

void TestHelpAbout::helpShowsTheGuide_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("Chinese") << 0;
    QTest::newRow("English") << 1;
}

void TestHelpAbout::helpShowsTheGuide()
{
    QFETCH(int, language);
    LanguageGuard guard;
    Language_set = language;
    Help help;
    auto* b = help.findChild<QTextBrowser*>("textBrowser");
    QVERIFY(b);
    // The browser keeps paragraphs: each CR LF ends one, the last one an empty one.
    QString shown = Help::helpText();
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(b->toPlainText(), shown);
    QVERIFY(b->toHtml().contains(QStringLiteral("4.5回温启动值")));
}

void TestHelpAbout::helpSetLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("shown");
    QTest::newRow("Chinese") << 0 << true;
    QTest::newRow("English") << 1 << true;
    // Values other than 0 and 1 are legal input: the window is still built, but its browser stays
    // empty.
    QTest::newRow("2") << 2 << false;
    QTest::newRow("-1") << -1 << false;
}

void TestHelpAbout::helpSetLanguage()
{
    QFETCH(int, language);
    QFETCH(bool, shown);
    LanguageGuard guard;
    Language_set = language;
    Help help;
    auto* b = help.findChild<QTextBrowser*>("textBrowser");
    QVERIFY(b);
    QCOMPARE(b->toPlainText().isEmpty(), !shown);

    // The marker replaces whatever the constructor wrote. After set_language it tells a rewrite (0
    // and 1) from a call that leaves the browser alone (2 and -1).
    b->setPlainText(QStringLiteral("left as it is"));
    help.set_language(static_cast<LANGUAGE_SET>(language));
    if (shown)
        QVERIFY(b->toPlainText().startsWith(QString(42, QLatin1Char(' ')) + "帮助文档说明"));
    else
        QCOMPARE(b->toPlainText(), QStringLiteral("left as it is"));
}

void TestHelpAbout::aboutForm()
{
    about a;
    QCOMPARE(a.objectName(), QStringLiteral("about"));
    QCOMPARE(a.windowTitle(), QStringLiteral("关于"));
    QVERIFY(!a.isModal());
    QVERIFY(a.findChild<QTextBrowser*>("textBrowser"));
}

void TestHelpAbout::aboutVersionLine_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    // KST_PROJECT_VERSION must be a string literal, because it is joined to the text before it at
    // compile time. Both languages expect this same line.
    const QString line = QStringLiteral("RV_520 版本：V" KST_PROJECT_VERSION);
    QTest::newRow("Chinese") << 0 << line;
    QTest::newRow("English") << 1 << line;
    // A null QString compares equal to an empty one, so this row expects an empty browser.
    QTest::newRow("2") << 2 << QString();
}

void TestHelpAbout::aboutVersionLine()
{
    QFETCH(int, language);
    QFETCH(QString, text);
    LanguageGuard guard;
    Language_set = language;
    about a;
    auto* b = a.findChild<QTextBrowser*>("textBrowser");
    QVERIFY(b);
    QCOMPARE(b->toPlainText(), text);
}

void TestHelpAbout::titlesUnderEnglishFile()
{
    // The English file has no translation for the help window's title, and translates the
    // about window's.
    QTranslator en;
    QVERIFY(en.load(QStringLiteral(KST_QM_DIR "/English.qm")));
    // Installed before the windows are built, since the titles are looked up during construction.
    QVERIFY(QCoreApplication::installTranslator(&en));
    Help help;
    about a;
    // Taken out before the comparisons, so a failing one cannot return with the translator still
    // installed. The titles read below are the ones set during construction.
    QCoreApplication::removeTranslator(&en);
    QCOMPARE(help.windowTitle(), QStringLiteral("帮助"));
    QCOMPARE(a.windowTitle(), QStringLiteral("About"));
}

QTEST_MAIN(TestHelpAbout)
#include "tst_help_about.moc"
