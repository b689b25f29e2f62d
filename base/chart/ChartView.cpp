#include "ChartView.h"

#include <QMouseEvent>
#include <QtCharts/QChart>

ChartView::ChartView(QtCharts::QChart* chart, QWidget* parent) : QtCharts::QChartView(chart, parent)
{
    // A refresh changes every series and the time axis, so most of the view is dirty anyway:
    // one paint of the whole viewport is cheaper than the grid and axis lines repainted
    // through the many small rectangles of the minimal update. The chart's background
    // covers the whole viewport, so the viewport's own fill beneath it is left out.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

// The drag cursor is set on the viewport only, so nothing can leave the application with a
// stuck override cursor.
void ChartView::beginDrag(Qt::CursorShape shape)
{
    if (!leftPressed && !rightPressed) {
        hadOwnCursor_ = viewport()->testAttribute(Qt::WA_SetCursor);
        savedCursor_ = viewport()->cursor();
    }
    viewport()->setCursor(shape);
}

void ChartView::endDrag()
{
    if (hadOwnCursor_)
        viewport()->setCursor(savedCursor_);
    else
        viewport()->unsetCursor();
}

void ChartView::mousePressEvent(QMouseEvent* event)
{
    // The events are not passed on, so the view's own rubber band never shows.
    const QPoint pos = event->localPos().toPoint();
    if (event->button() == Qt::LeftButton) {
        beginDrag(Qt::CrossCursor);
        leftPressed = true;
    } else if (event->button() == Qt::RightButton) {
        beginDrag(Qt::OpenHandCursor);
        rightPressed = true;
    } else {
        return;
    }
    pressX = pos.x();
    pressY = pos.y();
}

void ChartView::mouseMoveEvent(QMouseEvent* /*event*/)
{
}

void ChartView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!leftPressed && !rightPressed)
        return;
    const QRectF plot = chart() ? chart()->plotArea() : QRectF();
    const int W = int(plot.width());
    const int H = int(plot.height());
    const QPoint pos = event->localPos().toPoint();
    const bool left = leftPressed;
    const bool right = rightPressed;
    leftPressed = false;
    rightPressed = false;
    endDrag();
    if (W < 1 || H < 1)
        return;

    if (left) {
        const double A_x = int(pressX - plot.left()) / double(W);
        const double A_y = int(pressY - plot.top()) / double(H);
        const double B_x = int(pos.x() - plot.left()) / double(W);
        const double B_y = int(pos.y() - plot.top()) / double(H);
        // Only a drag towards the lower right over more than 5 % in both directions zooms.
        if (B_x - A_x > 0.05 && B_y - A_y > 0.05)
            emit zoomChange(A_x, A_y, B_x, B_y);
    }
    if (right)
        emit move((pos.x() - pressX) * 100 / W, (pos.y() - pressY) * 100 / H);
}
