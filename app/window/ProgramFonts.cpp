#include "ProgramFonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace ProgramFonts {

namespace {

QString firstInstalled(const QStringList& candidates)
{
    const QStringList installed = QFontDatabase().families();
    for (const QString& family : candidates) {
        if (installed.contains(family, Qt::CaseInsensitive))
            return family;
    }
    return QString();
}

void installInterfaceFont(const QString& cjk)
{
    const QString standIn = installedInterfaceStandIn();
    if (standIn.isEmpty())
        return;
    const QString systemFamily = QFontInfo(QApplication::font()).family();
    // Windows' own font stays, and so does the stand-in once it is in place.
    if (windowsInterfaceFamilies().contains(systemFamily, Qt::CaseInsensitive)
        || systemFamily.compare(standIn, Qt::CaseInsensitive) == 0)
        return;
    // The stand-in has no "℃" and no Chinese; the system's sans draws the symbols (the CJK
    // sans may have them as empty glyphs, WenQuanYi's "℃" is one), the CJK sans the rest.
    QStringList families = {standIn, systemFamily};
    if (!cjk.isEmpty() && cjk.compare(systemFamily, Qt::CaseInsensitive) != 0)
        families << cjk;
    QFont font(standIn, kInterfacePointSize);
    font.setFamilies(families);
    QApplication::setFont(font);
}

} // namespace

QStringList namedFamilies()
{
    return {QStringLiteral("Alibaba Sans"), QStringLiteral("宋体")};
}

QString installedFallback()
{
    return firstInstalled({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                           QStringLiteral("Source Han Sans SC"), QStringLiteral("WenQuanYi Zen Hei"),
                           QStringLiteral("Droid Sans Fallback")});
}

QStringList windowsInterfaceFamilies()
{
    return {QStringLiteral("MS Shell Dlg 2"), QStringLiteral("MS Shell Dlg"),
            QStringLiteral("Tahoma"), QStringLiteral("Segoe UI"),
            QStringLiteral("Microsoft YaHei UI"), QStringLiteral("Microsoft YaHei"),
            QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("MS Sans Serif")};
}

QString installedInterfaceStandIn()
{
    // Liberation Sans and Arimo are metric twins of Arial.
    return firstInstalled({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
}

void install()
{
    const QString fallback = installedFallback();
    if (!fallback.isEmpty()) {
        const QStringList installed = QFontDatabase().families();
        for (const QString& family : namedFamilies()) {
            if (!installed.contains(family, Qt::CaseInsensitive) && QFont::substitutes(family).isEmpty())
                QFont::insertSubstitution(family, fallback);
        }
    }
    installInterfaceFont(fallback);
}

} // namespace ProgramFonts
