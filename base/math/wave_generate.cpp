#include "wave_generate.h"

#include <chrono>
#include <climits>
#include <cmath>

namespace {

// The wave's own value of two pi, used for the start phase and the sine alike.
constexpr double kTwoPi = 6.2831852;

// Steady milliseconds, so a change of the system clock does not bend the wave.
qint64 steadyNowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Seconds to whole milliseconds, truncated toward zero; kept in a range that stays
// defined for absurd periods.
qint64 secondsToMs(double seconds)
{
    const double ms = seconds * 1000.0;
    if (std::isnan(ms))
        return 0;
    constexpr double kLimit = 1e15;
    if (ms > kLimit)
        return qint64(kLimit);
    if (ms < -kLimit)
        return -qint64(kLimit);
    return static_cast<qint64>(ms);
}

} // namespace

wave_generate::wave_generate() = default;

bool wave_generate::ini_para(WAVE_TYPE type, double amplitude_, double centre_,
                             double frequency_, double restPosition_, int cycles)
{
    if (!std::isfinite(frequency_) || !(frequency_ > 0.0))
        return false;
    if (!std::isfinite(amplitude_) || !(amplitude_ >= 0.0))
        return false;

    setCycles = cycles;
    waveType = type;
    if (moving) {
        moving = false;
        doneCycles = 0;
    }
    amplitude = amplitude_;
    frequency = frequency_;
    wavePeriod = 1.0 / frequency_;
    halfPeriod = 0.5 / frequency_;
    slope = 2.0 * amplitude_ / halfPeriod;
    centre = centre_;
    restPosition = restPosition_;
    cycleStartTime = QDateTime::currentDateTime();
    cycleStartSteadyMs_ = steadyNowMs();
    return true;
}

void wave_generate::enble_move(double currentPosition)
{
    // No rest position, and so no set-point, may become NaN or infinite.
    if (!std::isfinite(currentPosition))
        return;
    moving = true;
    doneCycles = 0;

    const double low = centre - amplitude;
    const double high = centre + amplitude;
    restPosition = currentPosition;
    if (restPosition < low)
        restPosition = low;
    if (restPosition > high)
        restPosition = high;

    // Start phase: begin at the rest position, rising. A flat wave has no phase.
    switch (waveType) {
    case WAVE_TRIANGLE:
        phaseTime = amplitude == 0.0 ? 0.0 : (restPosition - low) / slope;
        break;
    case WAVE_SINE: {
        if (amplitude == 0.0) {
            phaseTime = 0.0;
            break;
        }
        // Rounding can push the ratio a hair past 1 at the range ends.
        double x = (restPosition - centre) / amplitude;
        if (x > 1.0)
            x = 1.0;
        if (x < -1.0)
            x = -1.0;
        const double fraction = restPosition >= centre - amplitude * 0.0001
                                    ? std::asin(x) / kTwoPi
                                    : (std::asin(x) + kTwoPi) / kTwoPi;
        phaseTime = fraction * wavePeriod;
        break;
    }
    case WAVE_SQUARE:
        phaseTime = centre > restPosition ? 0.0 : halfPeriod;
        break;
    case WAVE_TRAPEZOID:
        phaseTime = 0.0;
        break;
    }
}

void wave_generate::disable_move()
{
    moving = false;
    doneCycles = 0;
}

double wave_generate::get_wave_pos()
{
    now = QDateTime::currentDateTime();
    const qint64 nowMs = steadyNowMs();
    double result = restPosition;

    if (!wasMoving && !moving) {
        position = restPosition;
        result = restPosition;
    } else {
        if (!wasMoving && moving) {
            // First call after a start: the period began phaseTime ago.
            const qint64 ms = secondsToMs(phaseTime);
            cycleStartSteadyMs_ = nowMs - ms;
            cycleStartTime = now.addMSecs(-ms);
        }
        if (!moving) {
            position = restPosition;
            result = restPosition;
        } else {
            qint64 elapsed = nowMs - cycleStartSteadyMs_;
            if (elapsed < 0)
                elapsed = 0;
            double t = double(elapsed) / 1000.0;
            phaseTime = t;
            if (t > wavePeriod) {
                // A late call counts every period that passed and keeps t within one
                // period, so the set-point never leaves the wave's range.
                double periods = std::floor(t / wavePeriod);
                double rest = std::fmod(t, wavePeriod);
                if (rest <= 0.0) {
                    rest = wavePeriod;
                    periods -= 1.0;
                }
                if (periods < 1.0)
                    periods = 1.0;
                if (periods >= double(INT_MAX - doneCycles))
                    doneCycles = INT_MAX;
                else
                    doneCycles += int(periods);
                overrunTime = rest;
                const qint64 ms = secondsToMs(overrunTime);
                cycleStartSteadyMs_ = nowMs - ms;
                cycleStartTime = now.addMSecs(-ms);
                t = overrunTime;
                phaseTime = overrunTime;
            }

            const double low = centre - amplitude;
            const double high = centre + amplitude;
            const double T = wavePeriod;
            switch (waveType) {
            case WAVE_SINE:
                position = centre + amplitude * std::sin(kTwoPi * frequency * t);
                break;
            case WAVE_TRIANGLE:
                position = t < T / 2 ? low + slope * t : high - slope * (t - T / 2);
                break;
            case WAVE_SQUARE:
                position = t < 0.5 * T ? low : high;
                break;
            case WAVE_TRAPEZOID: {
                const double r = 0.3 * T;
                const double k = 2.0 * amplitude / r;
                if (t < r)
                    position = low + k * t;
                else if (t < 0.5 * T)
                    position = high;
                else if (t < 0.8 * T)
                    position = high - k * (t - 0.5 * T);
                else
                    position = low;
                break;
            }
            }

            if (setCycles == -1 || doneCycles < setCycles) {
                result = position;
            } else {
                position = restPosition;
                moving = false;
                result = restPosition;
            }
        }
    }

    wasMoving = moving;
    return result;
}

bool wave_generate::isFinishedSetCycle()
{
    return setCycles > 0 && doneCycles >= setCycles && !moving;
}
