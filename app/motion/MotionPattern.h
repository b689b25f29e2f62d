#pragma once
// One motion pattern of the pacer: its settings as the motion table's value row gives
// them, and what a pattern step sends at a given time of the current cycle. Plain
// values; the precision of each formula is part of what the drive receives.

#include <QString>
#include <QtGlobal>

class MotionPattern
{
public:
    // Values of `pattern` (the same as the indices of the pattern selector).
    enum : quint16 { Reciprocating = 0, Triangle = 1, Sine = 2, Parabola = 3 };

    // The shortest interval the table accepts; a smaller one is raised to it.
    static constexpr int kMinIntervalMs = 100;
    // Reciprocating: how close to the half period a tick must fall to send posB.
    static constexpr int kHighPointWindowMs = 29;

    // The value row of the motion table, as text, and the selector's index.
    struct TableRow
    {
        int patternIndex = 0;
        QString max;        // column 1
        QString min;        // column 2
        QString interval;   // column 3, ms
        QString period;     // column 4, ms (the parabola's ramp time)
        QString count;      // column 5
    };

    // What one pattern step does.
    struct Step
    {
        enum Kind {
            Status,       // a status request
            SetPoint,     // `value`, cut to 16 bits, with `code`
            RepeatLast,   // the last set-point this run sent, again, with `code`
            Nothing,      // the cycle ends and this tick sends nothing
        };
        Kind kind = Status;
        int code = 0;            // CMD_POS or CMD_SERVO
        double value = 0;        // not yet cut; may be non-finite
        bool highPoint = false;  // reciprocating: the set-point is posB
        bool endsCycle = false;  // the next cycle starts now
    };

    // The settings of a run (a dash in the pacer's table of fields: set before use).
    quint16 pattern = Reciprocating;
    float waveTime = 0;     // T, s
    float rampTime = 0;     // parabola: a, s
    int intervalMs = 0;     // reciprocating: the half period; all: the rest in ms
    float pause = 0;        // rest after the wave part, s
    float hold = 0;         // parabola: dwell c at posB, s
    float posA = 0;         // low position; sine: the centre
    float posB = 0;         // high position; sine: the amplitude
    float omega = 0;        // sine, rad/s
    float slope = 0;        // triangle: ramp rate; parabola: peak speed
    float accel = 0;        // parabola
    int cyclesWanted = 0;

    // The settings a start gives for this row. A cell that is not a number reads as 0;
    // *intervalRaised tells whether the interval was below the floor and its cell must
    // show the floor now.
    static MotionPattern fromTableRow(const TableRow& row, bool* intervalRaised = nullptr);

    // The wave period cell (ms) in seconds. A text that is not a finite number, or a
    // negative one, reads as 0: each cycle is then only its rest.
    static float periodSeconds(const QString& cell);

    // The step `ms` milliseconds after the start of the current cycle.
    // `highPointSent`: the reciprocating pattern sent posB in this cycle already.
    Step step(qint64 ms, bool highPointSent) const;

    // The t of the wave formulas for `ms`, in single precision.
    static float secondsOf(qint64 ms);
    // A set-point as the drive receives it: truncated toward zero into 32 bits (clamped
    // there first) and cut to the low 16 bits, signed. False for a value that is not
    // finite, which is never sent.
    static bool cutSetPoint(double value, int* out);
    // The low 16 bits of v, read as a signed number.
    static qint16 cut16(int v);

private:
    double triangleAt(float t) const;
    double sineAt(float t) const;
    // Parabola; false in the dwell at posB.
    bool parabolaAt(float t, double* value) const;
};
