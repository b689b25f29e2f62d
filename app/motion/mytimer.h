#pragma once
// The command pacer: the one sender of routine drive commands. Lives in the pacer
// thread and emits at most one drive command per tick of its precise timer (two on the
// tick on which the drive becomes operable). The tick logic, the one-shot slot and the
// pattern settings with their hand-over from the GUI thread are its PacerCore base.

#include <QObject>

#include "PacerCore.h"

class MainWindow;
class QTimer;

class mytimer : public QObject, public PacerCore
{
    Q_OBJECT
public:
    explicit mytimer(QObject* parent = nullptr);
    ~mytimer() override;

    QTimer* tickTimer = nullptr;   // precise, 10 ms at construction, running
    int period = 10;               // ms; changed only by setPeriod_slot (pacer thread)
    MainWindow* owner = nullptr;   // whose drive object and patternRunning a tick uses

signals:
    void ControlDrv_V0_Signal(int CMD_type_0Bit_1Pos_2Servo_3PWM, int val);

public slots:
    void handleTimeout();
    void setPeriod_slot(int P_ms);
    void stop();
    void start();
};
