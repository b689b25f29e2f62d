#pragma once
// Extension and retraction speed and mean current from successive status replies, on
// any drive object with the measurement's fields.

#include <QtGlobal>

namespace KestroSpeedMeasurement {

constexpr int LOW = 200;          // a crossing here starts an extension or ends a retraction
constexpr int HIGH = 1800;        // and here ends an extension or starts a retraction
constexpr int FULL_SCALE = 2000;  // position units over the full stroke

// One status reply decoded into d.actualRaw, d.targetRaw and d.currentMa, stamped ts (ms).
template <class Drive>
void update(Drive& d, qint64 ts)
{
    const qint16 prev = d.prevActualRaw;
    const qint16 cur = d.actualRaw;
    const qint16 target = d.targetRaw;
    const double k = d.strokeMm / FULL_SCALE;

    bool sample = true;
    if (prev < LOW && cur > LOW && target == FULL_SCALE) {
        d.extending = 1;
        d.retracting = 0;
        d.extendStartPos = cur;
        d.extendStartTime = ts;
        d.currentSum = 0;
        d.currentCount = 0;
    }
    // End tests fire only while their own measurement runs.
    if (d.extending == 1 && prev < HIGH && cur > HIGH && target == FULL_SCALE) {
        d.extendEndPos = cur;
        d.extending = 0;
        d.retracting = 0;
        d.extendEndTime = ts;
        if (d.currentCount > 0)
            d.extendCurrent = d.currentSum / d.currentCount;
        const qint64 dt = ts - d.extendStartTime;
        if (dt > 0)
            d.extendSpeed = (cur - d.extendStartPos) * 1000.0 * k / dt;
    }
    auto endRetraction = [&] {
        d.retractEndPos = cur;
        d.extending = 0;
        d.retracting = 0;
        d.retractEndTime = ts;
        if (d.currentCount > 0)
            d.retractCurrent = d.currentSum / d.currentCount;
        const qint64 dt = ts - d.retractStartTime;
        if (dt > 0)
            d.retractSpeed = (d.retractStartPos - cur) * 1000.0 * k / dt;
    };
    if (prev > HIGH && cur < HIGH && target == 0) {
        d.retractStartPos = cur;
        d.extending = 0;
        d.retracting = 1;
        d.retractStartTime = ts;
        d.currentSum = 0;
        d.currentCount = 0;
        if (cur < LOW) {
            endRetraction();
            sample = false;
        }
    } else if (d.retracting == 1 && prev > LOW && cur < LOW && target == 0) {
        endRetraction();
        sample = false;
    }
    if (sample && (d.extending == 1 || d.retracting == 1)) {
        d.currentSum += d.currentMa;
        d.currentCount += 1;
    }
    d.prevActualRaw = cur;
}

} // namespace KestroSpeedMeasurement
