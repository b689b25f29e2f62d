#pragma once
// The event-processing wait used for every pause: runs the calling thread's events
// until a deadline on a steady clock, blocking for events instead of spinning.

#include "kestro_global.h"

class BASECLASS_KESTRO_EXPORT EventProcessingWait
{
public:
    // Returns after ms milliseconds (at once for ms <= 0, processing nothing).
    static void waitFor(int ms);

    // Longest single pass of event processing.
    static constexpr int kMaxPassMs = 100;
};
