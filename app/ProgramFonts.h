#pragma once
// The chart, the device list, the ID-range search and the motion table's buttons ask for
// the families "Alibaba Sans" and "宋体", which the forms were laid out with. Where those
// are missing, the system's default sans stands in (DejaVu Sans on Debian, far wider), and
// the chart's range boxes no longer show their values whole; this layer puts an installed
// CJK sans in their place.

#include <QString>
#include <QStringList>

namespace ProgramFonts {

// The families the program asks for by name.
QStringList namedFamilies();
// The first installed CJK sans of the ones this layer knows; empty when none is.
QString installedFallback();
// Call once, after the application object exists and before the main window is built:
// each named family that is not installed (and has no substitute yet) is substituted by
// the fallback. Nothing without one.
void install();

} // namespace ProgramFonts
