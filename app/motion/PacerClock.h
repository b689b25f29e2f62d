#pragma once
// Where the pacer takes its time from. A pattern's elapsed time comes from a steady
// clock, so that a change of the system clock or daylight saving never stretches,
// shortens or reverses a cycle; the local date-time is kept for information only.
// Tests substitute a clock they move by hand.

#include <QDateTime>
#include <QtGlobal>

class PacerClock
{
public:
    virtual ~PacerClock();

    // Milliseconds on a steady clock; only differences between readings mean anything.
    virtual qint64 steadyMs() const;
    // The local date-time, for information.
    virtual QDateTime localNow() const;
};
