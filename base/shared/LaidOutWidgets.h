#pragma once
// The widgets a layout and its sub-layouts hold, in layout order.

#include <QLayout>
#include <QList>
#include <QWidget>

inline QList<QWidget*> laidOutWidgets(const QLayout* layout)
{
    QList<QWidget*> out;
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget())
            out << w;
        else if (const QLayout* inner = item->layout())
            out << laidOutWidgets(inner);
    }
    return out;
}
