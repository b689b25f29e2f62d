#pragma once
// Periodic test position (sine, triangle, square, trapezoid) as a function of elapsed time.

#include <QDateTime>
#include <QtGlobal>

#include "kestro_global.h"

enum WAVE_TYPE : int {
    WAVE_SINE = 0,
    WAVE_TRIANGLE = 1,
    WAVE_SQUARE = 2,
    WAVE_TRAPEZOID = 3
};

// Set up with ini_para, start with enble_move, then ask get_wave_pos for each set-point.
// Not for sharing between threads.
class BASECLASS_KESTRO_EXPORT wave_generate
{
public:
    wave_generate();

    // Refuses (returns false, changes nothing) a frequency that is not finite and
    // positive or an amplitude that is not finite and non-negative.
    bool ini_para(WAVE_TYPE type, double amplitude, double centre, double frequency,
                  double restPosition, int cycles);
    // Refuses (changes nothing) a position that is not finite.
    void enble_move(double currentPosition);
    void disable_move();
    double get_wave_pos();
    bool isFinishedSetCycle();

    bool moving = false;
    bool wasMoving = false;
    WAVE_TYPE waveType = WAVE_SINE;
    double position = 500;
    int setCycles = -1;
    int doneCycles = 0;
    double amplitude = 500;
    double frequency = 0.5;
    double wavePeriod = 2;
    double halfPeriod = 1;
    double slope = 1000;
    double centre = 500;
    double restPosition = 500;
    double phaseTime = 0;
    double overrunTime = 0;
    // Wall-clock moments, kept for information; timing runs on the steady clock below.
    QDateTime now;
    QDateTime cycleStartTime;

private:
    qint64 cycleStartSteadyMs_ = 0;
};
