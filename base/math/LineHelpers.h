#pragma once
// The straight line through two points, evaluated at a given x or solved for a given y.

#include <QPointF>

#include "kestro_global.h"

// y of the line through a and b at x.
BASECLASS_KESTRO_EXPORT double get_y_at_x_corordinatesBothEnds(QPointF a, QPointF b, double x);

// x at which the line through a and b reaches y.
BASECLASS_KESTRO_EXPORT double get_x_at_y_corordinatesBothEnds(QPointF a, QPointF b, double y);
