#include "ProgramFonts.h"

#include <QFont>
#include <QFontDatabase>

namespace ProgramFonts {

QStringList namedFamilies()
{
    return {QStringLiteral("Alibaba Sans"), QStringLiteral("宋体")};
}

QString installedFallback()
{
    static const QStringList known = {
        QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("Source Han Sans SC"), QStringLiteral("WenQuanYi Zen Hei"),
        QStringLiteral("Droid Sans Fallback")};
    const QStringList installed = QFontDatabase().families();
    for (const QString& family : known) {
        if (installed.contains(family, Qt::CaseInsensitive))
            return family;
    }
    return QString();
}

void install()
{
    const QString fallback = installedFallback();
    if (fallback.isEmpty())
        return;
    const QStringList installed = QFontDatabase().families();
    for (const QString& family : namedFamilies()) {
        if (!installed.contains(family, Qt::CaseInsensitive) && QFont::substitutes(family).isEmpty())
            QFont::insertSubstitution(family, fallback);
    }
}

} // namespace ProgramFonts
