#pragma once
// The event-processing wait used for every pause: runs the calling thread's events
// until a deadline on a steady clock, blocking for events instead of spinning, also
// after QThread::quit() was called on the thread.

#include <QEventLoop>

#include "kestro_global.h"

class BASECLASS_KESTRO_EXPORT EventProcessingWait
{
public:
    // Returns after ms milliseconds (at once for ms <= 0, processing nothing). flags
    // choose what runs meanwhile, e.g. QEventLoop::ExcludeUserInputEvents leaves the
    // user's input queued until later; timers always run.
    static void waitFor(int ms, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

    // Longest single pass of event processing.
    static constexpr int kMaxPassMs = 100;
};
