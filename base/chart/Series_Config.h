#pragma once
// Description of one chart series, copied by the chart when it is configured.

#include <QColor>
#include <QFont>

struct Series_Config
{
    char nameCn[100] = {};       // UTF-8, zero-terminated
    char nameEn[100] = {};       // UTF-8, zero-terminated
    QColor color;
    char valueFormat[100] = {};  // printf-style; kept for the caller, not used by the chart
    QFont font;                  // kept for the caller, not used by the chart
    int penWidth = 0;
    bool visible = false;
};
