#pragma once
// The search dialogs' wait for a queued Connect in the device thread: while the port's
// connecting flag stays 1, wait in 10 ms steps that process events. A Connect that never
// runs (device thread stuck) must not hold the dialog for ever: after the limit the try
// counts as a failed open, and a Disconnect queued behind the Connect undoes the open
// should it still come.

#include <functional>

class CComm_port_Base;

namespace ConnectWait {

constexpr int kStepMs = 10;
constexpr int kLimitMs = 5000;

// Waits with `sleep` (the caller's event-processing wait) until connecting is 0 or
// limitMs have passed; true when the port is then open (connecting 0, connected).
bool opened(CComm_port_Base& port, const std::function<void(int)>& sleep,
            int limitMs = kLimitMs);

} // namespace ConnectWait
