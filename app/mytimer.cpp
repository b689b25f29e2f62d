#include "mytimer.h"

#include "CKestro_RV.h"
#include "mainwindow.h"

#include <QTimer>

std::atomic<qint64> mytimer::s_reCall_ms{0};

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
    CKestro_RV* drive = owner ? owner->drive : nullptr;
    if (!drive)
        return;
    // Slow poll while the drive may not be operated.
    if (!drive->isAllowedToOperate()) {
        if (1000 / period < s_reCall_ms) {
            s_reCall_ms = 0;
            emit ControlDrv_V0_Signal(CKestro_RV::CMD_STATUS, 0);
        } else {
            s_reCall_ms += period;
        }
    }
    if (!drive->isAllowedToOperate())
        return;
    // ---- one-shot slot and pattern steps: come with the control panel and patterns ----
    emit ControlDrv_V0_Signal(CKestro_RV::CMD_STATUS, 0);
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
