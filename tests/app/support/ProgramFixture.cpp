/*
 * Builds the main window together with a simulated drive on a pseudo-terminal, and drives both
 * from the GUI thread. Objects living in the device and pacer threads are reached through queued
 * calls when the test should go on, and through blocking ones when it needs a result or a barrier.
 * An empty blocking call returns only after what was queued to that thread earlier has run, and
 * several waits rest on this. Blocking calls must not be made from the target thread itself, as
 * they would deadlock. Waits on conditions keep the GUI events running.
 */
#include "ProgramFixture.h"

#include "CKestro_RV.h"
#include "CSerial_KestroRobots_protocol_RV.h"
#include "mainwindow.h"
#include "mytimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QLabel>
#include <QSerialPort>
#include <QStandardItemModel>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>

ProgramFixture::ProgramFixture()
    : ProgramFixture(Options())
{
}

ProgramFixture::ProgramFixture(const Options& options)
{
    sim = std::make_unique<SimulatedDriveLine>(pty, options.driveId);
    window = new MainWindow;
    if (options.show) {
        window->show();
        if (!QTest::qWaitForWindowExposed(window, kWaitMs))
            qWarning("ProgramFixture: the main window was not exposed");
    }
}

// The window goes first, which ends its threads, and only then the simulated drive at the far end
// of their line.
ProgramFixture::~ProgramFixture()
{
    destroyWindow(!closed_);
    sim.reset();
}

bool ProgramFixture::openLine(const QString& path, int baud)
{
    CSerial_KestroRobots_protocol_RV* codec = window->codec;
    // Set before the call is queued: otherwise the wait below could find 0 at once and return
    // before Connect had run.
    codec->connecting = 1;
    const QString para = path + QLatin1Char(',') + QString::number(baud);
    QMetaObject::invokeMethod(codec, "Connect", Qt::QueuedConnection, Q_ARG(QString, para));
    if (!waitUntil([codec] { return codec->connecting == 0; })) {
        qWarning("ProgramFixture: Connect did not finish");
        return false;
    }
    return codec->connected;
}

bool ProgramFixture::openLine(int baud)
{
    return openLine(pty.slavePath(), baud);
}

bool ProgramFixture::portOpen()
{
    CSerial_KestroRobots_protocol_RV* codec = window->codec;
    bool open = false;
    // Capturing the local by reference works because the blocking call returns only after the
    // lambda has run.
    QMetaObject::invokeMethod(codec, [codec, &open] { open = codec->isConnected(); }, Qt::BlockingQueuedConnection);
    return open;
}

// The checks run in order and the first hit is reported. The status request gets only one second,
// as silence is the expected outcome here and would otherwise cost the full default wait.
QString ProgramFixture::connectionLeftBehind()
{
    if (portOpen())
        return QStringLiteral("the line is open");
    if (window->codec->connected)
        return QStringLiteral("the port counts as connected");
    if (statusRoundTrip(1000))
        return QStringLiteral("the drive answers");
    stopStatusLoop();
    fullRefresh();
    const QString link = window->statusLink->text();
    if (link == QCoreApplication::translate("MainWindow", "连接OK"))
        return QStringLiteral("the link reads ") + link;
    if (!window->statusPort->text().isEmpty())
        return QStringLiteral("the port text reads ") + window->statusPort->text();
    return QString();
}

bool ProgramFixture::waitUntilOperable(int timeoutMs)
{
    CKestro_RV* drive = window->drive;
    return waitUntil([drive] { return drive->isAllowedToOperate(); }, timeoutMs);
}

bool ProgramFixture::waitForRequests(int count, int timeoutMs)
{
    SimulatedDriveLine* d = sim.get();
    return waitUntil([d, count] { return d->requestCount() >= count; }, timeoutMs);
}

int ProgramFixture::statusRequestCount() const
{
    int n = 0;
    for (const SimulatedRequest& r : sim->requests()) {
        if (controlOpcode(r) == CKestro_RV::OP_STATUS)
            ++n;
    }
    return n;
}

void ProgramFixture::stopStatusLoop()
{
    if (window->refreshTimer)
        window->refreshTimer->stop();
}

void ProgramFixture::refreshTicks(int n)
{
    for (int i = 0; i < n; ++i)
        window->handleTimeout();
}

// Writes a placeholder into the link label and ticks until it has been replaced, which shows that
// a full refresh took place. The bound of three keeps a refresh that never comes from looping for
// ever.
void ProgramFixture::fullRefresh()
{
    // Every full refresh writes the link text; nothing else does.
    const QString unwritten = QStringLiteral("\u2400");
    window->statusLink->setText(unwritten);
    for (int i = 0; i < 3 && window->statusLink->text() == unwritten; ++i)
        window->handleTimeout();
}

QList<SimulatedRequest> ProgramFixture::requestsOf(int frameCmd) const
{
    QList<SimulatedRequest> out;
    for (const SimulatedRequest& r : sim->requests()) {
        if (r.cmd == frameCmd)
            out.append(r);
    }
    return out;
}

bool ProgramFixture::waitForRequest(const std::function<bool(const SimulatedRequest&)>& match,
                                    int timeoutMs)
{
    SimulatedDriveLine* d = sim.get();
    return waitUntil([d, &match] {
        const QList<SimulatedRequest> log = d->requests();
        return std::any_of(log.begin(), log.end(), match);
    }, timeoutMs);
}

// A control request has exactly one data byte, the opcode. It is read as unsigned, so opcodes from
// 0x80 up do not turn negative and cannot be mistaken for -1.
int ProgramFixture::controlOpcode(const SimulatedRequest& r)
{
    if (r.cmd != CKestro_RV::FRAME_CMD_CONTROL || r.data.size() != 1)
        return -1;
    return quint8(r.data.at(0));
}

// Low byte first: the bytes 0x18 0xFC give 0xFC18, which is -1000 as a signed word. Without the
// quint8 casts a low byte from 0x80 up would be sign-extended and overwrite the high byte. Fewer
// than two bytes give 0.
qint16 ProgramFixture::wordOf(const SimulatedRequest& r)
{
    if (r.data.size() < 2)
        return 0;
    return static_cast<qint16>(quint8(r.data.at(0)) | (quint8(r.data.at(1)) << 8));
}

bool ProgramFixture::drainQueuedCommands(int timeoutMs)
{
    // Waits out a tick in progress, so the commands it sends are already queued to the device
    // thread when the next call lines up behind them.
    QMetaObject::invokeMethod(window->pacer, [] {}, Qt::BlockingQueuedConnection);
    CSerial_KestroRobots_protocol_RV* codec = window->codec;
    // After the queued commands: their frames leave the port's buffer now.
    QMetaObject::invokeMethod(codec, [codec] {
        if (codec->serialPort && codec->serialPort->isOpen())
            codec->serialPort->flush();
    }, Qt::BlockingQueuedConnection);
    SimulatedDriveLine* line = sim.get();
    // Taken after the flush: only a line found empty at or after this moment proves that the
    // flushed frames were read.
    const qint64 written = line->nowMs();
    return waitUntil([line, written] { return line->emptySinceMs() >= written; }, timeoutMs);
}

void ProgramFixture::holdPacer()
{
    QMetaObject::invokeMethod(window->pacer, "stop", Qt::BlockingQueuedConnection);
}

void ProgramFixture::resumePacer()
{
    QMetaObject::invokeMethod(window->pacer, "start", Qt::BlockingQueuedConnection);
}

int ProgramFixture::pacerPeriod()
{
    mytimer* pacer = window->pacer;
    int period = 0;
    QMetaObject::invokeMethod(pacer, [pacer, &period] { period = pacer->period; },
                              Qt::BlockingQueuedConnection);
    return period;
}

bool ProgramFixture::statusRoundTrip(int timeoutMs)
{
    CKestro_RV* drive = window->drive;
    SimulatedDriveLine* line = sim.get();
    // The count is needed besides missedReplies, which may already be 0 from an earlier reply;
    // only a new request in the log shows that this round trip took place.
    const int before = line->requestCount();
    // Copies of the drive's constants: bound to a reference, a constant of an exported class
    // needs an address, which a Windows DLL does not export.
    const int status = CKestro_RV::CMD_STATUS;
    QMetaObject::invokeMethod(drive, "ControlDrv_V0_Slot", Qt::QueuedConnection,
                              Q_ARG(int, status), Q_ARG(int, 0));
    const bool answered = waitUntil([=] { return line->requestCount() > before && drive->missedReplies == 0; },
                                    timeoutMs);
    // The reply's decoding has ended once the drive's thread runs the next call.
    QMetaObject::invokeMethod(drive, [] {}, Qt::BlockingQueuedConnection);
    return answered;
}

qint64 ProgramFixture::timeWithDeviceThreadHeld(int holdMs, const std::function<void()>& action)
{
    CKestro_RV* drive = window->drive;
    QMetaObject::invokeMethod(drive, [holdMs] { QThread::msleep(static_cast<unsigned long>(holdMs)); },
                              Qt::QueuedConnection);
    QElapsedTimer clock;
    clock.start();
    action();
    const qint64 took = clock.elapsed();
    // Keeps the hold from reaching into the next step of the test. The time was taken before, so
    // this wait is not part of the result.
    QMetaObject::invokeMethod(drive, [] {}, Qt::BlockingQueuedConnection);
    return took;
}

bool ProgramFixture::connectWithLoopsStopped(int baud)
{
    // Both loops stop before the line opens, so that neither adds requests of its own to the round
    // trip. If the line does not open, no status request is sent.
    stopStatusLoop();
    holdPacer();
    return openLine(baud) && statusRoundTrip();
}

QStringList ProgramFixture::deviceEntries() const
{
    QStringList texts;
    for (int row = 0; row < window->deviceModel->rowCount(); ++row)
        texts << window->deviceModel->item(row)->text();
    return texts;
}

void ProgramFixture::closeWindow()
{
    if (!window || closed_)
        return;
    window->close();
    closed_ = true;
}

// Clearing the pointer makes a second call do nothing, so a test may destroy the window itself and
// leave the destructor to run as usual.
void ProgramFixture::destroyWindow(bool closeFirst)
{
    if (!window)
        return;
    if (closeFirst)
        closeWindow();
    delete window;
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
