#include "ProgramChart.h"

#include <QFrame>
#include <QVBoxLayout>
#include <QWidget>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

namespace {

void copyText(char (&field)[100], const char* text)
{
    qstrncpy(field, text, sizeof field);
}

} // namespace

Series_Config ProgramChart::seriesRecord(int index)
{
    struct Row { const char* cn; const char* en; QColor color; bool visible; };
    static const Row rows[5] = {
        {"目标位置", "SetPos", QColor(0, 0, 0), true},
        {"实际位置", "ActPos", QColor(0, 80, 145), true},
        {"电流/mA", "Current/mA", QColor(255, 0, 0), true},
        {"传感器原始值", "SensorValue", QColor(0, 174, 255), false},
        {"受力值/N", "Force/N", QColor(255, 162, 51), false},
    };
    Series_Config c;
    const Row& r = rows[index];
    copyText(c.nameCn, r.cn);
    copyText(c.nameEn, r.en);
    c.color = r.color;
    copyText(c.valueFormat, "%04.0fuu");
    c.font = QFont(QStringLiteral("Alibaba Sans"), 8, 50, true);
    c.penWidth = 2;
    c.visible = r.visible;
    return c;
}

YAxis_Config ProgramChart::axisRecord(int index)
{
    struct Row {
        int side; const char* cn; const char* en; const char* format; QColor color;
        double spinMax, spinMin, defaultMax, defaultMin, step;
    };
    static const Row rows[4] = {
        {1, "位置", "Pos", "%04.0f", QColor(0, 80, 145), 4500, 0, 2000, 0, 5},
        {1, "电流（mA）", "Current（mA）", "%04.0fmA", QColor(255, 0, 0), 2000, 0, 2000, 0, 5},
        {2, "原始值（g）", "Value（g）", "%04.0f", QColor(0, 174, 255), 4500, 0, 3000, 1000, 5},
        {2, "受力（N）", "Force（N）", "%02.0fN", QColor(255, 162, 51), 150, -150, 20, -20, 1},
    };
    YAxis_Config c;
    const Row& r = rows[index];
    c.side = r.side;
    c.color = r.color;
    copyText(c.titleCn, r.cn);
    copyText(c.titleEn, r.en);
    copyText(c.labelFormat, r.format);
    c.labelFont = QFont(QStringLiteral("Alibaba Sans"), 8, 50, true);
    c.spinMax = r.spinMax;
    c.spinMin = r.spinMin;
    c.defaultMax = r.defaultMax;
    c.defaultMin = r.defaultMin;
    c.spinStep = r.step;
    return c;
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
    chart->setTimeAxis_showSpan(2000);
    chart->setTimeAxis_recordSpan(4000);
    for (int i = 0; i < 5; ++i) {
        const Series_Config c = seriesRecord(i);
        chart->setSeriesConfig(i, &c, false);
    }
    for (int i = 0; i < 4; ++i) {
        const YAxis_Config c = axisRecord(i);
        chart->setYAxisConfig(i, &c);
    }
    const int axisOfSeries[5] = {0, 0, 1, 2, 3};
    for (int i = 0; i < 5; ++i)
        chart->seriesAt(i)->attachAxis(chart->YAxisAt(axisOfSeries[i]));
    chart->set_numPointRefresh(10);
    chart->show();
    chart->setTimeAxis_showSpan(5000);
    chart->setTimeAxis_recordSpan(10000);
    if (showOwner)
        owner->show();
}

ProgramChart::~ProgramChart()
{
    delete owner;
}

qint64 ProgramChart::feed(qint64 t0, int n, double base, qint64 stepMs)
{
    qint64 t = t0;
    for (int i = 0; i < n; ++i, t += stepMs)
        chart->Update_data_Slot(t, sample(base + i));
    return t;
}
