#include "EventProcessingWait.h"

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

void EventProcessingWait::waitFor(int ms, QEventLoop::ProcessEventsFlags flags)
{
    if (ms <= 0)
        return;
    QDeadlineTimer deadline(ms, Qt::PreciseTimer);
    // Without an event dispatcher there is nothing to process: just sleep.
    const bool hasEvents = QAbstractEventDispatcher::instance(QThread::currentThread()) != nullptr;
    while (!deadline.hasExpired()) {
        const int pass = static_cast<int>(qMin<qint64>(deadline.remainingTime(), kMaxPassMs));
        if (pass <= 0)
            break;
        if (!hasEvents) {
            QThread::msleep(static_cast<unsigned long>(pass));
            continue;
        }
        QEventLoop loop;
        QTimer wake;
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        QObject::connect(&wake, &QTimer::timeout, &loop, &QEventLoop::quit);
        wake.start(pass);
        loop.exec(flags);
    }
}
