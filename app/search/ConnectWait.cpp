#include "ConnectWait.h"

#include <QElapsedTimer>
#include <QMetaObject>

#include "CComm_port_Base.h"

bool ConnectWait::opened(CComm_port_Base& port, const std::function<void(int)>& sleep, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (port.connecting == 1) {
        if (clock.elapsed() >= limitMs) {
            // Queued in the port's thread after the Connect: a late open ends closed
            // instead of leaving a line that no search took up.
            CComm_port_Base* p = &port;
            QMetaObject::invokeMethod(p, [p] { p->Disconnect(); }, Qt::QueuedConnection);
            return false;
        }
        sleep(kStepMs);
    }
    return port.connected;
}
