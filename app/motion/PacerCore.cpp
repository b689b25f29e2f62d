#include "PacerCore.h"

#include "CKestro_RV.h"

#include <QMutexLocker>

std::atomic<qint64> PacerCore::s_reCall_ms{0};

PacerCore::PacerCore(const PacerClock* source)
    : clock_(source ? source : &systemClock_)
{
}

void PacerCore::putOneShot(int cmd, int val)
{
    QMutexLocker lock(&handOver_);
    pendingCmd = cmd;
    pendingVal = val;
}

void PacerCore::emptyOneShot()
{
    QMutexLocker lock(&handOver_);
    pendingCmd = kEmptySlot;
}

void PacerCore::startPattern(const MotionPattern& settings)
{
    QMutexLocker lock(&handOver_);
    static_cast<MotionPattern&>(*this) = settings;
    cycleCount = 1;
    hasLastSetPoint_ = false;
    beginCycle();
}

PacerCore::Command PacerCore::oneShot() const
{
    QMutexLocker lock(&handOver_);
    return {pendingCmd, pendingVal};
}

PacerCore::Commands PacerCore::tick(const Owner& owner, int period)
{
    Commands out;
    const auto allowed = [&owner] { return owner.allowedToOperate && owner.allowedToOperate(); };

    if (!allowed())
        slowPoll(period, out);
    // Asked again whatever the first answer was.
    if (!allowed())
        return out;

    QMutexLocker lock(&handOver_);
    if (pendingCmd != kEmptySlot) {
        out.append({pendingCmd, pendingVal});
        pendingCmd = kEmptySlot;
        return out;
    }
    if (!owner.patternRunning || owner.patternRunning->load() != 1) {
        out.append({CKestro_RV::CMD_STATUS, 0});
        return out;
    }
    patternStep(*owner.patternRunning, out);
    return out;
}

void PacerCore::slowPoll(int period, Commands& out)
{
    if (period <= 0)
        return;
    if (1000 / period < s_reCall_ms) {
        s_reCall_ms = 0;
        out.append({CKestro_RV::CMD_STATUS, 0});
    } else {
        s_reCall_ms += period;
    }
}

void PacerCore::patternStep(std::atomic<quint16>& running, Commands& out)
{
    const qint64 ms = clock_->steadyMs() - cycleStartMs_;
    elapsedMs = ms;
    elapsedSec = secondsOf(ms);

    const Step s = step(ms, highPointSent_);
    switch (s.kind) {
    case Step::SetPoint:
        sendSetPoint(s.code, s.value, out);
        if (s.highPoint)
            highPointSent_ = true;
        break;
    case Step::RepeatLast:
        // The dwell repeats what the pattern itself sent, never the slot's value.
        if (hasLastSetPoint_)
            sendSetPoint(s.code, lastSetPoint_, out);
        else
            out.append({CKestro_RV::CMD_STATUS, 0});
        break;
    case Step::Status:
        out.append({CKestro_RV::CMD_STATUS, 0});
        break;
    case Step::Nothing:
        break;
    }
    if (s.endsCycle) {
        beginCycle();
        endCycle(running);
    }
}

void PacerCore::sendSetPoint(int code, double value, Commands& out)
{
    int v = 0;
    if (!cutSetPoint(value, &v)) {
        out.append({CKestro_RV::CMD_STATUS, 0});
        return;
    }
    // The slot keeps (status, value), so the next tick asks for the drive's status.
    pendingCmd = CKestro_RV::CMD_STATUS;
    pendingVal = v;
    lastSetPoint_ = v;
    hasLastSetPoint_ = true;
    out.append({code, v});
}

void PacerCore::endCycle(std::atomic<quint16>& running)
{
    const qint16 count = cycleCount;
    if (count < cyclesWanted)
        cycleCount = static_cast<qint16>(static_cast<quint16>(count + 1));
    else
        running = 0;
}

void PacerCore::beginCycle()
{
    cycleStartMs_ = clock_->steadyMs();
    cycleStart = clock_->localNow();
    highPointSent_ = false;
}
