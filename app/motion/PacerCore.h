#pragma once
// The pacer's tick logic, apart from its timer and thread: the one-shot slot, the slow
// poll, and the run of a motion pattern (cycle start, count, the set-point that
// follows from the time since the cycle began).
//
// The GUI thread hands the one-shot pair and a pattern's settings over through
// putOneShot and startPattern; a tick reads them under the same small lock, so it
// never pairs a new code with an old value or a new pattern with old settings. The
// lock is held for a few field copies only, so the GUI never waits for long.

#include <QDateTime>
#include <QMutex>
#include <QVarLengthArray>

#include <atomic>
#include <functional>

#include "MotionPattern.h"
#include "PacerClock.h"

class PacerCore : public MotionPattern
{
public:
    // Code of the one-shot slot that marks it empty (the stop-motion code, which
    // therefore never travels through the slot).
    static constexpr int kEmptySlot = 4;

    struct Command
    {
        int cmd;
        int val;
    };
    // A tick sends at most two commands: the slow poll's and one more when the drive
    // becomes operable between the tick's two questions.
    using Commands = QVarLengthArray<Command, 2>;

    // What a tick reads of its owner. With no owner there is no drive to ask, so the
    // tick acts as if the drive may not be operated and no pattern runs.
    struct Owner
    {
        std::function<bool()> allowedToOperate;      // the drive's isAllowedToOperate
        std::atomic<quint16>* patternRunning = nullptr;
    };

    // `source` is not owned; null uses the system's steady clock.
    explicit PacerCore(const PacerClock* source = nullptr);

    // ---- GUI thread ----
    // Leaves a command in the one-shot slot; it replaces one not yet sent.
    void putOneShot(int cmd, int val);
    // Empties the slot, dropping a command not yet sent.
    void emptyOneShot();
    // Takes over a pattern's settings and begins its first cycle now. The caller raises
    // patternRunning afterwards.
    void startPattern(const MotionPattern& settings);
    // The slot's content as one pair.
    Command oneShot() const;

    // ---- pacer thread ----
    // One tick with the pacer's period; the commands to emit, in order.
    Commands tick(const Owner& owner, int period);

    // ---- the pacer's fields (the pattern settings are the MotionPattern base) ----
    // The one-shot slot; written through putOneShot and emptyOneShot only.
    int pendingCmd = 0;
    int pendingVal = 0;
    qint64 elapsedMs = 0;       // from the cycle's start to the last pattern step
    QDateTime cycleStart;       // local date-time at which the cycle began (information)
    float elapsedSec = 0;       // elapsedMs in seconds, the t of the wave formulas
    std::atomic<qint16> cycleCount{0};   // the cycle now running; the status loop reads it

    // Milliseconds accumulated since the slow poll last sent; one for the process.
    // Written by the pacer thread only; atomic so that other threads may look at it.
    static std::atomic<qint64> s_reCall_ms;

private:
    void slowPoll(int period, Commands& out);
    void patternStep(std::atomic<quint16>& running, Commands& out);
    void sendSetPoint(int code, double value, Commands& out);
    void endCycle(std::atomic<quint16>& running);
    void beginCycle();

    PacerClock systemClock_;
    const PacerClock* clock_;
    mutable QMutex handOver_;

    qint64 cycleStartMs_ = 0;       // steady clock reading at the cycle's start
    bool highPointSent_ = false;    // reciprocating: posB went out in this cycle
    bool hasLastSetPoint_ = false;  // this run has sent a set-point
    int lastSetPoint_ = 0;
};
