/*
 * Polls the port's connecting flag between sleeps; a flag already cleared returns at once, and
 * connected then decides the result.
 */
#include "ConnectWait.h"

#include <QElapsedTimer>

#include <CComm_port_Base.h>

bool ConnectWait::opened(const CComm_port_Base& port, const std::function<void(int)>& sleep, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (port.connecting == 1) {
        if (clock.elapsed() >= limitMs)
            return false;
        sleep(kStepMs);
    }
    return port.connected;
}
