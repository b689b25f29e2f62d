#pragma once
// The real program for a test: the main window with its real device and pacer threads,
// a pseudo-terminal pair standing in for the serial line and the simulated drive on its
// far end, the dialog answerer, and waits with generous bounds. Every program suite
// builds on it.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "ModalDialogAnswerer.h"
#include "PtyPair.h"
#include "SimulatedDriveLine.h"

class MainWindow;

class ProgramFixture
{
public:
    // Generous bound of every wait (the machines are shared and noisy).
    static constexpr int kWaitMs = 10000;

    struct Options
    {
        int driveId = 1;      // ID of the simulated drive
        bool show = true;     // show the window and wait until it is exposed
    };

    ProgramFixture();
    explicit ProgramFixture(const Options& options);
    // Closes the window as the user would (unless already closed) and destroys it.
    ~ProgramFixture();
    ProgramFixture(const ProgramFixture&) = delete;
    ProgramFixture& operator=(const ProgramFixture&) = delete;

    // Opens a line the way the search dialogs do: sets the port's `connecting`, queues
    // Connect("path,baud") into the device thread and waits until `connecting` clears.
    // True when the port is then connected.
    bool openLine(const QString& path, int baud);
    // The fixture's own line, at the simulated drive's rate by default.
    bool openLine(int baud = 115200);
    // Whether the port's serial line is open, asked in the device thread once what was
    // queued there before has run.
    bool portOpen();
    // What still shows a connection after a search gave up on its Connect, empty when
    // nothing does: an open line, a drive that answers, the link or the port text of a
    // full refresh. Stops the status loop (stopStatusLoop) to run that refresh.
    QString connectionLeftBehind();

    // Waits until the drive object may be operated (its status replies arrive).
    bool waitUntilOperable(int timeoutMs = kWaitMs);
    // Waits until the simulated drive logged at least `count` requests since its log was
    // last cleared.
    bool waitForRequests(int count, int timeoutMs = kWaitMs);
    // Status requests (control frames asking for the status) the drive logged.
    int statusRequestCount() const;
    // Requests with this frame command byte the drive logged (0x21 positions, 0x22 servo
    // set-points, 0x2F outputs, 0x04 control frames, ...).
    QList<SimulatedRequest> requestsOf(int frameCmd) const;
    // Waits until the drive logged a request for which `match` holds.
    bool waitForRequest(const std::function<bool(const SimulatedRequest&)>& match,
                        int timeoutMs = kWaitMs);
    // The opcode of a control request; -1 for any other request.
    static int controlOpcode(const SimulatedRequest& r);
    // The signed 16-bit value a set-point or register write carries (first two data bytes).
    static qint16 wordOf(const SimulatedRequest& r);

    // A barrier after the pacer's commands: waits until every command the pacer queued
    // before the call has crossed the line and been logged by the drive (a tick that
    // runs finishes, the device thread writes what was queued to it, the line is then
    // read to the end). Independent of how busy the machine is.
    bool drainQueuedCommands(int timeoutMs = kWaitMs);

    // Holds the pacer's ticks and lets them go on (blocking calls into the pacer thread),
    // so that what a tick sends can be set up between two ticks.
    void holdPacer();
    void resumePacer();

    // ---- the status loop and the pacer, for tests that run them by hand ----
    // Stops the refresh timer: from here on the test runs the status loop's ticks.
    void stopStatusLoop();
    // Runs n ticks of the status loop.
    void refreshTicks(int n);
    // Runs ticks until one did the full refresh (at most three); the next full refresh
    // is then the third tick from here.
    void fullRefresh();
    // The pacer's tick period, read in its thread once what was queued to it has run.
    int pacerPeriod();
    // Sends one status request through the drive object and waits until the drive's
    // reply has been decoded; false when none came.
    bool statusRoundTrip(int timeoutMs = kWaitMs);
    // Runs action while the device thread is kept busy for holdMs (what is queued to it
    // meanwhile, a Connect for instance, waits) and returns how long the action took;
    // then waits until the held-up calls have run.
    qint64 timeWithDeviceThreadHeld(int holdMs, const std::function<void()>& action);
    // A drive to look at with the loops run by hand: stops the status loop and the pacer,
    // opens the fixture's line and completes one status round trip.
    bool connectWithLoopsStopped(int baud = 115200);

    // The texts of the device list's entries, in order.
    QStringList deviceEntries() const;

    // The user's close: runs the whole close sequence, then the window is hidden.
    void closeWindow();
    // Destroys the window (its destructor ends the threads); with closeFirst the close
    // sequence runs before, as in the program.
    void destroyWindow(bool closeFirst = true);

    // Runs the GUI thread's events until condition holds; false on time-out.
    static bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kWaitMs);
    // Runs the GUI thread's events for ms milliseconds.
    static void settle(int ms);

    // A widget of the window by object name (null when there is none of that class).
    template <class T>
    T* widget(const QString& objectName) const;

    PtyPair pty;
    std::unique_ptr<SimulatedDriveLine> sim;
    ModalDialogAnswerer answerer;
    MainWindow* window = nullptr;

private:
    bool closed_ = false;
};

#include "mainwindow.h"

template <class T>
T* ProgramFixture::widget(const QString& objectName) const
{
    return window ? window->findChild<T*>(objectName) : nullptr;
}
