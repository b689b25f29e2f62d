// The fonts of the program where the families it asks for are not installed: the named
// families become an installed CJK sans, and then the values of the spin boxes (the
// chart's range boxes among them) fit their boxes at the built size in both languages.

#include <QtTest>

#include <QAbstractSpinBox>
#include <QAction>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>

#include <memory>

#include "ProgramFixture.h"
#include "ProgramFonts.h"
#include "mainwindow.h"

class TestProgramFonts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void namedFamiliesResolveToTheFallback();
    void textsFitTheirBoxes_data();
    void textsFitTheirBoxes();

private:
    QString fallback;
};

void TestProgramFonts::initTestCase()
{
    fallback = ProgramFonts::installedFallback();
    if (fallback.isEmpty())
        QSKIP("no CJK sans installed (the set-up installs fonts-wqy-microhei)");
    ProgramFonts::install();
}

void TestProgramFonts::namedFamiliesResolveToTheFallback()
{
    const QStringList installed = QFontDatabase().families();
    for (const QString& family : ProgramFonts::namedFamilies()) {
        if (installed.contains(family, Qt::CaseInsensitive))
            continue;   // the real one is there and used
        QCOMPARE(QFontInfo(QFont(family, 8, 70, true)).family(), fallback);
    }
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
}

QTEST_MAIN(TestProgramFonts)
#include "tst_program_fonts.moc"
