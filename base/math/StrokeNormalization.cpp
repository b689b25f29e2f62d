/*
 * Scales a curve to integers and back: the forward direction shifts x by the zero crossing and
 * multiplies by 16384 / span, the inverse undoes both. The caller must keep xOrigin and both
 * spans, as the integer points don't carry them, and rounding makes the round trip approximate.
 */
#include "StrokeNormalization.h"

#include <climits>
#include <cmath>

#include "LineHelpers.h"

namespace {

constexpr double kFullScale = 16384.0;
constexpr double kInverseFullScale = 0.00006103515625; // 1 / 16384, exact

// Adds 0.5 and truncates toward zero, as the drive's calibration tables expect. Values
// beyond the int range are held at its ends so the conversion stays defined.
int toCalibrationInt(double v)
{
    v += 0.5;
    // NaN would fail both range tests below and reach the cast, which is undefined for it.
    if (std::isnan(v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

} // namespace

void normalization_at_stroke(QList<QPointF>* points, QList<QPoint>* normalized,
                             double* xOrigin, double ySpan, double xSpan)
{
    if (!points || !normalized || !xOrigin)
        return;
    // Cleared before the remaining checks, so rejected input leaves no points of an earlier call.
    normalized->clear();
    const int n = points->size();
    if (n < 2 || ySpan == 0.0 || xSpan == 0.0)
        return;
    const QPointF first0 = points->at(0), first1 = points->at(1);
    const QPointF last0 = points->at(n - 2), last1 = points->at(n - 1);
    // A flat end segment never reaches the zero line or full scale.
    if (first0.y() == first1.y() || last0.y() == last1.y())
        return;

    // For example, (10, 2) and (12, 6) have slope 2 and reach zero at x = 9.
    const double x0 = get_x_at_y_corordinatesBothEnds(first0, first1, 0.0);
    const double xEnd = get_x_at_y_corordinatesBothEnds(last0, last1, ySpan);

    normalized->append(QPoint(0, 0));
    // With two points this loop adds nothing, and the result is just the two extended ends.
    for (int i = 1; i <= n - 2; ++i) {
        const QPointF& p = points->at(i);
        normalized->append(QPoint(toCalibrationInt((p.x() - x0) * kFullScale / xSpan),
                                  toCalibrationInt(p.y() * kFullScale / ySpan)));
    }
    normalized->append(QPoint(toCalibrationInt((xEnd - x0) * kFullScale / xSpan),
                              int(kFullScale)));
    *xOrigin = x0;
}

void inverse_normalization_at_stroke(QList<QPointF>* points, QList<QPoint>* normalized,
                                     double xOrigin, double ySpan, double xSpan)
{
    if (!points || !normalized)
        return;
    points->clear();
    for (const QPoint& q : *normalized)
        points->append(QPointF(q.x() * xSpan * kInverseFullScale + xOrigin,
                               q.y() * ySpan * kInverseFullScale));
}
