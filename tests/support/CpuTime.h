#pragma once
// CPU time used so far, for the checks that a wait does not spin and for the benchmarks'
// load figures. Qt has no such clock: POSIX clocks, on Windows the thread and process times.

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QtGlobal>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <ctime>
#endif

namespace CpuTime {

#ifdef Q_OS_WIN
inline double secondsOf(const FILETIME& kernel, const FILETIME& user)
{
    const auto ticks = [](const FILETIME& t) {
        return (quint64(t.dwHighDateTime) << 32) | quint64(t.dwLowDateTime);
    };
    return double(ticks(kernel) + ticks(user)) / 1e7; // 100 ns units
}

// The calling thread's CPU time.
inline double threadSeconds()
{
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    return secondsOf(kernel, user);
}

// The whole process's CPU time.
inline double processSeconds()
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    return secondsOf(kernel, user);
}
#else
inline double secondsOf(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The calling thread's CPU time.
inline double threadSeconds() { return secondsOf(CLOCK_THREAD_CPUTIME_ID); }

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
#endif

inline qint64 threadMs() { return qint64(threadSeconds() * 1000.0); }

} // namespace CpuTime
