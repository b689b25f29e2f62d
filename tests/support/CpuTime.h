#pragma once
// CPU time used so far, for the checks that a wait does not spin and for the benchmarks'
// load figures. POSIX clocks, like the rest of the fixtures.

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QtGlobal>

#include <ctime>

namespace CpuTime {

inline double secondsOf(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The calling thread's CPU time.
inline double threadSeconds() { return secondsOf(CLOCK_THREAD_CPUTIME_ID); }
inline qint64 threadMs() { return qint64(threadSeconds() * 1000.0); }

// The CPU time of the thread an object lives in, read there (its event loop runs the
// read; the calling thread waits for it).
inline double threadSecondsOf(QObject* inThread)
{
    if (inThread->thread() == QThread::currentThread())
        return threadSeconds();
    double s = 0;
    QMetaObject::invokeMethod(inThread, [&s] { s = threadSeconds(); }, Qt::BlockingQueuedConnection);
    return s;
}

// The whole process's CPU time.
inline double processSeconds() { return secondsOf(CLOCK_PROCESS_CPUTIME_ID); }

} // namespace CpuTime
