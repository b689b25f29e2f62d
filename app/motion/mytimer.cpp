#include "mytimer.h"

#include "CKestro_RV.h"
#include "mainwindow.h"

#include <QTimer>

mytimer::mytimer(QObject* parent)
    : QObject(parent)
{
    tickTimer = new QTimer(this);
    tickTimer->setTimerType(Qt::PreciseTimer);
    connect(tickTimer, &QTimer::timeout, this, &mytimer::handleTimeout);
    tickTimer->start(period);
}

mytimer::~mytimer()
{
    tickTimer->stop();
}

void mytimer::handleTimeout()
{
    PacerCore::Owner view;
    if (owner && owner->drive) {
        CKestro_RV* drive = owner->drive;
        view.allowedToOperate = [drive] { return drive->isAllowedToOperate(); };
        view.patternRunning = &owner->patternRunning;
    }
    // Emitted after the tick's decision, outside the hand-over lock.
    for (const Command& c : tick(view, period))
        emit ControlDrv_V0_Signal(c.cmd, c.val);
}

void mytimer::setPeriod_slot(int P_ms)
{
    // The slow poll divides by the period.
    if (P_ms <= 0)
        return;
    tickTimer->stop();
    period = P_ms;
    tickTimer->start(P_ms);
}

void mytimer::stop()
{
    tickTimer->stop();
}

void mytimer::start()
{
    tickTimer->start(period);
}
