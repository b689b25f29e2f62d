#pragma once
// Mapping of a measured stroke curve onto the 0..16384 scale on both axes and back.

#include <QList>
#include <QPoint>
#include <QPointF>

#include "kestro_global.h"

// Replaces the first and last measured points by the curve's ends extended to y = 0 and
// y = ySpan, scales everything to 0..16384 and stores the x of the zero crossing in
// xOrigin. Leaves normalized empty (and xOrigin untouched) for fewer than two points, a
// span of 0 or a flat first or last segment.
KST_LINK_EXPORT void normalization_at_stroke(QList<QPointF>* points, QList<QPoint>* normalized,
                                             double* xOrigin, double ySpan, double xSpan);

// Fills points from normalized, undoing the scaling and the shift by xOrigin.
KST_LINK_EXPORT void inverse_normalization_at_stroke(QList<QPointF>* points, QList<QPoint>* normalized,
                                                     double xOrigin, double ySpan, double xSpan);
