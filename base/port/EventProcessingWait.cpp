#include "EventProcessingWait.h"

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

void EventProcessingWait::waitFor(int ms, QEventLoop::ProcessEventsFlags flags)
{
    if (ms <= 0)
        return;
    QDeadlineTimer deadline(ms, Qt::PreciseTimer);
    // Without an event dispatcher there is nothing to process: just sleep.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    // Each pass sleeps until an event comes or the wake timer ends it, so timers must run.
    flags &= ~QEventLoop::ProcessEventsFlags(QEventLoop::X11ExcludeTimers);
    flags |= QEventLoop::WaitForMoreEvents;
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (!deadline.hasExpired()) {
        const int pass = static_cast<int>(qBound<qint64>(1, deadline.remainingTime(), kMaxPassMs));
        if (!dispatcher) {
            QThread::msleep(static_cast<unsigned long>(pass));
            continue;
        }
        if (!wake.isActive())
            wake.start(pass);
        // The dispatcher, not a nested QEventLoop::exec(): once QThread::quit() was called
        // on this thread, exec() returns at once and the wait would spin, deaf to replies.
        dispatcher->processEvents(flags);
    }
    // The passes may have used up a wake-up meant for an enclosing loop (a quit() that
    // came meanwhile); without a new one that loop could sleep on and never see it.
    if (dispatcher)
        dispatcher->wakeUp();
}
