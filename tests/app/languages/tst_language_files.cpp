// The language switch against the translation files that lie beside the program: built
// three times, beside both files, beside English.qm alone and beside none. Expectations
// follow Qt's lookup: the newest translator that has a translation answers, else the
// source text shows.

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

#include "ProgramFixture.h"
#include "ProgramLanguage.h"
#include "mainwindow.h"

namespace {
bool beside(const char* file)
{
    return QFile::exists(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(file));
}

// Counts the translators installed into the application.
class InstallCounter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::LanguageChange)
            ++count;
        return false;
    }
};
}

class TestLanguageFiles : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void filesBesideTheProgram();
    void titleAfterStart();
    void aboutEntryInTheEnglishBuild();
    void textsAfterChineseEnglishChinese_data();
    void textsAfterChineseEnglishChinese();
    void onlyLoadedTranslatorsStay();
};

void TestLanguageFiles::init()
{
    Language_set = 0;
}

void TestLanguageFiles::filesBesideTheProgram()
{
    // The build puts exactly this suite's files beside it.
    QStringList present = QDir(QCoreApplication::applicationDirPath()).entryList({"*.qm"}, QDir::Files, QDir::Name);
    QStringList expected = QString::fromLatin1(KST_QM_BESIDE).split(',', Qt::SkipEmptyParts);
    expected.sort();
    QCOMPARE(present, expected);
}

void TestLanguageFiles::titleAfterStart()
{
    ProgramFixture f;
    QCOMPARE(Language_set, 0);
    QCOMPARE(f.window->windowTitle(), beside("Chinese.qm") ? QStringLiteral("Kestro机器人-RV伺服电缸")
                                                           : QStringLiteral("Kestro机器人_RV伺服电缸"));
}

void TestLanguageFiles::aboutEntryInTheEnglishBuild()
{
    ProgramFixture f;
    f.window->menu_English();
    QCOMPARE(Language_set, 1);
    QCOMPARE(f.window->aboutAction->text(), QStringLiteral("Abount"));
}

void TestLanguageFiles::textsAfterChineseEnglishChinese_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("english");   // English file's text
    QTest::addColumn<QString>("chinese");   // Chinese file's text; null: no translation

    QTest::newRow("import button") << "pushButton_loadClibData" << "导入标定数据文件"
                                   << "Import calib data file" << QString();
    QTest::newRow("export button") << "pushButton_readClibData" << "导出标定数据文件"
                                   << "Export calib data file" << "导出标定数据文件";
    QTest::newRow("restore button") << "pushButton_rest" << "还原参数"
                                    << "Restore factory settings" << "还原参数";
    QTest::newRow("force zero") << "pushButton_0N" << "设为 0 N" << "Set Force 0  N" << "设置为0  N";
    QTest::newRow("monitor box") << "groupBox" << "监控" << "Monitor" << "监控";
    QTest::newRow("product") << "label_ProductInfo" << "RV系列伺服电缸" << "RV linear servo actuator"
                             << "RV系列伺服电缸";
    QTest::newRow("title") << "window" << "Kestro机器人_RV伺服电缸" << "Kestro robots RV actuator"
                           << "Kestro机器人-RV伺服电缸";
    // The menus of the Chinese build that the files translate (context QObject).
    QTest::newRow("connect menu") << "connectMenu" << "连接设备" << "Connect device" << "连接设备";
    QTest::newRow("language menu") << "languageMenu" << "语言(Language)" << "Language(语言)"
                                   << "语言(Language)";
    QTest::newRow("about entry") << "aboutAction" << "关于" << "About" << "关于";
    // Texts the files do not translate keep their source.
    QTest::newRow("connect entry") << "connectAction" << "连接" << QString() << QString();
    QTest::newRow("help menu") << "helpMenu" << "帮助" << QString() << QString();
    QTest::newRow("debug menu") << "testMenu" << "调试与测试" << QString() << QString();
}

void TestLanguageFiles::textsAfterChineseEnglishChinese()
{
    QFETCH(QString, what);
    QFETCH(QString, source);
    QFETCH(QString, english);
    QFETCH(QString, chinese);
    ProgramFixture f;
    MainWindow* w = f.window;
    w->menu_English();
    w->menu_Chinese();
    QCOMPARE(Language_set, 0);

    QString shown;
    if (what == "window")
        shown = w->windowTitle();
    else if (what == "connectMenu")
        shown = w->connectMenu->title();
    else if (what == "languageMenu")
        shown = w->languageMenu->title();
    else if (what == "helpMenu")
        shown = w->helpMenu->title();
    else if (what == "testMenu")
        shown = w->testMenu->title();
    else if (what == "aboutAction")
        shown = w->aboutAction->text();
    else if (what == "connectAction")
        shown = w->connectAction->text();
    else if (auto* b = f.widget<QPushButton>(what))
        shown = b->text();
    else if (auto* g = f.widget<QGroupBox>(what))
        shown = g->title();
    else if (auto* l = f.widget<QLabel>(what))
        shown = l->text();
    else
        QFAIL("no such text");

    // Newest first: the Chinese file (when it loaded), then the English one.
    QString expected = source;
    if (beside("Chinese.qm") && !chinese.isNull())
        expected = chinese;
    else if (beside("English.qm") && !english.isNull())
        expected = english;
    QCOMPARE(shown, expected);
}

void TestLanguageFiles::onlyLoadedTranslatorsStay()
{
    InstallCounter installs;
    qApp->installEventFilter(&installs);
    ProgramFixture f;
    f.window->menu_English();
    f.window->menu_Chinese();
    f.window->menu_Chinese();
    qApp->removeEventFilter(&installs);

    const int loads = (beside("Chinese.qm") ? 3 : 0) + (beside("English.qm") ? 1 : 0);
    QCOMPARE(installs.count, loads);
    // A translator whose file did not load was not kept.
    QCOMPARE(f.window->findChildren<QTranslator*>().size(), loads);
}

QTEST_MAIN(TestLanguageFiles)
#include "tst_language_files.moc"
