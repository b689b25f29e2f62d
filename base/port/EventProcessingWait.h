#pragma once
// The event-processing wait used for every pause: runs the calling thread's events
// until a deadline on a steady clock, blocking for events instead of spinning.

#include <QEventLoop>

#include "kestro_global.h"

class BASECLASS_KESTRO_EXPORT EventProcessingWait
{
public:
    // Returns after ms milliseconds (at once for ms <= 0, processing nothing); flags say
    // which events run meanwhile.
    static void waitFor(int ms, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

    // Longest single pass of event processing.
    static constexpr int kMaxPassMs = 100;
};
