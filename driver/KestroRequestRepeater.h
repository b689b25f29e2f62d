#pragma once
// The repeat loop of a drive object's blocking operations: sends a request again every
// step until the port's last frame answers it or the time limit has passed.

#include "CComm_port_Base.h"
#include "EventProcessingWait.h"

namespace KestroRequestRepeater {

// A frame from before the request (or a write the closed port dropped) must not
// pass for the answer.
inline void clearLastFrame(CComm_port_Base& port)
{
    port.frameDeviceAdd = -1;
    port.frameTypeCmd = -1;
    port.frameRegAdd = -1;
}

// True when the last frame came from one of the two IDs with this command and register.
inline bool lastFrameIs(const CComm_port_Base& port, int id, int otherId, int cmd, int reg)
{
    const int from = port.frameDeviceAdd;
    return (from == id || from == otherId) && port.frameTypeCmd == cmd && port.frameRegAdd == reg;
}

// Nothing is sent for a time limit <= 0. `send` puts one request on the line;
// `answered` looks at the last frame after each step's event-processing wait.
template <class Send, class Answered>
bool run(CComm_port_Base& port, int timeoutMs, int stepMs, Send send, Answered answered)
{
    if (timeoutMs <= 0)
        return false;
    int elapsed = 0;
    for (;;) {
        elapsed += stepMs;
        clearLastFrame(port);
        send();
        EventProcessingWait::waitFor(stepMs);
        if (answered())
            return true;
        if (elapsed >= timeoutMs)
            return false;
    }
}

} // namespace KestroRequestRepeater
