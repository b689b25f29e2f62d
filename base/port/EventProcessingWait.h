#pragma once
// The event-processing wait used for every pause: runs the calling thread's events
// until a deadline on a steady clock, blocking for events instead of spinning, also
// after QThread::quit() was called on the thread.

#include <QEventLoop>

#include "kestro_global.h"

namespace EventProcessingWait {

// Returns after ms milliseconds (at once for ms <= 0, processing nothing). flags
// choose what runs meanwhile, e.g. QEventLoop::ExcludeUserInputEvents leaves the
// user's input queued until later; timers always run.
BASECLASS_KESTRO_EXPORT void waitFor(int ms, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

// Longest single pass of event processing.
constexpr int kMaxPassMs = 100;

} // namespace EventProcessingWait
