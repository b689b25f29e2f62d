#pragma once
// Nesting depth of a drive object's blocking operations: the busy flag stays set until
// the outermost one has ended, however many run nested inside its waits. An operation
// marks itself with a RunningScope on this object.

#include <atomic>

#include "RunningScope.h"

class KestroBusyNesting
{
public:
    explicit KestroBusyNesting(std::atomic<bool>& busy)
        : busy_(busy)
    {
    }

    // Clears the flag unless one of the object's operations still runs, so a flag left
    // standing by someone else goes.
    void clearBusyUnlessRunning() { busy_ = depth_ > 0; }

private:
    friend class RunningScope<KestroBusyNesting>;

    void enter()
    {
        ++depth_;
        busy_ = true;
    }

    void leave()
    {
        if (depth_ > 0)
            --depth_;
        // An inner operation must not clear the flag while an outer one still runs.
        if (depth_ == 0)
            busy_ = false;
    }

    std::atomic<bool>& busy_;
    int depth_ = 0;
};
