#pragma once
// Chart view of the live chart: a left drag asks for a zoom, a right drag reports a move.

#include "kestro_global.h"

#include <QCursor>
#include <QtCharts/QChartView>

class BASECLASS_KESTRO_EXPORT ChartView : public QtCharts::QChartView
{
    Q_OBJECT
public:
    explicit ChartView(QtCharts::QChart* chart, QWidget* parent = nullptr);

    bool leftPressed = false;
    bool rightPressed = false;
    int pressX = 0;   // press position in view pixels
    int pressY = 0;

signals:
    // Dragged rectangle as fractions of the plot area from its left and top edges.
    void zoomChange(double A_x, double A_y, double B_x, double B_y);
    // Right drag in percent of the plot area.
    void move(int x, int y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void beginDrag(Qt::CursorShape shape);
    void endDrag();

    bool hadOwnCursor_ = false;
    QCursor savedCursor_;
};
