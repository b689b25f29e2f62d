#pragma once
// The word-register drive object on the pty, with the simulated drive speaking the
// word-register protocol and expecting the drive object's default unlock key.

#include <memory>

#include "CKestro_RVSpd.h"
#include "DriveRig.h"
#include "SimulatedRvWordProtocol.h"

class SpdRig : public BasicDriveRig<CKestro_RVSpd>
{
public:
    explicit SpdRig(bool threaded, int simId = 1)
        : BasicDriveRig(threaded, simId, std::make_shared<SimulatedRvWordProtocol>(CKestro_RVSpd::kDefaultUnlockKey))
    {
    }

    // Register words of the simulated drive (id -1: the first drive).
    quint16 simWord(int reg, int id = -1) const { return sim->registerWord(SimulatedRvWordProtocol::offset(reg), id); }
    void setSimWord(int reg, quint16 value, int id = -1)
    {
        QByteArray bytes;
        bytes.append(char(value & 0xFF));
        bytes.append(char(value >> 8));
        sim->setRegisters(SimulatedRvWordProtocol::offset(reg), bytes, id);
    }
};

// Data bytes of a word-register status reply.
inline QByteArray spdStatus(int target, int actual, int current = 0, int force = 0, int raw = 0, int temperature = 0,
                            int faults = 0)
{
    QByteArray d;
    for (int v : {target, actual, current, force, raw}) {
        d.append(char(v & 0xFF));
        d.append(char((v >> 8) & 0xFF));
    }
    d.append(char(temperature));
    d.append(char(faults));
    return d;
}
