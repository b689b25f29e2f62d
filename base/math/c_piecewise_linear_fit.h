#pragma once
// Approximates a calibration curve of integer points by a given number of straight segments.

#include <QList>
#include <QObject>
#include <QPoint>

#include "kestro_global.h"

class BASECLASS_KESTRO_EXPORT c_piecewise_linear_fit : public QObject
{
    Q_OBJECT
public:
    explicit c_piecewise_linear_fit(QObject* parent = nullptr);

    void setRawData(QList<QPoint>* data);
    // Fits limit segments, trying tolerances 0.5, 1.5, ... up to the first above maxTol.
    void AnalyseData(int limit, int maxTol);

    // Steps of AnalyseData, callable on their own. Out-of-range segments or indices
    // give 0 and change nothing; so does Cal_STDDEV_lastOpt for an end at the x of the
    // segment's start. Its end-point candidates reach no farther from the raw y than
    // that y's own deviation, so a huge tolerance costs no more than a fitting one.
    int Pre_segmentation(double tol);
    int AddSeg(int seg);
    int FindWorstSegIndex();
    double Cal_Deterioration(int seg, int start, int end);
    double Cal_STDDEV_lastOpt(int seg, int start, int end, double tol, QPoint* best);

    int numPoints = 0;
    int segmentLimit;
    double thresholdLimit = 0;
    QList<QPoint> rawData;
    QList<QPoint> breakpoints;
    int segmentCount = 0;
    QList<int> breakIndex;
    QList<double> segmentDeterioration;
    double worstDeterioration = 0;
    bool fitDone = false;

signals:
    void fit_OK();
    void fit_fail();

private:
    bool isRawIndex(int i) const { return i >= 0 && i < rawData.size(); }
    // Vertical distance of raw point j from the line through a and b.
    double distance(const QPoint& a, const QPoint& b, int j) const;
    // Largest distance of raw points start + 1 .. end from that line.
    double deviationAt(const QPoint& a, const QPoint& b, int start, int end) const;
    bool rawDataUsable(int limit) const;
};
