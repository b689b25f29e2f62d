#pragma once
// Description of one chart Y axis, copied by the chart when it is configured.

#include <QColor>
#include <QFont>

struct YAxis_Config
{
    int side = 0;                // 1 left of the plot, 2 right, anything else: not shown
    QColor color;
    char titleCn[100] = {};      // UTF-8, zero-terminated
    char titleEn[100] = {};      // UTF-8, zero-terminated
    char labelFormat[100] = {};  // printf-style label format of the axis
    QFont labelFont;
    double spinMax = 0;
    double spinMin = 0;
    double defaultMax = 0;
    double defaultMin = 0;
    double spinStep = 0;
};
