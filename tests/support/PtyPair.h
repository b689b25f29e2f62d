#pragma once
// A pseudo-terminal pair standing in for a serial line. The code under test opens the
// slave by its path; the test reads and writes the master. The fixture keeps its own
// slave descriptor open (raw mode) for its whole life so the line never hangs up
// under the code under test, and reads the line settings through it. It passes over
// pty numbers that another live process holds a serial-port lock for.

#include <QByteArray>
#include <QString>
#include <QStringList>

class PtyPair
{
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool isValid() const { return masterFd_ >= 0 && slaveFd_ >= 0; }
    QString slavePath() const { return slavePath_; }
    int masterFd() const { return masterFd_; }

    // The far end goes away, as when a USB adapter is pulled out: the master closes and
    // the code under test sees the line hang up. Whatever polls the master (a simulated
    // drive or boot loader) must be gone first. The fixture's own slave stays open.
    void hangUp();

    // Writes all bytes to the master (the "drive" side of the line).
    bool writeMaster(const QByteArray& bytes);

    // The reads below run the calling thread's pending Qt events between short polls,
    // so a QSerialPort living in the same thread flushes its buffered writes.

    // Reads from the master until `count` bytes arrived or `timeoutMs` passed.
    QByteArray readMaster(int count, int timeoutMs);
    // Reads whatever arrives until the line has been quiet for `quietMs`
    // (or `timeoutMs` passed in all).
    QByteArray readMasterUntilQuiet(int quietMs, int timeoutMs);
    // Discards everything waiting on the master.
    void drainMaster();

    // Baud rate currently set on the line (0 when unknown).
    int slaveBaudRate() const;
    // Waits until the line's baud rate equals `baud`; false on time-out.
    bool waitForBaudRate(int baud, int timeoutMs) const;

    // Baud rate the fixture leaves on the line before the code under test opens it;
    // a port that closes restores it.
    static constexpr int kInitialBaud = 9600;

    static int baudFromSpeed(unsigned int speed);

    // Where QSerialPort may keep the lock file of a line, in the order it tries the
    // folders (it takes the first it can write). A live process that keeps a port open
    // after its pty went away holds the lock for that number, and a new pty given the
    // same number cannot be opened: the fixture passes over such numbers.
    static QStringList serialPortLockFiles(const QString& slavePath);

private:
    int masterFd_ = -1;
    int slaveFd_ = -1;
    QString slavePath_;
};
