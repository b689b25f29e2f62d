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
    const auto pass = [&deadline] {
        return static_cast<int>(qBound<qint64>(1, deadline.remainingTime(), kMaxPassMs));
    };
    // Without an event dispatcher there is nothing to process: just sleep.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    if (!dispatcher) {
        while (!deadline.hasExpired())
            QThread::msleep(static_cast<unsigned long>(pass()));
        return;
    }
    // Each pass sleeps until an event comes or the wake timer ends it, so timers must run.
    flags &= ~QEventLoop::ProcessEventsFlags(QEventLoop::X11ExcludeTimers);
    flags |= QEventLoop::WaitForMoreEvents;
    // The wake timer repeats, so that it is armed whenever a pass may sleep: Qt's Windows
    // dispatcher posts a precise timer's expiry as an event, which ends the pass it comes
    // in but is delivered only at the start of the next one, and that pass would then
    // sleep with no wake-up left. Its period shrinks to what is left of the wait.
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake, &QTimer::timeout, [&wake, &deadline, &pass] {
        if (!deadline.hasExpired() && pass() < wake.interval())
            wake.start(pass());
    });
    wake.start(pass());
    while (!deadline.hasExpired()) {
        // The dispatcher, not a nested QEventLoop::exec(): once QThread::quit() was called
        // on this thread, exec() returns at once and the wait would spin, deaf to replies.
        dispatcher->processEvents(flags);
    }
    // The passes may have used up a wake-up meant for an enclosing loop (a quit() that
    // came meanwhile); without a new one that loop could sleep on and never see it.
    dispatcher->wakeUp();
}
