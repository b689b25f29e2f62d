#pragma once
// The serial line of one or more simulated RV drives (SimulatedDriveUnit), on the master
// side of a PtyPair. A thread of its own polls the master (no Qt event loop), so the
// drives answer while the code under test waits.
// Parses request frames; each drive acts on its own ID or broadcast and answers only at
// the baud rate of its baud code; the line logs every request and injects faults.
// Several drives may share the line (bus mode); a SimulatedDriveProtocol gives their
// register layout and replies (the RV byte protocol by default).

#include <QByteArray>
#include <QList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "PtyPair.h"
#include "SimulatedDriveProtocol.h"
#include "SimulatedDriveUnit.h"

class SimulatedRvByteProtocol;

class SimulatedDriveLine
{
public:
    // Starts answering at once as drive `id` (the register file's ID is set to it).
    explicit SimulatedDriveLine(PtyPair& line, int id = 1,
                            std::shared_ptr<SimulatedDriveProtocol> protocol = nullptr);
    ~SimulatedDriveLine();
    SimulatedDriveLine(const SimulatedDriveLine&) = delete;
    SimulatedDriveLine& operator=(const SimulatedDriveLine&) = delete;

    // Bus mode: one more drive on the same line, with factory registers and this ID.
    void addDrive(int id);
    QList<int> driveIds() const;

    // --- registers and model (id -1: the first drive) ---
    QByteArray registers(int id = -1) const;
    QByteArray storedRegisters(int id = -1) const;
    void setRegisters(int addr, const QByteArray& bytes, int id = -1); // also applies ID/baud
    void setRegister(int addr, quint8 value, int id = -1) { setRegisters(addr, QByteArray(1, char(value)), id); }
    quint16 registerWord(int addr, int id = -1) const;
    // Baud code of the protocol (RV: 0 19200, 1 57600, 2 115200, 3 921600); live at once.
    void setBaudCode(int code, int id = -1);
    void restart(int id = -1);
    // Runs f on the drive's model under the line's lock (for what no setter covers).
    void edit(const std::function<void(SimulatedDriveUnit&)>& f, int id = -1);
    // A copy of the drive's model, moved on to now.
    SimulatedDriveUnit unit(int id = -1) const;
    int position(int id = -1) const;
    void setPosition(int pos, int id = -1);
    void setSpeed(double unitsPerSecond, int id = -1);
    // Status replies show a moving rod only at phase + k * pitch (pitch 0: as it is).
    void setReportGrid(int pitch, int phase, int id = -1);
    void setTemperature(double celsius, int id = -1);
    void setCurrent(int mA, int id = -1);           // -1 returns to the model
    void setForceGram(int gram, int id = -1);
    void setStall(bool on, int id = -1);
    void setFault(bool on, int id = -1);
    void setSaveFails(bool on, int id = -1);
    void setDriveMuted(bool on, int id = -1);
    quint8 faultBits(int id = -1) const;
    // Command byte of the reply to a status request (0x20, or 0x04 as some firmware does).
    void setStatusCommand(int cmd);
    // Command byte of the reply to the other control requests: 0x04, control replies
    // (the default), or 0x20, plain status replies even to a save.
    void setControlReplyCommand(int cmd);

    // --- line faults ---
    void setMuted(bool on);                 // nobody acts or answers
    void muteAfter(int requests);           // silent after this many more requests (-1 off)
    void dropEvery(int n);                  // every n-th request is acted on, not answered (0 off)
    void setReplyDelay(int ms);
    // Replies to the requests for which `slow` holds come `ms` later than the others (a
    // drive slow to store its parameters, say); an empty function ends it.
    void setSlowReplies(const std::function<bool(const SimulatedRequest&)>& slow, int ms);
    void setBadSums(bool on);
    void setSplitReplies(bool on);          // one byte per write
    void setPairReplies(bool on);           // a reply waits for the next; both in one write
    void setGarbagePrefix(const QByteArray& bytes);
    void setAnswerAsId(int id);             // replies carry this ID (-1 off)
    void inject(const QByteArray& bytes);   // raw bytes onto the line
    // Requests for which the filter returns false are logged but neither acted on nor
    // answered (an empty filter lets everything through).
    void setRequestFilter(const std::function<bool(const SimulatedRequest&)>& filter);

    // --- log ---
    // A copy of its own, safe to read while the line goes on logging.
    QList<SimulatedRequest> requests() const;
    int requestCount() const;
    void clearLog();
    // Waits until at least `count` requests were logged since the last clearLog.
    bool waitForRequests(int count, int timeoutMs) const;
    int badFrames() const;
    // Requests dropped because the line's baud rate did not match the drive's.
    int wrongBaudRequests() const;
    qint64 nowMs() const;
    // The last time (nowMs) the line held no unread byte: everything written to it
    // before then has been read and logged.
    qint64 emptySinceMs() const { return emptySinceMs_; }

    // Encodes a reply payload (ID CMD REG DATA) as AA 55 L payload SUM.
    static QByteArray encodeReply(const QByteArray& payload);

private:
    struct Output {
        qint64 due;
        QByteArray bytes;
    };

    // Settings of the RV byte protocol only; other protocols ignore them.
    void editRvProtocol(const std::function<void(SimulatedRvByteProtocol&)>& f);
    void run();
    void feed(quint8 b);
    void onFrame(const QByteArray& frame);
    void schedule(const QByteArray& bytes, qint64 due);
    void flushDue();
    qint64 nextDue() const;
    SimulatedDriveUnit* find(int id);
    const SimulatedDriveUnit* find(int id) const;

    PtyPair& line_;
    std::chrono::steady_clock::time_point start_;
    std::shared_ptr<SimulatedDriveProtocol> protocol_;
    std::vector<std::unique_ptr<SimulatedDriveUnit>> units_;

    mutable std::mutex lock_;
    mutable std::condition_variable logChanged_;
    QList<SimulatedRequest> log_;
    std::deque<Output> out_;
    int badFrames_ = 0;
    int wrongBaud_ = 0;
    int requestCounter_ = 0;

    bool muted_ = false;
    int muteAfter_ = -1;
    int dropEvery_ = 0;
    int replyDelayMs_ = 0;
    std::function<bool(const SimulatedRequest&)> slow_;
    int slowMs_ = 0;
    bool badSums_ = false;
    bool splitReplies_ = false;
    bool pairReplies_ = false;
    QByteArray heldReply_;
    QByteArray garbagePrefix_;
    int answerAsId_ = -1;
    std::function<bool(const SimulatedRequest&)> filter_;

    // Request parser (thread only).
    std::atomic<qint64> emptySinceMs_{0};   // the line held no unread byte at this time
    qint64 frameEarliestMs_ = 0;
    int state_ = 0;
    int length_ = 0;
    QByteArray frame_;

    std::atomic<bool> stop_{false};
    std::thread thread_;
};
