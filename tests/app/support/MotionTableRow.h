#pragma once
// A value row of the motion table as the pattern suites write it: the default row
// unless told otherwise.

#include <QMetaType>
#include <QString>

#include "MotionPattern.h"

inline MotionPattern::TableRow tableRow(int index, const QString& max = QStringLiteral("2000"),
                                        const QString& min = QStringLiteral("0"),
                                        const QString& interval = QStringLiteral("2000"),
                                        const QString& period = QStringLiteral("5000"),
                                        const QString& count = QStringLiteral("20"))
{
    MotionPattern::TableRow r;
    r.patternIndex = index;
    r.max = max;
    r.min = min;
    r.interval = interval;
    r.period = period;
    r.count = count;
    return r;
}

Q_DECLARE_METATYPE(MotionPattern::TableRow)
