#pragma once
// The live chart as the program sets it up: five series on a date-time X axis, four Y
// axes (two on each side), which series is drawn against which axis, the spans and the
// refresh batch. Used by the main window and by the chart's tests and benchmark; needs
// the base library only.

#include "Series_Config.h"
#include "YAxis_Config.h"

class CChart_Kst;

namespace ProgramChartRecords {

constexpr int kSeriesCount = 5;
constexpr int kAxisCount = 4;
constexpr int kRefreshBatch = 10;
// The program never draws its series through OpenGL.
constexpr bool isSetUseOpenGL = false;

// Records by index (target position, actual position, current, raw value, force;
// axes position, current, raw value, force). An index out of range gives an empty
// record.
Series_Config seriesRecord(int index);
YAxis_Config axisRecord(int index);
// The Y axis a series is attached to (-1 out of range).
int axisOfSeries(int series);

// Configures a chart built with kSeriesCount series, kAxisCount axes, a time axis and
// auto start, and shows it: spans 2000/4000 ms while it is laid out, the records,
// the attachments, the batch, show, then spans 5000/10000 ms.
void setUp(CChart_Kst* chart);

} // namespace ProgramChartRecords
