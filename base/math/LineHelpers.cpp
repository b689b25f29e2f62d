/*
 * Computes through the slope: the first function needs differing x, the second differing y.
 */
#include "LineHelpers.h"

double get_y_at_x_corordinatesBothEnds(QPointF a, QPointF b, double x)
{
    return a.y() + (x - a.x()) * ((b.y() - a.y()) / (b.x() - a.x()));
}

double get_x_at_y_corordinatesBothEnds(QPointF a, QPointF b, double y)
{
    return a.x() + (y - a.y()) / ((b.y() - a.y()) / (b.x() - a.x()));
}
