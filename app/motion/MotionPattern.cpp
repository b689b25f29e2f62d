#include "MotionPattern.h"

#include "CKestro_RV.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

float MotionPattern::periodSeconds(const QString& cell)
{
    // The number reader takes "inf" and "nan", and gives infinity for "1e40": none of
    // them, nor a negative period, is a period a cycle can run.
    bool ok = false;
    const float ms = cell.toFloat(&ok);
    if (!ok || !std::isfinite(ms) || ms < 0)
        return 0;
    return ms / 1000.0f;
}

MotionPattern MotionPattern::fromTableRow(const TableRow& row, bool* intervalRaised)
{
    MotionPattern p;
    const int max = row.max.toInt();
    const int min = row.min.toInt();
    p.intervalMs = row.interval.toInt();
    const bool raised = p.intervalMs < kMinIntervalMs;
    if (raised)
        p.intervalMs = kMinIntervalMs;
    if (intervalRaised)
        *intervalRaised = raised;
    p.pause = float(p.intervalMs) / 1000.0f;
    p.waveTime = periodSeconds(row.period);
    p.cyclesWanted = row.count.toInt();
    p.pattern = Reciprocating;

    const qint16 high = cut16(max);
    const qint16 low = cut16(min);
    switch (row.patternIndex) {
    case Reciprocating:
        p.posA = low;
        p.posB = high;
        break;
    case Triangle:
        p.pattern = Triangle;
        p.posA = low;
        p.posB = high;
        p.slope = 2.0f * (p.posB - p.posA) / p.waveTime;
        break;
    case Sine:
        p.pattern = Sine;
        p.posA = float((int(high) + int(low)) * 0.5);
        p.posB = float((int(high) - int(low)) * 0.5);
        p.omega = 6.283185f / p.waveTime;
        break;
    case Parabola:
        p.pattern = Parabola;
        p.posA = low;
        p.posB = high;
        p.rampTime = periodSeconds(row.period);
        p.accel = 4.0f * (p.posB - p.posA) / (p.rampTime * p.rampTime);
        p.slope = p.accel * 0.5f * p.rampTime;
        // The interval cell read again, after the floor.
        p.hold = float(p.intervalMs) / 1000.0f;
        p.pause = p.hold;
        p.waveTime = 2.0f * p.rampTime + p.hold;
        break;
    default:
        break;
    }
    return p;
}

MotionPattern::Step MotionPattern::step(qint64 ms, bool highPointSent) const
{
    Step s;
    if (pattern == Reciprocating) {
        const qint64 half = intervalMs;
        s.kind = Step::SetPoint;
        s.code = CKestro_RV::CMD_POS;
        if (ms > 2 * half) {
            s.value = posA;
            s.endsCycle = true;
        } else if (std::llabs(ms - half) <= kHighPointWindowMs
                   || (!highPointSent && ms > half + kHighPointWindowMs)) {
            // Every cycle goes to posB, also when no tick fell within the window.
            s.value = posB;
            s.highPoint = true;
        } else {
            s.kind = Step::Status;
            s.code = CKestro_RV::CMD_STATUS;
        }
        return s;
    }

    const float t = secondsOf(ms);
    if (t < waveTime) {
        s.kind = Step::SetPoint;
        s.code = CKestro_RV::CMD_SERVO;
        switch (pattern) {
        case Triangle:
            s.value = triangleAt(t);
            break;
        case Sine:
            s.value = sineAt(t);
            break;
        case Parabola:
            if (!parabolaAt(t, &s.value))
                s.kind = Step::RepeatLast;
            break;
        default:
            s.kind = Step::Status;
            s.code = CKestro_RV::CMD_STATUS;
            break;
        }
    } else if (t < waveTime + pause) {
        s.kind = Step::Status;
    } else {
        s.kind = Step::Nothing;
        s.endsCycle = true;
    }
    return s;
}

float MotionPattern::secondsOf(qint64 ms)
{
    return static_cast<float>(static_cast<float>(ms) * 0.001);
}

bool MotionPattern::cutSetPoint(double value, int* out)
{
    if (!std::isfinite(value))
        return false;
    constexpr double kLo = std::numeric_limits<qint32>::min();
    constexpr double kHi = std::numeric_limits<qint32>::max();
    *out = cut16(static_cast<qint32>(std::clamp(value, kLo, kHi)));
    return true;
}

qint16 MotionPattern::cut16(int v)
{
    return static_cast<qint16>(static_cast<quint16>(v & 0xFFFF));
}

double MotionPattern::triangleAt(float t) const
{
    // Single precision throughout.
    const float half = waveTime / 2;
    const float v = t < half ? posA + slope * t : posB - slope * (t - half);
    return v;
}

double MotionPattern::sineAt(float t) const
{
    // The angle in single precision; the sine, product and sum in double.
    const float angle = omega * t;
    return double(posB) * std::sin(double(angle)) + double(posA);
}

bool MotionPattern::parabolaAt(float t, double* value) const
{
    // Double precision from the single-precision fields.
    const double a = rampTime;
    const double c = hold;
    const double k = double(accel) / 2;
    const double s = slope;
    const double A = posA;
    const double B = posB;
    const double mid = (A + B) / 2;
    const double tt = t;
    if (tt < a / 2) {
        *value = A + k * tt * tt;
    } else if (tt < a) {
        const double d = tt - a / 2;
        *value = mid + s * d - k * d * d;
    } else if (tt < a + c) {
        return false;
    } else if (tt < 1.5 * a + c) {
        const double d = tt - a - c;
        *value = B - k * d * d;
    } else {
        const double d = tt - 1.5 * a - c;
        *value = mid - s * d + k * d * d;
    }
    return true;
}
