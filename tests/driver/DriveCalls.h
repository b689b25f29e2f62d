#pragma once
// The blocking calls a test makes on a drive object of a rig, as the program's other
// threads do (queued and blocking in the worker mode, direct otherwise), and small
// helpers around them. Fits every drive class with the common slot signatures.

#include <QtTest>

#include "CpuTime.h"
#include "SimulatedDriveLine.h"

inline void addModes()
{
    QTest::addColumn<bool>("threaded");
}

template <class Rig>
bool blockingRead(Rig& rig, int type, int add, int num, int timeout)
{
    bool ok = true;
    QMetaObject::invokeMethod(rig.drive, "operateRegister_block", rig.call(), Q_ARG(int, type), Q_ARG(int, add),
                              Q_ARG(int, num), Q_ARG(int, timeout), Q_ARG(bool*, &ok));
    return ok;
}

template <class Rig>
bool linkTest(Rig& rig, const char* slot, int timeout)
{
    bool ok = true;
    QMetaObject::invokeMethod(rig.drive, slot, rig.call(), Q_ARG(int, timeout), Q_ARG(bool*, &ok));
    return ok;
}

template <class Rig>
bool setId(Rig& rig, int id)
{
    bool ok = false;
    QMetaObject::invokeMethod(rig.drive, "SetID", rig.call(), Q_RETURN_ARG(bool, ok), Q_ARG(int, id));
    return ok;
}

template <class Rig>
int readRegister(Rig& rig, short add)
{
    int r = -1;
    QMetaObject::invokeMethod(rig.drive, "ReadRegister", rig.call(), Q_ARG(short, add), Q_ARG(short, 2),
                              Q_ARG(int*, &r));
    return r;
}

template <class Rig>
int writeRegister(Rig& rig, short add, QByteArray bytes)
{
    int r = -1;
    QMetaObject::invokeMethod(rig.drive, "writeRegister", rig.call(), Q_ARG(short, add),
                              Q_ARG(quint8*, reinterpret_cast<quint8*>(bytes.data())), Q_ARG(short, short(bytes.size())),
                              Q_ARG(int*, &r));
    return r;
}

template <class Rig>
bool readAll(Rig& rig)
{
    bool ok = true;
    QMetaObject::invokeMethod(rig.drive, "readAllPara", rig.call(), Q_ARG(bool*, &ok));
    return ok;
}

inline QList<SimulatedRequest> requestsWith(const SimulatedDriveLine& sim, int cmd)
{
    QList<SimulatedRequest> out;
    for (const SimulatedRequest& r : sim.requests())
        if (r.cmd == cmd)
            out << r;
    return out;
}

// The requests of answered blocking operations with the repeats of a late reply folded
// into the request before them. A repeat is the same frame again, sent a step (stepMs)
// after it, judged on the drive's clock as the gap from the line's last empty time;
// the same frame again any sooner is kept, so it still counts as a request of its own.
// On a loaded machine a reply may come after its step: the operation then rightly asks
// again, without any difference in what was asked.
inline QList<SimulatedRequest> withoutRepeats(const QList<SimulatedRequest>& requests, int stepMs)
{
    QList<SimulatedRequest> out;
    const SimulatedRequest* previous = nullptr;
    for (const SimulatedRequest& r : requests) {
        const bool repeat = previous && r.raw == previous->raw && r.timeMs - previous->earliestMs >= stepMs / 2;
        if (!repeat)
            out << r;
        previous = &r;
    }
    return out;
}

// Requests split by register: those to `reg` (a silent one, say) and the others.
struct RequestsByRegister
{
    QList<SimulatedRequest> at;
    QList<SimulatedRequest> others;
};

inline RequestsByRegister splitByRegister(const QList<SimulatedRequest>& requests, int reg)
{
    RequestsByRegister out;
    for (const SimulatedRequest& r : requests)
        (r.reg == reg ? out.at : out.others) << r;
    return out;
}
