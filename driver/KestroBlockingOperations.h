#pragma once
// Blocking operations the drive classes share, on a drive object with the members of
// KestroDriveFields.h: the repeated register request, the link-test probe, the change of
// the drive's ID, the result code of a register operation and the gate of the parameter
// read.

#include <QByteArray>

#include "KestroBusyNesting.h"
#include "KestroLinkRules.h"
#include "KestroRequestRepeater.h"
#include "RegisterResult.h"
#include "RunningScope.h"

namespace KestroBlockingOperations {

constexpr int kIdChangePauseMs = 50;
constexpr int kParaReadPauseMs = 100;

// The probe of a link test: a read of `count` from register `reg` with command byte
// `readCmd`, every `stepMs`; the link count starts at `initialMissed`.
struct Probe
{
    int stepMs;
    int initialMissed;
    int readCmd;
    int reg;
    int count;
};

// Repeats sendCmd(type, add, num) every step until the reply `expected` at register
// `add` comes from deviceId or pendingId, or the time limit has passed.
template <class Drive>
bool request(Drive& d, KestroBusyNesting& busy, int type, int add, int num, int timeoutMs, int stepMs, int expected)
{
    const RunningScope operation(busy);
    return KestroRequestRepeater::run(
        *d.p_commPort, timeoutMs, stepMs, [&] { d.sendCmd(type, add, num); },
        [&] { return KestroRequestRepeater::lastFrameIs(*d.p_commPort, d.deviceId, d.pendingId, expected, add); });
}

// Probes `id` (the broadcast ID, or deviceId for any other value) until any read reply
// arrives, whose sender becomes deviceId. Probes are not counted as requests; each one
// is built afresh, since requests nested in the waits reuse sendData. With the port
// closed the test runs its full time and fails. `beforeProbe` runs before each probe.
template <class Drive, class BeforeProbe>
bool probe(Drive& d, KestroBusyNesting& busy, int id, int timeoutMs, const Probe& p, BeforeProbe beforeProbe)
{
    const bool portOpen = d.p_commPort->connected;
    d.missedReplies = p.initialMissed;
    const RunningScope operation(busy);
    d.p_commPort->frameTypeCmd = 0;
    auto send = [&] {
        // While searching, replies from any drive are accepted.
        d.searching = true;
        beforeProbe();
        const int to = id == KestroLinkRules::kBroadcastId ? id : int(d.deviceId);
        emit d.sendFrame(to, p.readCmd, p.reg, QByteArray(1, static_cast<char>(p.count)));
    };
    auto answered = [&] { return portOpen && d.p_commPort->frameTypeCmd == p.readCmd; };
    const bool ok = KestroRequestRepeater::run(*d.p_commPort, timeoutMs, p.stepMs, send, answered);
    if (ok)
        d.deviceId = static_cast<qint16>(d.p_commPort->frameDeviceAdd.load());
    return ok;
}

// Changes the drive's ID: `writeId` sends the new ID to the old one, `confirm` reads it
// back under the new one. IDs outside 1..254 are refused; an unconfirmed change keeps
// the old deviceId (pendingId keeps the new one).
template <class Drive, class WriteId, class Confirm>
bool changeId(Drive& d, KestroBusyNesting& busy, int id, WriteId writeId, Confirm confirm)
{
    if (!KestroLinkRules::isValidDriveId(id))
        return false;
    const qint16 previous = d.deviceId;
    const RunningScope operation(busy);
    d.Sleep(kIdChangePauseMs);
    d.pendingId = static_cast<qint16>(id);
    writeId();
    d.Sleep(kIdChangePauseMs);
    d.deviceId = static_cast<qint16>(id);
    const bool ok = confirm();
    if (!ok)
        d.deviceId = previous;
    return ok;
}

// Result code of a register operation: not attempted while the link is down, otherwise
// whether `operation` got its answer.
template <class Drive, class Operation>
int registerResult(const Drive& d, Operation operation)
{
    if (!KestroLinkRules::linkUp(d))
        return REG_RESULT_NO_LINK;
    return operation() ? REG_RESULT_OK : REG_RESULT_NO_REPLY;
}

// The parameter read: refused while the drive has left too many requests unanswered,
// otherwise whatever `readAll` reports.
template <class Drive, class ReadAll>
bool readParameters(Drive& d, KestroBusyNesting& busy, ReadAll readAll)
{
    const RunningScope operation(busy);
    d.Sleep(kParaReadPauseMs);
    return d.missedReplies <= KestroLinkRules::kParaReadMaxMissed && readAll();
}

} // namespace KestroBlockingOperations
