#include "IconNames.h"

#include <QImage>
#include <QPixmap>

QImage IconNames::picture(const QIcon& icon)
{
    return icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
}

QString IconNames::nameOf(const QIcon& icon, const QStringList& names)
{
    const QImage shown = picture(icon);
    for (const QString& name : names) {
        if (shown == picture(QIcon(QStringLiteral(":/image/%1.png").arg(name))))
            return name;
    }
    return QStringLiteral("?");
}
