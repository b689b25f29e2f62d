#pragma once
// Extension and retraction speed and mean current from successive status replies, on a
// drive object with the measurement's members of KestroDriveFields.h.

#include <QtGlobal>

namespace KestroSpeedMeasurement {

constexpr int kLow = 200;         // a crossing here starts an extension or ends a retraction
constexpr int kHigh = 1800;       // and here ends an extension or starts a retraction
constexpr int kFullScale = 2000;  // position units over the full stroke

// Starts the extension or retraction measurement at position cur, time ts.
template <class Drive>
void begin(Drive& d, bool extension, qint16 cur, qint64 ts)
{
    d.extending = extension ? 1 : 0;
    d.retracting = extension ? 0 : 1;
    (extension ? d.extendStartPos : d.retractStartPos) = cur;
    (extension ? d.extendStartTime : d.retractStartTime) = ts;
    d.currentSum = 0;
    d.currentCount = 0;
}

// Ends the running measurement at position cur, time ts: where and when it ended, the mean
// current over it and the speed over the distance covered (k: mm per position unit).
template <class Drive>
void end(Drive& d, bool extension, qint16 cur, qint64 ts, double k)
{
    (extension ? d.extendEndPos : d.retractEndPos) = cur;
    d.extending = 0;
    d.retracting = 0;
    (extension ? d.extendEndTime : d.retractEndTime) = ts;
    if (d.currentCount > 0)
        (extension ? d.extendCurrent : d.retractCurrent) = d.currentSum / d.currentCount;
    const qint64 dt = ts - (extension ? d.extendStartTime : d.retractStartTime);
    const int covered = extension ? cur - d.extendStartPos : d.retractStartPos - cur;
    if (dt > 0)
        (extension ? d.extendSpeed : d.retractSpeed) = covered * 1000.0 * k / dt;
}

// One status reply decoded into d.actualRaw, d.targetRaw and d.currentMa, stamped ts (ms).
template <class Drive>
void update(Drive& d, qint64 ts)
{
    const qint16 prev = d.prevActualRaw;
    const qint16 cur = d.actualRaw;
    const qint16 target = d.targetRaw;
    const double k = d.strokeMm / kFullScale;

    bool sample = true;
    if (prev < kLow && cur > kLow && target == kFullScale)
        begin(d, true, cur, ts);
    // End tests fire only while their own measurement runs.
    if (d.extending == 1 && prev < kHigh && cur > kHigh && target == kFullScale)
        end(d, true, cur, ts, k);
    if (prev > kHigh && cur < kHigh && target == 0) {
        begin(d, false, cur, ts);
        if (cur < kLow) {
            end(d, false, cur, ts, k);
            sample = false;
        }
    } else if (d.retracting == 1 && prev > kLow && cur < kLow && target == 0) {
        end(d, false, cur, ts, k);
        sample = false;
    }
    if (sample && (d.extending == 1 || d.retracting == 1)) {
        d.currentSum += d.currentMa;
        d.currentCount += 1;
    }
    d.prevActualRaw = cur;
}

} // namespace KestroSpeedMeasurement
