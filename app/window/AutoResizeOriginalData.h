#pragma once
// One widget as its window was built, the base of proportional resizing.

#include <QFont>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QWidget>

struct AutoResizeOriginalData
{
    QRect geometry;           // position in the parent and size, as built
    QFont font;               // font as built (kept, not read back)
    QPointer<QWidget> widget; // null once the widget is gone: its entry is skipped
};

// Ordered by the widget's address, as the records have always been.
using AutoResizeMap = QMap<QWidget*, AutoResizeOriginalData>;
