#pragma once
// A drive's boot loader on the master side of a PtyPair, for the firmware download.
// A thread of its own polls the master (no Qt event loop), like SimulatedDriveLine. It sends
// the start request AA AA on demand, takes the start reply AA 55 AA 55, checks every
// block (1025 bytes, check byte = sum of the 1024 data bytes; with an expected image also
// its bytes and 0xFF padding), answers AA 55 01 AA (accepted) or AA 55 FF AA (refused),
// and ends on the end marker AA AA AA AA. It records everything it received and the image
// it accepted, and injects faults on demand.
//
// The PC's messages are told apart as a boot loader would: a block is complete at 1025
// bytes; a shorter message (start reply, end marker, or a short block) is complete when
// the line has been quiet for kMessageGapMs.

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "PtyPair.h"

class SimulatedBootLoader
{
public:
    static constexpr int kBlockDataBytes = 1024;
    static constexpr int kBlockBytes = kBlockDataBytes + 1;
    static constexpr int kMessageGapMs = 20;

    enum class Kind { StartReply, Block, EndMarker, Stray };

    // One message the boot loader received from the PC.
    struct Received
    {
        Kind kind = Kind::Stray;
        qint64 timeUs = 0;     // when its last byte arrived, since construction
        QByteArray bytes;
        int blockIndex = -1;   // blocks: the index the boot loader was waiting for
        bool accepted = false; // blocks: answered with an acceptance
        QString fault;         // blocks: failed check ("length", "check byte", "content",
                               // "padding", "beyond image"); empty when good
    };

    explicit SimulatedBootLoader(PtyPair& line);
    ~SimulatedBootLoader();
    SimulatedBootLoader(const SimulatedBootLoader&) = delete;
    SimulatedBootLoader& operator=(const SimulatedBootLoader&) = delete;

    // The start request AA AA, after `noise`, in one write (split when splitting is on).
    // The boot loader then waits for the start reply; its image starts afresh.
    void sendStartRequest(const QByteArray& noise = QByteArray());
    // Raw bytes onto the line in one write; the boot loader's own state is untouched.
    void inject(const QByteArray& bytes);

    // --- checks and faults ---
    // Blocks are also checked against this image (its bytes, then 0xFF padding).
    void setExpectedImage(const QByteArray& image);
    // Block `index` is refused the next `times` times it arrives intact.
    void refuseBlock(int index, int times);
    // Every message the boot loader sends goes out one byte per write, gapMs apart (0 off).
    void setSplitMessages(int gapMs);
    // When block `index` arrives the next time, a new start request goes out instead of
    // an answer.
    void restartAtBlock(int index);
    // Receives and records, answers nothing.
    void setSilent(bool on);
    // Blocks are checked and held unanswered until answerHeldBlock().
    void setManual(bool on);
    // Answers the held block as the automatic boot loader would; false if none is held.
    bool answerHeldBlock();

    // --- record ---
    QList<Received> received() const;
    QList<Received> received(Kind kind) const;
    int count(Kind kind) const;
    // Block data accepted since the last start reply, padding included.
    QByteArray image() const;
    int refusalsSent() const;
    // Acceptance written to the next block complete, one sample per such pair, in ns.
    QList<qint64> turnaroundsNs() const;
    void clearRecord();
    qint64 nowUs() const;

    // Runs the calling thread's Qt events until `done` holds or timeoutMs passed.
    bool waitUntil(const std::function<bool()>& done, int timeoutMs) const;
    bool waitForCount(Kind kind, int n, int timeoutMs) const;

    // The block the boot loader expects for `offset` of `image`, by its own rules.
    static QByteArray expectedBlock(const QByteArray& image, int offset);

private:
    enum class Phase { Idle, WaitReply, Blocks, Done };

    struct Output
    {
        qint64 dueUs;
        QByteArray bytes;
        bool acceptance;
    };

    void run();
    void takeMessages(qint64 nowUs, bool quiet);
    void onReply();
    void onBlock(const QByteArray& block, qint64 timeUs);
    void onShortMessage(const QByteArray& bytes, qint64 timeUs);
    void answer(Received& r);
    void send(const QByteArray& bytes, bool acceptance = false);
    void record(Received r);
    void flushDue();
    qint64 nowNs() const;

    PtyPair& line_;
    std::chrono::steady_clock::time_point start_;

    mutable std::mutex lock_;
    Phase phase_ = Phase::Idle;
    QByteArray buffer_;
    qint64 lastByteUs_ = 0;
    int nextBlock_ = 0;
    QByteArray image_;
    QByteArray expected_;
    std::map<int, int> refusals_;
    int splitGapMs_ = 0;
    int restartAt_ = -1;
    bool silent_ = false;
    bool manual_ = false;
    int heldIndex_ = -1; // index into log_ of the held block
    QList<Received> log_;
    int refusalsSent_ = 0;
    qint64 acceptanceWrittenNs_ = -1;
    QList<qint64> turnarounds_;
    std::deque<Output> out_;

    std::atomic<bool> stop_{false};
    std::thread thread_;
};
