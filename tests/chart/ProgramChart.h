#pragma once
// The live chart as the main window sets it up (the program's chart records: 5 series,
// 4 Y axes, batch 10, spans 5000/10000 ms), inside a frame of a shown top-level owner.

#include "CChart_Kst.h"

#include <QDateTime>
#include <QList>

#include <functional>

class QFrame;
class QWidget;

class ProgramChart
{
public:
    // The clock, when given, is set before the chart is shown.
    explicit ProgramChart(std::function<QDateTime()> clock = {}, bool showOwner = true);
    ~ProgramChart();
    ProgramChart(const ProgramChart&) = delete;
    ProgramChart& operator=(const ProgramChart&) = delete;

    static Series_Config seriesRecord(int index);
    static YAxis_Config axisRecord(int index);
    // The five values the drive sends: set and actual position, current, raw value, force.
    static QList<double> sample(double base);

    // n samples 10 ms apart starting at t0 (ms since the epoch); returns the next time.
    qint64 feed(qint64 t0, int n, double base = 0, qint64 stepMs = 10);

    QWidget* owner = nullptr;
    QFrame* frame = nullptr;
    CChart_Kst* chart = nullptr;
};
