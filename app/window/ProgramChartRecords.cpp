/*
 * Holds the chart's fixed settings as tables and applies them to a chart. seriesRecord() and
 * axisRecord() each turn one table row into a config record, axisOfSeries() links the two tables,
 * and setUp() passes all of it to the chart in order. The index is the only link between a series,
 * its row and its axis, so the tables must change together.
 */
#include "ProgramChartRecords.h"

#include "CChart_Kst.h"

#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

namespace {

void copyText(char (&field)[100], const char* text)
{
    // Copies at most 99 bytes and always ends the field with a null; a longer text is cut. The
    // limit counts bytes, and a Chinese character takes several.
    qstrncpy(field, text, sizeof field);
}

QFont recordFont()
{
    return QFont(QStringLiteral("Alibaba Sans"), 8, 50, true);
}

} // namespace

Series_Config ProgramChartRecords::seriesRecord(int index)
{
    struct Row { const char* cn; const char* en; QColor color; bool visible; };
    // The row's position is the series index: moving a row means moving its entry in
    // axisOfSeries() too.
    static const Row rows[kSeriesCount] = {
        {"目标位置", "SetPos", QColor(0, 0, 0), true},
        {"实际位置", "ActPos", QColor(0, 80, 145), true},
        {"电流/mA", "Current/mA", QColor(255, 0, 0), true},
        {"传感器原始值", "SensorValue", QColor(0, 174, 255), false},
        {"受力值/N", "Force/N", QColor(255, 162, 51), false},
    };
    Series_Config c;
    // Returns the record as default-constructed, without the font and pen set below.
    if (index < 0 || index >= kSeriesCount)
        return c;
    const Row& r = rows[index];
    copyText(c.nameCn, r.cn);
    copyText(c.nameEn, r.en);
    c.color = r.color;
    copyText(c.valueFormat, "%04.0fuu");
    c.font = recordFont();
    c.penWidth = 2;
    c.visible = r.visible;
    return c;
}

YAxis_Config ProgramChartRecords::axisRecord(int index)
{
    struct Row {
        int side; const char* cn; const char* en; const char* format; QColor color;
        double spinMax, spinMin, defaultMax, defaultMin, step;
    };
    // The maximum stands before the minimum in both pairs, and the default range lies within the
    // spin range: the force axis starts at -20 to 20, within -150 to 150, in steps of 1.
    static const Row rows[kAxisCount] = {
        {1, "位置", "Pos", "%04.0f", QColor(0, 80, 145), 4500, 0, 2000, 0, 5},
        {1, "电流（mA）", "Current（mA）", "%04.0fmA", QColor(255, 0, 0), 2000, 0, 2000, 0, 5},
        {2, "原始值（g）", "Value（g）", "%04.0f", QColor(0, 174, 255), 4500, 0, 3000, 1000, 5},
        {2, "受力（N）", "Force（N）", "%02.0fN", QColor(255, 162, 51), 150, -150, 20, -20, 1},
    };
    YAxis_Config c;
    if (index < 0 || index >= kAxisCount)
        return c;
    const Row& r = rows[index];
    c.side = r.side;
    c.color = r.color;
    copyText(c.titleCn, r.cn);
    copyText(c.titleEn, r.en);
    copyText(c.labelFormat, r.format);
    c.labelFont = recordFont();
    c.spinMax = r.spinMax;
    c.spinMin = r.spinMin;
    c.defaultMax = r.defaultMax;
    c.defaultMin = r.defaultMin;
    c.spinStep = r.step;
    return c;
}

int ProgramChartRecords::axisOfSeries(int series)
{
    // Target and actual position share axis 0 and so one scale; each entry must stay below
    // kAxisCount.
    static const int axes[kSeriesCount] = {0, 0, 1, 2, 3};
    return (series < 0 || series >= kSeriesCount) ? -1 : axes[series];
}

void ProgramChartRecords::setUp(CChart_Kst* chart)
{
    chart->setTimeAxis_showSpan(2000);
    chart->setTimeAxis_recordSpan(4000);
    for (int i = 0; i < kSeriesCount; ++i) {
        const Series_Config c = seriesRecord(i);
        chart->setSeriesConfig(i, &c, isSetUseOpenGL);
    }
    for (int i = 0; i < kAxisCount; ++i) {
        const YAxis_Config c = axisRecord(i);
        chart->setYAxisConfig(i, &c);
    }
    // Runs after both record loops; i stays below kSeriesCount, so axisOfSeries() cannot give -1
    // here.
    for (int i = 0; i < kSeriesCount; ++i)
        chart->seriesAt(i)->attachAxis(chart->YAxisAt(axisOfSeries(i)));
    chart->set_numPointRefresh(kRefreshBatch);
    chart->show();
    chart->setTimeAxis_showSpan(5000);
    chart->setTimeAxis_recordSpan(10000);
}
