// The help and about windows: form, the guide byte for byte, languages, the version line.

#include <QCryptographicHash>
#include <QTextBrowser>
#include <QTranslator>
#include <QtTest>

#include "ProgramLanguage.h"
#include "about.h"
#include "help.h"

Q_DECLARE_METATYPE(LANGUAGE_SET)

namespace {
QTextBrowser* browser(QWidget* window)
{
    return window->findChild<QTextBrowser*>(QStringLiteral("textBrowser"));
}

// Restores the process-wide language after each case.
struct LanguageGuard
{
    int saved = Language_set;
    ~LanguageGuard() { Language_set = saved; }
};
}

class TestHelpAbout : public QObject
{
    Q_OBJECT
private slots:
    void helpForm();
    void helpTextByteForByte();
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
    const QByteArray text = Help::helpText().toUtf8();
    // Every line ends with CR LF, and nothing else breaks a line.
    QCOMPARE(text.count("\r\n"), 25);
    QCOMPARE(text.count('\n'), 25);
    QCOMPARE(text.count('\r'), 25);
    QVERIFY(text.endsWith("\r\n"));
    QList<QByteArray> lines = text.split('\n');
    QCOMPARE(lines.takeLast(), QByteArray());

    // The centred title, then the leading spaces of lines 2 to 25.
    QCOMPARE(lines.first(), QByteArray(42, ' ') + "帮助文档说明" + QByteArray(34, ' ') + "\r");
    const int indents[24] = {0, 2, 0, 2, 2, 2, 2, 2, 2, 2, 0, 2, 2, 6, 6, 2, 0, 2, 2, 2, 2, 2, 2, 2};
    for (int i = 0; i < 24; ++i) {
        const QByteArray& line = lines.at(i + 1);
        int spaces = 0;
        while (spaces < line.size() && line.at(spaces) == ' ')
            ++spaces;
        QCOMPARE(spaces, indents[i]);
        QVERIFY(!line.chopped(1).endsWith(' '));
    }
    QVERIFY(lines.at(1).startsWith("1.连接设备："));
    QVERIFY(lines.at(24).startsWith("  4.6任何参数修改"));

    // The whole text, byte for byte.
    QCOMPARE(text.size(), 2238);
    QCOMPARE(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex(),
             QByteArray("d4bc7978c3544314afe38663131655a59318359280e77522700df48a33e219cf"));
}

void TestHelpAbout::helpSetLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("shown");
    QTest::newRow("Chinese") << 0 << true;
    QTest::newRow("English") << 1 << true;
    QTest::newRow("2") << 2 << false;
    QTest::newRow("-1") << -1 << false;
}

void TestHelpAbout::helpSetLanguage()
{
    QFETCH(int, language);
    QFETCH(bool, shown);
    // The browser keeps paragraphs: each CR LF ends one, the last one an empty one.
    QString guide = Help::helpText();
    guide.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    // The constructor reads the process-wide value.
    LanguageGuard guard;
    Language_set = language;
    Help help;
    QTextBrowser* b = browser(&help);
    QVERIFY(b);
    QCOMPARE(b->toPlainText(), shown ? guide : QString());

    b->setPlainText(QStringLiteral("left as it is"));
    help.set_language(static_cast<LANGUAGE_SET>(language));
    QCOMPARE(b->toPlainText(), shown ? guide : QStringLiteral("left as it is"));
}

void TestHelpAbout::aboutForm()
{
    about a;
    QCOMPARE(a.objectName(), QStringLiteral("about"));
    QCOMPARE(a.windowTitle(), QStringLiteral("关于"));
    QVERIFY(!a.isModal());
    QVERIFY(browser(&a));
}

void TestHelpAbout::aboutVersionLine_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    const QString line = QStringLiteral("RV_520 版本：V" KST_PROJECT_VERSION);
    QTest::newRow("Chinese") << 0 << line;
    QTest::newRow("English") << 1 << line;
    QTest::newRow("2") << 2 << QString();
}

void TestHelpAbout::aboutVersionLine()
{
    QFETCH(int, language);
    QFETCH(QString, text);
    LanguageGuard guard;
    Language_set = language;
    about a;
    QVERIFY(browser(&a));
    QCOMPARE(browser(&a)->toPlainText(), text);
}

void TestHelpAbout::titlesUnderEnglishFile()
{
    // The English file has no translation for the help window's title, and translates the
    // about window's.
    QTranslator en;
    QVERIFY(en.load(QStringLiteral(KST_QM_DIR "/English.qm")));
    QVERIFY(QCoreApplication::installTranslator(&en));
    Help help;
    about a;
    QCoreApplication::removeTranslator(&en);
    QCOMPARE(help.windowTitle(), QStringLiteral("帮助"));
    QCOMPARE(a.windowTitle(), QStringLiteral("About"));
}

QTEST_MAIN(TestHelpAbout)
#include "tst_help_about.moc"
