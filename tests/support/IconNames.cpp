#include "IconNames.h"

#include <QImage>
#include <QLayout>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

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

QStringList IconNames::testStepIcons()
{
    return {QStringLiteral("question"), QStringLiteral("busy"), QStringLiteral("comfirm"),
            QStringLiteral("fail")};
}

QStringList IconNames::stepIconsOf(const QWidget* testWindow)
{
    const QStringList names = testStepIcons();
    QStringList out;
    auto* layout = testWindow->findChild<QLayout*>(QStringLiteral("verticalLayout"));
    for (int i = 0; layout && i < layout->count(); ++i) {
        auto* b = qobject_cast<QPushButton*>(layout->itemAt(i)->widget());
        out << (b ? nameOf(b->icon(), names) : QStringLiteral("none"));
    }
    return out;
}
