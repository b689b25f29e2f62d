#pragma once
// The command pacer: the one sender of routine drive commands. Lives in the pacer
// thread and emits at most one drive command per tick of its precise timer.

#include <QDateTime>
#include <QObject>

#include <atomic>

class MainWindow;
class QTimer;

class mytimer : public QObject
{
    Q_OBJECT
public:
    explicit mytimer(QObject* parent = nullptr);
    ~mytimer() override;

    QTimer* tickTimer = nullptr;   // precise, 10 ms at construction, running
    int period = 10;               // ms; changed only by setPeriod_slot (pacer thread)
    int pendingCmd = 0;            // one-shot slot: code, 4 = empty
    int pendingVal = 0;            // one-shot slot: value
    quint16 pattern = 0;           // 0 reciprocating, 1 triangle, 2 sine, 3 parabola
    MainWindow* owner = nullptr;   // whose drive object and patternRunning a tick uses
    qint64 elapsedMs = 0;          // from cycleStart, at the last pattern step
    QDateTime cycleStart;
    float elapsedSec = 0;          // the t of the wave formulas
    float waveTime = 0;            // T, s
    float rampTime = 0;            // parabola: a, s
    int intervalMs = 0;            // reciprocating half period; the rest of every pattern
    float pause = 0;               // rest after the wave part, s
    float hold = 0;                // parabola: dwell c, s
    float posA = 0;
    float posB = 0;
    float omega = 0;               // sine, rad/s
    float slope = 0;               // triangle ramp rate; parabola peak speed
    float accel = 0;               // parabola
    int cyclesWanted = 0;
    std::atomic<qint16> cycleCount{0};   // read by the status loop in the GUI thread

    // Milliseconds accumulated since the slow poll last sent; one for the process.
    static std::atomic<qint64> s_reCall_ms;

signals:
    void ControlDrv_V0_Signal(int CMD_type_0Bit_1Pos_2Servo_3PWM, int val);

public slots:
    void handleTimeout();
    void setPeriod_slot(int P_ms);
    void stop();
    void start();
};
