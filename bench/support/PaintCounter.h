#pragma once
// Counts the paint events of the widget it is installed on as an event filter.

#include <QEvent>
#include <QObject>

class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    qint64 paints = 0;
};
