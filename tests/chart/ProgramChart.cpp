/*
 * Builds the live chart from the program's records inside a framed owner widget and feeds it
 * rising samples, each call to feed starting where the last one ended.
 */
#include "ProgramChart.h"

#include "ProgramChartRecords.h"

#include <QFrame>
#include <QVBoxLayout>
#include <QWidget>

Series_Config ProgramChart::seriesRecord(int index)
{
    return ProgramChartRecords::seriesRecord(index);
}

YAxis_Config ProgramChart::axisRecord(int index)
{
    return ProgramChartRecords::axisRecord(index);
}

QList<double> ProgramChart::sample(double base)
{
    return {base, base + 1, base + 2, base + 3, base + 4};
}

ProgramChart::ProgramChart(std::function<QDateTime()> clock, bool showOwner)
{
    owner = new QWidget;
    owner->resize(1200, 700);
    auto* layout = new QVBoxLayout(owner);
    frame = new QFrame(owner);
    layout->addWidget(frame);

    chart = new CChart_Kst(owner, frame, 5, 4, true, true);
    if (clock)
        chart->setClock(clock);
    ProgramChartRecords::setUp(chart);
    if (showOwner)
        owner->show();
}

ProgramChart::~ProgramChart()
{
    // The layout and the frame have owner as parent, so this one delete frees them too.
    delete owner;
}

// Sample i holds base + i to base + i + 4.
qint64 ProgramChart::feed(qint64 t0, int n, double base, qint64 stepMs)
{
    qint64 t = t0;
    for (int i = 0; i < n; ++i, t += stepMs)
        chart->Update_data_Slot(t, sample(base + i));
    return t;
}
