/*
 * Runs the real main window against a simulated drive on a pseudo-terminal, so a test can drive
 * both from one object. The constructor sets up the simulator and then the window; openLine then
 * connects the window's codec. The waiting methods go through waitUntil, which keeps Qt events
 * running until a condition holds or time runs out.
 */
#include "ProgramFixture.h"

#include "CKestro_RV.h"
#include "CSerial_KestroRobots_protocol_RV.h"
#include "mainwindow.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTest>

ProgramFixture::ProgramFixture()
    : ProgramFixture(Options())
{
}

ProgramFixture::ProgramFixture(const Options& options)
{
    sim = std::make_unique<SimulatedDrive>(pty, options.driveId);
    window = new MainWindow;
    if (options.show) {
        window->show();
        if (!QTest::qWaitForWindowExposed(window, kWaitMs))
            qWarning("ProgramFixture: the main window was not exposed");
    }
}

ProgramFixture::~ProgramFixture()
{
    // The window goes first, so the simulated drive still exists while the window closes and is
    // deleted.
    destroyWindow(!closed_);
    sim.reset();
}

bool ProgramFixture::openLine(const QString& path, int baud)
{
    CSerial_KestroRobots_protocol_RV* codec = window->codec;
    // Set before the call is queued: a flag still at 0 would end the wait below before Connect has
    // run.
    codec->connecting = 1;
    const QString para = path + QLatin1Char(',') + QString::number(baud);
    QMetaObject::invokeMethod(codec, "Connect", Qt::QueuedConnection, Q_ARG(QString, para));
    if (!waitUntil([codec] { return codec->connecting == 0; })) {
        qWarning("ProgramFixture: Connect did not finish");
        return false;
    }
    // The wait shows only that the attempt ended; this tells whether it succeeded.
    return codec->connected;
}

bool ProgramFixture::openLine(int baud)
{
    return openLine(pty.slavePath(), baud);
}

bool ProgramFixture::waitUntilOperable(int timeoutMs)
{
    CKestro_RV* drive = window->drive;
    return waitUntil([drive] { return drive->isAllowedToOperate(); }, timeoutMs);
}

bool ProgramFixture::waitForRequests(int count, int timeoutMs)
{
    // Requests already received count too, so pass a total, not an increment.
    SimulatedDrive* d = sim.get();
    return waitUntil([d, count] { return d->requestCount() >= count; }, timeoutMs);
}

int ProgramFixture::statusRequestCount() const
{
    int n = 0;
    for (const SimulatedRequest& r : sim->requests()) {
        if (r.cmd == CKestro_RV::FRAME_CMD_CONTROL && r.data.size() == 1
            && quint8(r.data.at(0)) == CKestro_RV::OP_STATUS)
            ++n;
    }
    return n;
}

void ProgramFixture::closeWindow()
{
    if (!window || closed_)
        return;
    window->close();
    closed_ = true;
}

void ProgramFixture::destroyWindow(bool closeFirst)
{
    if (!window)
        return;
    if (closeFirst)
        closeWindow();
    delete window;
    // A later call, such as the destructor's, then returns early instead of deleting twice.
    window = nullptr;
}

bool ProgramFixture::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

void ProgramFixture::settle(int ms)
{
    QTest::qWait(ms);
}
