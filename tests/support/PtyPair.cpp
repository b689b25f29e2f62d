#include "PtyPair.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QElapsedTimer>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {
// Slice of a blocking read after which the calling thread's Qt events run, so that
// a QSerialPort in the same thread can flush its writes meanwhile.
constexpr int kSliceMs = 5;

// Does nothing in a thread without an event dispatcher. Elsewhere slots may run from inside a
// read.
void runPendingEvents()
{
    if (QCoreApplication::instance() && QAbstractEventDispatcher::instance())
        QCoreApplication::processEvents();
}

int pollMaster(int fd, int timeoutMs)
{
    runPendingEvents();
    pollfd p{fd, POLLIN, 0};
    // A timeout of 200 waits 5 ms, 3 waits 3 ms and a negative one does not wait. A result of 0
    // therefore means only that this slice passed, and callers loop until their own limit.
    return ::poll(&p, 1, qBound(0, timeoutMs, kSliceMs));
}

// Asks the lock file QSerialPort would take, the way it does: a lock left by a process
// that is gone is cleared (as QSerialPort would clear it), one held by a live process is not.
bool lineLockedByAnother(const char* slaveName)
{
    for (const QString& file : PtyPair::serialPortLockFiles(QString::fromLocal8Bit(slaveName))) {
        // The first writable directory decides. In an unwritable one tryLock would fail and look
        // like a live holder.
        if (!QFileInfo(QFileInfo(file).path()).isWritable())
            continue;
        QLockFile probe(file);
        probe.setStaleLockTime(0); // only a dead holder makes a lock stale
        if (!probe.tryLock(0))
            return true;
        probe.unlock();
        return false;
    }
    return false;
}

// A fresh pty master with its slave's name, or -1.
int openMaster(char* name, size_t size)
{
    const int fd = posix_openpt(O_RDWR | O_NOCTTY);
    if (fd < 0)
        return -1;
    // The slave can be opened only after grantpt and unlockpt. ptsname_r writes to the caller's
    // buffer, so threads do not share the name.
    if (grantpt(fd) != 0 || unlockpt(fd) != 0 || ptsname_r(fd, name, size) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}
}

PtyPair::PtyPair()
{
    // Passed-over masters stay open until a free number turns up, so it is a new one.
    char name[128] = {};
    std::vector<int> lockedElsewhere;
    // Ends at the first unlocked pty or on an open failure; if all 256 are locked, masterFd_ is
    // left at -1.
    for (int attempt = 0; attempt < 256; ++attempt) {
        masterFd_ = openMaster(name, sizeof name);
        if (masterFd_ < 0 || !lineLockedByAnother(name))
            break;
        lockedElsewhere.push_back(masterFd_);
        masterFd_ = -1;
    }
    for (const int fd : lockedElsewhere)
        ::close(fd);
    if (masterFd_ < 0)
        return;
    slavePath_ = QString::fromLocal8Bit(name);
    slaveFd_ = ::open(name, O_RDWR | O_NOCTTY);
    if (slaveFd_ < 0) {
        ::close(masterFd_);
        masterFd_ = -1;
        return;
    }
    // Without raw mode the terminal layer would alter binary data, for example by echoing it or
    // turning a received 0D into 0A. The fixed speed gives a known starting point for later baud
    // rate checks.
    termios tio{};
    tcgetattr(slaveFd_, &tio);
    cfmakeraw(&tio);
    cfsetispeed(&tio, B9600);
    cfsetospeed(&tio, B9600);
    tcsetattr(slaveFd_, TCSANOW, &tio);
    fcntl(masterFd_, F_SETFL, fcntl(masterFd_, F_GETFL) | O_NONBLOCK);
}

QStringList PtyPair::serialPortLockFiles(const QString& slavePath)
{
    QString name = slavePath;
    if (name.startsWith(QLatin1String("/dev/")))
        name.remove(0, 5);
    // "/dev/pts/3" becomes "/LCK..pts_3", and with the first directory "/var/lock/LCK..pts_3".
    const QString file = QStringLiteral("/LCK..") + name.replace(QLatin1Char('/'), QLatin1Char('_'));
    QStringList files;
    for (const QString& dir : {QStringLiteral("/var/lock"), QStringLiteral("/etc/locks"),
                               QStringLiteral("/var/spool/locks"), QStringLiteral("/var/spool/uucp"), QDir::tempPath()})
        files << dir + file;
    return files;
}

PtyPair::~PtyPair()
{
    if (slaveFd_ >= 0)
        ::close(slaveFd_);
    if (masterFd_ >= 0)
        ::close(masterFd_);
}

void PtyPair::hangUp()
{
    if (masterFd_ >= 0)
        ::close(masterFd_);
    masterFd_ = -1;
}

bool PtyPair::writeMaster(const QByteArray& bytes)
{
    int done = 0;
    QElapsedTimer clock;
    clock.start();
    while (done < bytes.size()) {
        const ssize_t n = ::write(masterFd_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0) {
            done += static_cast<int>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        } else {
            // The 2000 ms count from the start of the call, but are checked only when no byte
            // could be written.
            if (clock.elapsed() > 2000)
                return false;
            QThread::msleep(1);
        }
    }
    return true;
}

QByteArray PtyPair::readMaster(int count, int timeoutMs)
{
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    while (out.size() < count) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            break;
        if (pollMaster(masterFd_, static_cast<int>(left)) <= 0)
            continue;
        char buf[512];
        // Asks for no more than is still missing: with 5 of 8 bytes read, at most 3 are taken, and
        // later bytes stay for the next read. On a timeout the caller gets the shorter array.
        const ssize_t n = ::read(masterFd_, buf, qMin<size_t>(sizeof buf, static_cast<size_t>(count - out.size())));
        if (n > 0)
            out.append(buf, static_cast<int>(n));
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            break;
    }
    return out;
}

QByteArray PtyPair::readMasterUntilQuiet(int quietMs, int timeoutMs)
{
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer quiet;
    quiet.start();
    // Silence counts from the start, so with quietMs = 50 and no data the call returns empty after
    // about 50 ms. timeoutMs ends a stream that never pauses.
    while (clock.elapsed() < timeoutMs && quiet.elapsed() < quietMs) {
        if (pollMaster(masterFd_, quietMs) <= 0)
            continue;
        quiet.restart();
        char buf[512];
        const ssize_t n = ::read(masterFd_, buf, sizeof buf);
        if (n > 0)
            out.append(buf, static_cast<int>(n));
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            break;
    }
    return out;
}

void PtyPair::drainMaster()
{
    // Run first, so that writes still pending in a port of this thread can reach the pty and be
    // discarded too.
    runPendingEvents();
    char buf[512];
    while (::read(masterFd_, buf, sizeof buf) > 0) {
    }
}

int PtyPair::baudFromSpeed(unsigned int speed)
{
    // The B constants are codes rather than rates on some platforms, so each is mapped by name; a
    // speed not listed gives -1.
    switch (speed) {
    case B0: return 0;
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    case B230400: return 230400;
    case B460800: return 460800;
    case B921600: return 921600;
    default: return -1;
    }
}

int PtyPair::slaveBaudRate() const
{
    termios tio{};
    if (tcgetattr(slaveFd_, &tio) != 0)
        return 0;
    return baudFromSpeed(cfgetospeed(&tio));
}

bool PtyPair::waitForBaudRate(int baud, int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    // Checks at least once, even with a timeout of 0; the check after the loop catches a change
    // made during the last sleep.
    do {
        if (slaveBaudRate() == baud)
            return true;
        QThread::msleep(2);
    } while (clock.elapsed() < timeoutMs);
    return slaveBaudRate() == baud;
}
