#include "PacerClock.h"

#include <chrono>

PacerClock::~PacerClock() = default;

qint64 PacerClock::steadyMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QDateTime PacerClock::localNow() const
{
    return QDateTime::currentDateTime();
}
