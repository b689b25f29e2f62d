#pragma once
// The user closes the main window while a search, an ID-range scan or a firmware
// transfer runs: the close comes from within the work, as the user's does while the work
// runs inside its button's click. The shutdown suite checks what follows; a benchmark
// times it. No drive answers the search or the scan, so both would go on try after try;
// the boot loader takes its image slowly, so the transfer outlasts the close.

#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>

#include "PtyPair.h"
#include "SimulatedBootLoader.h"

class ProgramFixture;

class CloseDuringWork
{
public:
    enum class Work { Search, Scan, Firmware };

    explicit CloseDuringWork(ProgramFixture& f);

    // Starts the work, closes the window during it and returns once the work has ended.
    // Empty when the work ran and the close came; else what went wrong.
    QString run(Work work);

    qint64 closeMs = -1;           // the close sequence
    qint64 workEndedMs = -1;       // from the close's start to the end of the work
    int requestsAfterClose = -1;   // requests the drive's line carried when the close ended
    int blocksAfterClose = -1;     // blocks the boot loader had then

    // Requests and blocks that reached the lines since the close ended.
    int requestsSinceClose() const;
    int blocksSinceClose() const;

private:
    void closeNow();

    ProgramFixture& f_;
    PtyPair loaderLine_;
    SimulatedBootLoader loader_;
    QTemporaryDir dir_;
    QElapsedTimer clock_;
    qint64 closedAt_ = -1;
};
