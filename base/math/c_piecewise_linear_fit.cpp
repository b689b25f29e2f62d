#include "c_piecewise_linear_fit.h"

#include <QPointF>

#include <climits>
#include <cmath>

#include "LineHelpers.h"

c_piecewise_linear_fit::c_piecewise_linear_fit(QObject* parent)
    : QObject(parent), segmentLimit(INT_MAX)
{
}

double c_piecewise_linear_fit::distance(const QPoint& a, const QPoint& b, int j) const
{
    const QPoint& p = rawData.at(j);
    return std::fabs(double(p.y()) - get_y_at_x_corordinatesBothEnds(QPointF(a), QPointF(b), p.x()));
}

double c_piecewise_linear_fit::deviationAt(const QPoint& a, const QPoint& b, int start, int end) const
{
    double worst = 0;
    for (int j = start + 1; j <= end; ++j) {
        const double d = distance(a, b, j);
        if (d > worst)
            worst = d;
    }
    return worst;
}

void c_piecewise_linear_fit::setRawData(QList<QPoint>* data)
{
    if (!data)
        return;
    rawData = *data;
    numPoints = rawData.size();
}

double c_piecewise_linear_fit::Cal_Deterioration(int seg, int start, int end)
{
    if (seg < 1 || seg > breakpoints.size() || !isRawIndex(start) || !isRawIndex(end))
        return 0;
    if (end - start == 1)
        return 0;
    return deviationAt(breakpoints.at(seg - 1), rawData.at(end), start, end);
}

double c_piecewise_linear_fit::Cal_STDDEV_lastOpt(int seg, int start, int end, double tol, QPoint* best)
{
    if (seg < 1 || seg > breakpoints.size() || !isRawIndex(start) || !isRawIndex(end))
        return 0;
    if (end - start == 1)
        return 0;

    const QPoint a = breakpoints.at(seg - 1);
    const int x = rawData.at(end).x();
    // A segment needs its ends at two different x.
    if (x == a.x())
        return 0;
    const qint64 y0 = rawData.at(end).y();

    // Raw point `end` lies |y - y0| from the line through candidate y, so no candidate
    // farther than the raw y's own deviation (plus a unit for rounding) can beat the raw
    // y: the window needs no more, whatever the tolerance, and the result is the same.
    qint64 m = 0;
    if (tol >= double(INT_MAX))
        m = INT_MAX;
    else if (tol >= 1.0)
        m = qint64(tol);
    const double rawDeviation = deviationAt(a, QPoint(x, int(y0)), start, end);
    if (rawDeviation < double(m))
        m = qint64(std::ceil(rawDeviation)) + 1;
    const qint64 low = qMax<qint64>(INT_MIN, y0 - m);
    const qint64 high = qMin<qint64>(INT_MAX, y0 + m);

    // The stored end point is the one whose deviation is returned, at any segment.
    QPoint bestPoint;
    double bestDeviation = 0;
    bool first = true;
    for (qint64 y = low; y <= high; ++y) {
        const QPoint candidate(x, int(y));
        double deviation = 0;
        bool beaten = false;
        // Raw point `end` first: it alone rules out most candidates far from the raw y.
        for (int j = end; j > start; --j) {
            const double d = distance(a, candidate, j);
            if (d > deviation)
                deviation = d;
            if (!first && deviation >= bestDeviation) {
                beaten = true; // cannot be strictly better any more
                break;
            }
        }
        if (beaten)
            continue;
        if (first || deviation < bestDeviation) {
            bestDeviation = deviation;
            bestPoint = candidate;
            first = false;
        }
    }
    if (best)
        *best = bestPoint;
    return bestDeviation;
}

int c_piecewise_linear_fit::Pre_segmentation(double tol)
{
    if (numPoints < 2 || numPoints > rawData.size())
        return 0;
    const int last = numPoints - 1;

    segmentCount = 1;
    breakIndex = {0};
    breakpoints = {rawData.at(0)};
    QPoint candidate(0, 0);

    for (;;) {
        if (tol > Cal_Deterioration(segmentCount, breakIndex.last(), last)) {
            breakIndex.append(last);
            break;
        }
        // Longest reach from the latest breakpoint that stays within the tolerance.
        int c = last;
        for (;;) {
            if (c == breakIndex.last() + 1) {
                candidate = rawData.at(c);
                break;
            }
            if (tol >= Cal_STDDEV_lastOpt(segmentCount, breakIndex.last(), c, tol, &candidate))
                break;
            --c;
        }
        breakIndex.append(c);
        breakpoints.append(candidate);
        if (c < last)
            ++segmentCount;
        if (segmentCount > segmentLimit) {
            breakIndex.append(last);
            break;
        }
        if (c == last)
            return segmentCount; // the fitted end point closes the curve
        if (c == last - 1) {
            breakIndex.append(last);
            break;
        }
        if (tol >= Cal_Deterioration(segmentCount, breakIndex.at(segmentCount - 2), last)) {
            breakIndex.append(last);
            break;
        }
    }
    breakpoints.append(rawData.at(last));
    return segmentCount;
}

int c_piecewise_linear_fit::FindWorstSegIndex()
{
    segmentDeterioration.clear();
    int result = 0;
    double runningMax = 0;
    const int segments = qMin(segmentCount, qMin(breakpoints.size(), breakIndex.size()) - 1);
    for (int s = 0; s < segments; ++s) {
        const int i0 = breakIndex.at(s);
        const int i1 = breakIndex.at(s + 1);
        double det = 0;
        if (i1 - i0 != 1 && isRawIndex(i0) && isRawIndex(i1)) {
            const QPoint a = breakpoints.at(s);
            const QPoint b = breakpoints.at(s + 1);
            for (int j = i0; j <= i1; ++j) {
                const double d = distance(a, b, j);
                if (d > det)
                    det = d;
            }
        }
        segmentDeterioration.append(det);
        if (s == 0) {
            worstDeterioration = det;
            runningMax = det;
        } else if (det >= runningMax) {
            worstDeterioration = det;
            runningMax = det;
            if (i1 - i0 >= 2)
                result = s;
        }
    }
    return result;
}

int c_piecewise_linear_fit::AddSeg(int seg)
{
    if (seg < 0 || seg >= segmentCount || seg + 1 >= breakpoints.size() || seg + 1 >= breakIndex.size())
        return 0;
    const int i0 = breakIndex.at(seg);
    const int i1 = breakIndex.at(seg + 1);
    if (!isRawIndex(i0) || !isRawIndex(i1) || i1 - i0 < 2)
        return 0;
    const QPoint start = breakpoints.at(seg);
    const QPoint end = breakpoints.at(seg + 1);

    int bestIndex = -1;
    QPoint bestPoint;
    double bestDeviation = 0;
    for (int i = i0 + 1; i <= i1 - 1; ++i) {
        const qint64 y0 = rawData.at(i).y();
        bool firstHere = true;
        QPoint hereBest;
        double hereDeviation = 0;
        for (qint64 y = qMax<qint64>(INT_MIN, y0 - 1); y <= qMin<qint64>(INT_MAX, y0 + 1); ++y) {
            const QPoint split(rawData.at(i).x(), int(y));
            double deviation = 0;
            for (int j = i0; j <= i1; ++j) {
                const double d = j <= i ? distance(start, split, j) : distance(split, end, j);
                if (d > deviation)
                    deviation = d;
            }
            if (firstHere || deviation < hereDeviation) {
                hereDeviation = deviation;
                hereBest = split;
                firstHere = false;
            }
        }
        if (bestIndex < 0 || hereDeviation < bestDeviation) {
            bestIndex = i;
            bestPoint = hereBest;
            bestDeviation = hereDeviation;
        }
    }
    breakpoints.insert(seg + 1, bestPoint);
    breakIndex.insert(seg + 1, bestIndex);
    ++segmentCount;
    return bestIndex;
}

bool c_piecewise_linear_fit::rawDataUsable(int limit) const
{
    if (rawData.size() < 2 || rawData.size() - 1 < limit)
        return false;
    for (int i = 1; i < rawData.size(); ++i)
        if (rawData.at(i).x() <= rawData.at(i - 1).x())
            return false;
    return true;
}

void c_piecewise_linear_fit::AnalyseData(int limit, int maxTol)
{
    fitDone = false;
    // Refinement needs a segment of two index steps for every split, and the failure
    // step needs an existing breakpoint at the limit.
    if (limit < 1 || !rawDataUsable(limit)) {
        emit fit_fail();
        return;
    }
    segmentLimit = limit;
    numPoints = rawData.size();
    thresholdLimit = maxTol;

    // One segment always meets a limit of at least 1, so the tolerance stops rising at
    // the latest once a single segment fits the whole range.
    double tol = 0.5;
    for (;;) {
        const int k = Pre_segmentation(tol);
        if (k <= segmentLimit)
            break;
        if (tol > thresholdLimit) {
            // Keep the first segmentLimit segments, ending at the last raw point.
            breakpoints[segmentLimit] = rawData.last();
            breakIndex[segmentLimit] = numPoints - 1;
            while (breakpoints.size() > segmentLimit + 1)
                breakpoints.removeLast();
            while (breakIndex.size() > segmentLimit + 1)
                breakIndex.removeLast();
            segmentCount = segmentLimit;
            emit fit_fail();
            return;
        }
        tol += 1.0;
    }

    FindWorstSegIndex();
    while (segmentCount < segmentLimit) {
        const int before = segmentCount;
        AddSeg(FindWorstSegIndex());
        if (segmentCount == before)
            break; // nothing left to split
    }
    FindWorstSegIndex(); // deviations of the final segments
    fitDone = segmentCount == segmentLimit;
    emit fit_OK();
}
