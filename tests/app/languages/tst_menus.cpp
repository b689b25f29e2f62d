// The menu bar (both builds, icons, shortcuts, the rebuild on every switch), the windows
// its entries open, and what a switch hands to the chart, the tables and the help window.
// Runs beside both translation files.

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextBrowser>
#include <QtTest>

#include <algorithm>

#include "CChart_Kst.h"
#include "CParaTable_Kst.h"
#include "ProgramFixture.h"
#include "ProgramLanguage.h"
#include "about.h"
#include "firmware_update.h"
#include "form_connect.h"
#include "form_connect_mult.h"
#include "help.h"
#include "mainwindow.h"
#include "testfun.h"

namespace {
// Expected look of one menu entry in both language builds. The texts are UTF-8 and the icon path
// and shortcut Latin-1, so menuBar() decodes them differently. A null icon selects the check that
// the action has no icon at all, while an empty shortcut simply becomes an empty QKeySequence.
struct EntryText
{
    const char* chinese;
    const char* english;
    const char* icon;       // null: none
    const char* shortcut;   // empty: none
};

// One expected menu of the bar. menuBar() compares by index, so the position in kBar is the
// position in the bar, and the order of entries is their order in the menu.
struct MenuText
{
    const char* chinese;
    const char* english;
    QList<EntryText> entries;
};

// With both files installed the Chinese build shows the Chinese file's texts, the English
// build the English sources (the English file has no translation for them).
const QList<MenuText> kBar = {
    {"连接设备", "Connect device",
     {{"连接", "Connect", ":/image/connect.png", "Ctrl+S"},
      {"连接多个", "Connect Multi", ":/image/connect.png", ""}}},
    {"语言(Language)", "Language(语言)",
     {{"中文(Chinese)", "Chinese(中文)", ":/image/Cn.png", "Ctrl+C"},
      {"英文(English)", "English(英文)", ":/image/En.png", "Ctrl+E"}}},
    {"帮助", "Help",
     {{"帮助", "Help", ":/image/question.png", "Ctrl+H"},
      {"关于", "Abount", ":/image/about.png", "Ctrl+A"}}},
    {"调试与测试", "Debug&Test", {{"通讯命令测试", "Command test", ":/image/Test.png", "Ctrl+T"}}},
    {"固件升级", "Firmware update", {{"固件升级", "Firmware update", nullptr, ""}}},
};

QMenuBar* bar(const ProgramFixture& f)
{
    return f.widget<QMenuBar>("menubar");
}

// Returns the menus in bar order and leaves out actions without a submenu. Menus of a replaced
// build still count until their deferred deletion has run, so a test that relies on positions or
// on a count has to know whether that has happened.
QList<QMenu*> barMenus(const ProgramFixture& f)
{
    QList<QMenu*> out;
    for (QAction* a : bar(f)->actions())
        if (a->menu())
            out << a->menu();
    return out;
}

// QIcon has no equality operator, so icons are compared by their pixels. Rendering both sides at
// 16x16 lets two icons loaded separately from the same resource compare equal.
QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage();
}

// An entry of the current build by the main window's member name.
QAction* entryAction(MainWindow* w, const QString& name)
{
    // The map is filled anew on each call, so it yields the actions of the build that exists now.
    // An action pointer kept from before a switch belongs to the replaced build. An unknown name
    // gives null.
    const QMap<QString, QAction*> entries{
        {"connectAction", w->connectAction}, {"connectMultAction", w->connectMultAction},
        {"chineseAction", w->chineseAction}, {"englishAction", w->englishAction},
        {"helpAction", w->helpAction},       {"aboutAction", w->aboutAction},
        {"testAction", w->testAction},       {"firmwareAction", w->firmwareAction}};
    return entries.value(name);
}

// The newest window that the entry opened, as the main window remembers it.
QWidget* newestWindow(MainWindow* w, const QString& entry)
{
    // The upcasts to QWidget* need the complete window classes, hence their headers at the top.
    // The two language entries open no window and have no row here, so they give null.
    const QMap<QString, QWidget*> newest{{"connectAction", w->searchDialog},
                                         {"connectMultAction", w->rangeSearchDialog},
                                         {"helpAction", w->helpWindow},
                                         {"aboutAction", w->aboutWindow},
                                         {"testAction", w->testWindow},
                                         {"firmwareAction", w->firmwareDialog}};
    return newest.value(entry);
}

// Delivers pending deleteLater() requests at once for all objects, since the receiver is null. The
// event type must be named: a plain sendPostedEvents() from a test body would leave such deletions
// waiting for the event loop.
void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Hides every window but the main one, so that a modal dialog no longer blocks it.
void hideOtherWindows(QWidget* main)
{
    // Menus are top-level widgets too and are skipped. The windows are hidden rather than closed,
    // so no close event reaches them and they stay alive as children of the main window.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main && w->isVisible() && !qobject_cast<QMenu*>(w))
            w->hide();
}
}

// QtTest runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Each test body builds its own ProgramFixture, so rows don't share a main window.
class TestMenus : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void menuBar_data();
    void menuBar();
    void previousBuildStaysUntilDeferredDeletion();
    void sameLanguageAgainEndsWithFiveMenus();
    void shortcuts_data();
    void shortcuts();
    void entriesOpenWindows_data();
    void entriesOpenWindows();
    void helpClicksOpenMoreAndSwitchReachesNewest();
    void openWindowsKeepTheirTexts();
    void windowsOpenedInEachLanguage_data();
    void windowsOpenedInEachLanguage();
    void chartAndTablesChangeLanguage();
};

// Runs before every test function and every data row. Language_set is a global that outlives the
// fixture, so without the reset a value left by an English row would still be there when the next
// fixture is built.
void TestMenus::init()
{
    Language_set = 0;
}

void TestMenus::menuBar_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("Chinese") << 0;
    QTest::newRow("English") << 1;
}

void TestMenus::menuBar()
{
    QFETCH(int, language);
    ProgramFixture f;
    // Only the English row switches. The Chinese row checks the menu bar just as start-up leaves
    // it.
    if (language == 1)
        f.window->menu_English();
    // Removes replaced builds first. Otherwise their menus would still stand in the bar and
    // neither the count nor the indices below would match kBar.
    runDeferredDeletes();

    const QList<QMenu*> menus = barMenus(f);
    // QCOMPARE leaves the function on a mismatch, so this check also keeps menus.at(m) below
    // within range. The entry count further down does the same for actions and want.entries.
    QCOMPARE(menus.size(), kBar.size());
    for (int m = 0; m < kBar.size(); ++m) {
        const MenuText& want = kBar.at(m);
        QMenu* menu = menus.at(m);
        QCOMPARE(menu->title(), QString::fromUtf8(language ? want.english : want.chinese));
        // A menu has no parent, so no parent object deletes it. Its actions belong to the window
        // instead, so deleting a menu doesn't delete them, and a rebuild has to dispose of both.
        QCOMPARE(menu->parent(), nullptr);
        const QList<QAction*> actions = menu->actions();
        QCOMPARE(actions.size(), want.entries.size());
        for (int e = 0; e < actions.size(); ++e) {
            const EntryText& entry = want.entries.at(e);
            QAction* a = actions.at(e);
            QCOMPARE(a->text(), QString::fromUtf8(language ? entry.english : entry.chinese));
            QCOMPARE(a->parent(), f.window);
            QCOMPARE(a->shortcut(), QKeySequence(QString::fromLatin1(entry.shortcut)));
            if (entry.icon)
                QCOMPARE(iconImage(a->icon()), iconImage(QIcon(QString::fromLatin1(entry.icon))));
            else
                QVERIFY(a->icon().isNull());
        }
    }
    // The window keeps the current build.
    QCOMPARE(f.window->connectMenu, menus.at(0));
    QCOMPARE(f.window->firmwareMenu, menus.at(4));
    QCOMPARE(f.window->connectAction, menus.at(0)->actions().at(0));
    QCOMPARE(f.window->aboutAction, menus.at(2)->actions().at(1));
    QCOMPARE(f.window->testAction, menus.at(3)->actions().at(0));
}

// Covers the time between a switch and the next deferred deletion, when two builds exist side by
// side but only the new one may react.
void TestMenus::previousBuildStaysUntilDeferredDeletion()
{
    ProgramFixture f;
    // Leaves exactly one build in the bar, so that the count after the switch is five old menus
    // plus five new ones.
    runDeferredDeletes();
    // QPointer turns null when its object is destroyed, so the deletion can be checked later
    // without touching freed memory.
    QPointer<QMenu> oldMenu = f.window->helpMenu;
    QPointer<QAction> oldHelp = f.window->helpAction;

    f.window->menu_English();
    QCOMPARE(barMenus(f).size(), 10);
    QVERIFY(oldHelp);
    // The old entry no longer reaches its slot.
    oldHelp->trigger();
    // Null here means two things: no help window was opened before, and the old action, though
    // still alive, is cut off from the window.
    QCOMPARE(f.window->helpWindow, nullptr);

    runDeferredDeletes();
    QVERIFY(!oldHelp);
    QVERIFY(!oldMenu);
    QCOMPARE(barMenus(f).size(), 5);
    // The counterpart to the trigger above: the action of the new build does open the help window.
    f.window->helpAction->trigger();
    QVERIFY(f.window->helpWindow);
}

// Choosing the language already shown is no shortcut: menu_Chinese() still rebuilds all menus and
// loads its file again, yet the bar must end with the same titles in the same order.
void TestMenus::sameLanguageAgainEndsWithFiveMenus()
{
    ProgramFixture f;
    runDeferredDeletes();
    QStringList before;
    for (QMenu* m : barMenus(f))
        before << m->title();
    // Used only for comparison, never dereferenced after the rebuild. The new menu is created
    // while the old one still exists, so the two can't share an address and the inequality below
    // is reliable.
    QMenu* firstBuild = f.window->connectMenu;
    // The translators are children of the window. Only the growth by one is checked, so the test
    // doesn't depend on how many start-up installs.
    const int translators = f.window->findChildren<QTranslator*>().size();

    f.window->menu_Chinese();
    runDeferredDeletes();
    QStringList after;
    for (QMenu* m : barMenus(f))
        after << m->title();
    QCOMPARE(after, before);
    QVERIFY(f.window->connectMenu != firstBuild);
    // The file loaded again: one more translator.
    QCOMPARE(f.window->findChildren<QTranslator*>().size(), translators + 1);
}

// Rows for the entries of kBar that have a shortcut. The key is given without its modifier, as
// shortcuts() adds Control to each.
void TestMenus::shortcuts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("entry");
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << "connectAction";
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << "chineseAction";
    QTest::newRow("Ctrl+E") << int(Qt::Key_E) << "englishAction";
    QTest::newRow("Ctrl+H") << int(Qt::Key_H) << "helpAction";
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << "aboutAction";
    QTest::newRow("Ctrl+T") << int(Qt::Key_T) << "testAction";
}

void TestMenus::shortcuts()
{
    QFETCH(int, key);
    QFETCH(QString, entry);
    ProgramFixture f;
    runDeferredDeletes();
    f.window->activateWindow();
    // Shortcuts of a window's actions fire only while that window is active. Without the wait the
    // key press could arrive too early and no spy would count anything.
    QVERIFY(QTest::qWaitForWindowActive(f.window));

    const QStringList names{"connectAction", "chineseAction", "englishAction",
                            "helpAction",    "aboutAction",   "testAction"};
    // All spies are attached before the key press. A language shortcut rebuilds the menus, after
    // which entryAction() would return new actions that never fired, so results are read by index
    // from this list. QSignalSpy can't be copied, hence the shared pointers.
    QList<QSharedPointer<QSignalSpy>> spies;
    for (const QString& name : names)
        spies << QSharedPointer<QSignalSpy>::create(entryAction(f.window, name), &QAction::triggered);

    QTest::keyClick(f.window, Qt::Key(key), Qt::ControlModifier);
    // Only the entry of the shortcut fired.
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(spies.at(i)->count(), names.at(i) == entry ? 1 : 0);

    // Neither "连接多个" nor the firmware entry has one.
    QVERIFY(f.window->connectMultAction->shortcut().isEmpty());
    QVERIFY(f.window->firmwareAction->shortcut().isEmpty());
    // Some of the shortcuts open a window, and the one of Ctrl+S is application-modal.
    hideOtherWindows(f.window);
}

// The class name is compared with the one in the meta object, so it must match the spelling of the
// C++ class exactly.
void TestMenus::entriesOpenWindows_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("modality");
    QTest::newRow("连接") << "connectAction" << "form_connect" << int(Qt::ApplicationModal);
    QTest::newRow("连接多个") << "connectMultAction" << "form_connect_mult"
                          << int(Qt::ApplicationModal);
    QTest::newRow("帮助") << "helpAction" << "Help" << int(Qt::NonModal);
    QTest::newRow("关于") << "aboutAction" << "about" << int(Qt::NonModal);
    QTest::newRow("通讯命令测试") << "testAction" << "testFun" << int(Qt::NonModal);
    QTest::newRow("固件升级") << "firmwareAction" << "Firmware_update" << int(Qt::ApplicationModal);
}

// Triggers each entry twice to show that a second click opens a further window instead of raising
// or replacing the first.
void TestMenus::entriesOpenWindows()
{
    QFETCH(QString, entry);
    QFETCH(QString, className);
    QFETCH(int, modality);
    ProgramFixture f;
    runDeferredDeletes();
    MainWindow* w = f.window;

    // If the second click deleted the first window, this pointer would turn null and the check for
    // earlier windows would fail.
    QPointer<QWidget> previous;
    for (int click = 1; click <= 2; ++click) {
        // trigger() calls the action directly, so the second pass works although a modal dialog
        // from the first may still be open. It also has to return with the window shown, so the
        // slots must not block in a nested exec().
        entryAction(w, entry)->trigger();
        QWidget* opened = newestWindow(w, entry);
        QVERIFY(opened);
        QVERIFY(opened != previous);
        QCOMPARE(QString::fromLatin1(opened->metaObject()->className()), className);
        QCOMPARE(opened->parentWidget(), w);
        // Having a parent normally embeds a widget. These windows belong to the main window and
        // must still be top-level.
        QVERIFY(opened->isWindow());
        QVERIFY(opened->isVisible());
        QCOMPARE(int(opened->windowModality()), modality);
        // Earlier windows stay open.
        if (click > 1)
            QVERIFY(previous && previous->isVisible());
        const QList<QWidget*> children = w->findChildren<QWidget*>();
        // Counts by exact class name, so the expected number equals the click: 1 after the first
        // pass, 2 after the second. The cast gives both sides of QCOMPARE the same type.
        QCOMPARE(std::count_if(children.begin(), children.end(),
                               [&className](QWidget* c) {
                                   return className == QLatin1String(c->metaObject()->className());
                               }),
                 qsizetype(click));
        previous = opened;
    }
    hideOtherWindows(w);
}

// The main window remembers only the help window opened last. With three open, a switch must
// refill the third and leave the first two alone.
void TestMenus::helpClicksOpenMoreAndSwitchReachesNewest()
{
    ProgramFixture f;
    runDeferredDeletes();
    QList<Help*> opened;
    for (int i = 0; i < 3; ++i) {
        f.window->helpAction->trigger();
        opened << f.window->helpWindow;
    }
    QCOMPARE(f.window->findChildren<Help*>().size(), 3);
    // The set drops duplicates, so a size of 3 proves three different objects. The text "stale"
    // then marks each one, to reveal which of them the switch rewrites.
    QCOMPARE(QSet<Help*>(opened.begin(), opened.end()).size(), 3);
    for (Help* h : opened)
        h->findChild<QTextBrowser*>("textBrowser")->setPlainText("stale");

    f.window->menu_English();
    QCOMPARE(opened.at(0)->findChild<QTextBrowser*>("textBrowser")->toPlainText(), QStringLiteral("stale"));
    QCOMPARE(opened.at(1)->findChild<QTextBrowser*>("textBrowser")->toPlainText(), QStringLiteral("stale"));
    // The expected phrase is Chinese although the switch was to English.
    QVERIFY(opened.at(2)->findChild<QTextBrowser*>("textBrowser")->toPlainText().contains("帮助文档说明"));
}

// A window takes its texts when it is built. A switch doesn't retranslate one that is already
// open; it only affects windows opened afterwards.
void TestMenus::openWindowsKeepTheirTexts()
{
    ProgramFixture f;
    f.window->aboutAction->trigger();
    about* before = f.window->aboutWindow;
    QCOMPARE(before->windowTitle(), QStringLiteral("关于"));

    f.window->menu_English();
    QCOMPARE(before->windowTitle(), QStringLiteral("关于"));
    // A window opened later is built under the translators installed by then.
    f.window->aboutAction->trigger();
    // Both windows exist at this point, so different addresses mean a second window and not the
    // first one with a new title.
    QVERIFY(f.window->aboutWindow != before);
    QCOMPARE(f.window->aboutWindow->windowTitle(), QStringLiteral("About"));
}

void TestMenus::windowsOpenedInEachLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("object");     // empty: the window itself
    QTest::addColumn<QString>("text");
    // Chinese: the Chinese file, newest after start-up; English: the English file.
    QTest::newRow("search title cn") << 0 << "connectAction" << "" << "搜索连接驱动器";
    QTest::newRow("search title en") << 1 << "connectAction" << "" << "Search and connect";
    QTest::newRow("search port cn") << 0 << "connectAction" << "label" << "COM";
    QTest::newRow("search rate en") << 1 << "connectAction" << "label_2" << "Baud rate";
    QTest::newRow("search button en") << 1 << "connectAction" << "Button_search" << "Search";
    QTest::newRow("range title cn") << 0 << "connectMultAction" << "" << "搜索设备";
    QTest::newRow("range title en") << 1 << "connectMultAction" << "" << "Search";
    QTest::newRow("range ids en") << 1 << "connectMultAction" << "label_3" << "ID range";
    QTest::newRow("range text en") << 1 << "connectMultAction" << "lineEdit_ID" << "1-10";
    QTest::newRow("firmware title cn") << 0 << "firmwareAction" << "" << "固件升级";
    QTest::newRow("firmware title en") << 1 << "firmwareAction" << "" << "Firmware Update";
    QTest::newRow("firmware port cn") << 0 << "firmwareAction" << "label" << "COM";
    QTest::newRow("firmware port en") << 1 << "firmwareAction" << "label" << "COM";
    QTest::newRow("firmware file en") << 1 << "firmwareAction" << "Button_OpenFile" << "Choose file";
    QTest::newRow("firmware open en") << 1 << "firmwareAction" << "Button_openCom" << "Open";
    QTest::newRow("test title en") << 1 << "testAction" << "" << "MainWindow";
    QTest::newRow("test start cn") << 0 << "testAction" << "btn_start" << "开始测试";
    QTest::newRow("test start en") << 1 << "testAction" << "btn_start" << "Begin test";
    // Neither translation file has a translation for this title, so the source text shows in the
    // English build too.
    QTest::newRow("help title en") << 1 << "helpAction" << "" << "帮助";
    QTest::newRow("about title en") << 1 << "aboutAction" << "" << "About";
}

void TestMenus::windowsOpenedInEachLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, entry);
    QFETCH(QString, object);
    QFETCH(QString, text);
    ProgramFixture f;
    MainWindow* w = f.window;
    if (language == 1)
        w->menu_English();
    // No deferred deletion is needed before this: entryAction() reads the window's members, which
    // already point to the new build, even if the old menus are still in the bar.
    entryAction(w, entry)->trigger();
    QWidget* opened = newestWindow(w, entry);
    QVERIFY(opened);
    if (object.isEmpty()) {
        QCOMPARE(opened->windowTitle(), text);
    } else {
        QObject* o = opened->findChild<QObject*>(object);
        QVERIFY(o);
        // Reading the property by name serves labels, buttons and line edits alike, so a row needs
        // only the object name. An object without a text property would yield an empty string and
        // fail.
        QCOMPARE(o->property("text").toString(), text);
    }
    hideOtherWindows(w);
}

// Switches one window to English and back, so the same widgets must be retitled in place both
// times, unlike the windows opened from the menus.
void TestMenus::chartAndTablesChangeLanguage()
{
    ProgramFixture f;
    MainWindow* w = f.window;
    // Reads the cells at call time, so the same lambda gives the current titles after each switch.
    // The titles are the first seven cells of row 0.
    auto titles = [w] {
        QStringList out;
        for (int c = 0; c < 7; ++c)
            out << w->tableWidget_moveSet->item(0, c)->text();
        return out;
    };
    auto patterns = [w] {
        QStringList out;
        for (int i = 0; i < w->patternCombo->count(); ++i)
            out << w->patternCombo->itemText(i);
        return out;
    };

    w->menu_English();
    QCOMPARE(titles(), (QStringList{"Motion curve", "Max position", "Min position", "Interval/ms",
                                    "Period/ms", "Set the number of runs", "Operation times"}));
    QCOMPARE(patterns(), (QStringList{"Reciprocating at both ends", "Triangular wave", "sine wave",
                                      "Parabolic"}));
    QCOMPARE(w->startButton->text(), QStringLiteral("Start"));
    QCOMPARE(w->stopButton->text(), QStringLiteral("Stop"));
    // The English file gives this text for "X_axis length:", whereas it turns "时间轴范围:" into "Time
    // axis range:".
    QCOMPARE(w->liveChart->spinBox_range->prefix(), QStringLiteral("XAxis length:"));
    QCOMPARE(w->liveChart->spinBox_segments->prefix(), QStringLiteral("Num of segments:"));
    QCOMPARE(w->paraTable->pushButton_read->text(), QStringLiteral("Read"));

    // Back in Chinese the Chinese file's variants show.
    w->menu_Chinese();
    QCOMPARE(titles(), (QStringList{"运动形式", "最大位置", "最小位置", "时间间隔/ms", "波形周期/ms",
                                    "设置运行次数", "运行次数"}));
    // The Chinese file rewords its sources, for example "往复运行" to "往复运动". These values therefore
    // show that its translator answered and that the source text didn't just fall through.
    QCOMPARE(patterns(), (QStringList{"往复运动", "三角波", "正弦波", "抛物线"}));
    QCOMPARE(w->startButton->text(), QStringLiteral("开始"));
    QCOMPARE(w->liveChart->spinBox_range->prefix(), QStringLiteral("时间轴范围："));
    QCOMPARE(w->liveChart->spinBox_segments->prefix(), QStringLiteral("分段数："));
    QCOMPARE(w->paraTable->pushButton_read->text(), QStringLiteral("读取"));
}

// Supplies a main() with a QApplication, which widgets need. The moc include below is required
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
