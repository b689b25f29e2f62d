/*
 * Plays the drive's end of a block download from one worker thread that both reads and writes the
 * master. Bytes read collect in buffer_, takeMessages() cuts them into messages according to
 * phase_, and onBlock() or onShortMessage() judges and logs them and, unless told otherwise, has
 * blocks answered. Answers are queued by send() with a due time and written by flushDue() from
 * run(). Test calls change the same state under lock_; the private handlers take no lock and need
 * the caller to hold it.
 */
#include "SimulatedBootLoader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <poll.h>
#include <unistd.h>

namespace {
// Longest sleep of the worker. It bounds how late a stop request or newly queued output is
// noticed.
constexpr qint64 kPollSliceUs = 2000;

const QByteArray kStartRequest = QByteArray::fromHex("AAAA");
const QByteArray kStartReply = QByteArray::fromHex("AA55AA55");
const QByteArray kEndMarker = QByteArray::fromHex("AAAAAAAA");
const QByteArray kAcceptance = QByteArray::fromHex("AA5501AA");
const QByteArray kRefusal = QByteArray::fromHex("AA55FFAA");

quint8 sumOf(const QByteArray& bytes, int count)
{
    quint8 sum = 0;
    for (int i = 0; i < count; ++i)
        sum = static_cast<quint8>(sum + static_cast<quint8>(bytes.at(i)));
    return sum;
}
}

SimulatedBootLoader::SimulatedBootLoader(PtyPair& line)
    : line_(line)
    , start_(std::chrono::steady_clock::now())
{
    // Started last, when the members that run() uses are initialised.
    thread_ = std::thread([this] { run(); });
}

SimulatedBootLoader::~SimulatedBootLoader()
{
    // The thread must be joined before the members go: it uses them, and destroying a joinable
    // std::thread ends the program.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

qint64 SimulatedBootLoader::nowNs() const
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_).count();
}

qint64 SimulatedBootLoader::nowUs() const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count();
}

// For a 1500-byte image and offset 1024, mid() yields 476 bytes, 548 bytes of 0xFF follow, then
// the sum. An offset past the end gives a block of padding alone, whose sum is 0.
QByteArray SimulatedBootLoader::expectedBlock(const QByteArray& image, int offset)
{
    QByteArray block = image.mid(offset, kBlockDataBytes);
    block.append(QByteArray(kBlockDataBytes - block.size(), char(0xFF)));
    block.append(static_cast<char>(sumOf(block, kBlockDataBytes)));
    return block;
}

void SimulatedBootLoader::sendStartRequest(const QByteArray& noise)
{
    // The phase changes under the same lock as the queueing, so the worker cannot meet a reply
    // while still in the old phase. Clearing the acceptance time keeps the pause across a restart
    // out of the turnaround samples.
    std::lock_guard<std::mutex> g(lock_);
    phase_ = Phase::WaitReply;
    nextBlock_ = 0;
    heldIndex_ = -1;
    acceptanceWrittenNs_ = -1;
    send(noise + kStartRequest);
}

void SimulatedBootLoader::inject(const QByteArray& bytes)
{
    std::lock_guard<std::mutex> g(lock_);
    // Bypasses send(), so these bytes are never split. They still leave after whatever was queued
    // before them.
    out_.push_back(Output{nowUs(), bytes, false});
}

void SimulatedBootLoader::setExpectedImage(const QByteArray& image)
{
    std::lock_guard<std::mutex> g(lock_);
    expected_ = image;
}

void SimulatedBootLoader::refuseBlock(int index, int times)
{
    std::lock_guard<std::mutex> g(lock_);
    refusals_[index] = times;
}

void SimulatedBootLoader::setSplitMessages(int gapMs)
{
    std::lock_guard<std::mutex> g(lock_);
    splitGapMs_ = std::max(0, gapMs);
}

void SimulatedBootLoader::restartAtBlock(int index)
{
    std::lock_guard<std::mutex> g(lock_);
    restartAt_ = index;
}

void SimulatedBootLoader::setSilent(bool on)
{
    std::lock_guard<std::mutex> g(lock_);
    silent_ = on;
}

void SimulatedBootLoader::setManual(bool on)
{
    std::lock_guard<std::mutex> g(lock_);
    manual_ = on;
}

bool SimulatedBootLoader::answerHeldBlock()
{
    std::lock_guard<std::mutex> g(lock_);
    if (heldIndex_ < 0 || heldIndex_ >= log_.size())
        return false;
    const int index = heldIndex_;
    // Cleared before answering, so a second call finds nothing held.
    heldIndex_ = -1;
    answer(log_[index]);
    return true;
}

QList<SimulatedBootLoader::Received> SimulatedBootLoader::received() const
{
    std::lock_guard<std::mutex> g(lock_);
    return log_;
}

QList<SimulatedBootLoader::Received> SimulatedBootLoader::received(Kind kind) const
{
    std::lock_guard<std::mutex> g(lock_);
    QList<Received> out;
    for (const Received& r : log_)
        if (r.kind == kind)
            out << r;
    return out;
}

int SimulatedBootLoader::count(Kind kind) const
{
    std::lock_guard<std::mutex> g(lock_);
    return static_cast<int>(std::count_if(log_.begin(), log_.end(), [kind](const Received& r) { return r.kind == kind; }));
}

QByteArray SimulatedBootLoader::image() const
{
    std::lock_guard<std::mutex> g(lock_);
    return image_;
}

int SimulatedBootLoader::refusalsSent() const
{
    std::lock_guard<std::mutex> g(lock_);
    return refusalsSent_;
}

QList<qint64> SimulatedBootLoader::turnaroundsNs() const
{
    std::lock_guard<std::mutex> g(lock_);
    return turnarounds_;
}

void SimulatedBootLoader::clearRecord()
{
    std::lock_guard<std::mutex> g(lock_);
    log_.clear();
    // heldIndex_ points into log_, so it cannot outlive the entries.
    heldIndex_ = -1;
    turnarounds_.clear();
    refusalsSent_ = 0;
}

bool SimulatedBootLoader::waitUntil(const std::function<bool()>& done, int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    // done() runs without lock_, so it may call the locking getters such as count(). The last call
    // after the time-out catches a condition met during the final wait.
    while (!done()) {
        if (clock.elapsed() >= timeoutMs)
            return done();
        QTest::qWait(1);
    }
    return true;
}

bool SimulatedBootLoader::waitForCount(Kind kind, int n, int timeoutMs) const
{
    return waitUntil([&] { return count(kind) >= n; }, timeoutMs);
}

void SimulatedBootLoader::run()
{
    const int fd = line_.masterFd();
    while (!stop_) {
        // Sleep until the earliest of three events: the end of the slice, the next output falling
        // due, or the silence that completes a short message.
        qint64 waitUs = kPollSliceUs;
        {
            std::lock_guard<std::mutex> g(lock_);
            const qint64 now = nowUs();
            if (!out_.empty())
                waitUs = std::min(waitUs, out_.front().dueUs - now);
            if (!buffer_.isEmpty())
                waitUs = std::min(waitUs, lastByteUs_ + kMessageGapMs * 1000 - now);
        }
        pollfd p{fd, POLLIN, 0};
        // Rounded up to whole milliseconds, so 300 us becomes 1 ms instead of a busy loop of zero
        // waits; a moment already past gives 0.
        const int timeoutMs = static_cast<int>(std::max<qint64>(0, (waitUs + 999) / 1000));
        // poll() and read() run without lock_, so test calls are not held up while the line is
        // idle.
        if (::poll(&p, 1, timeoutMs) > 0 && (p.revents & POLLIN)) {
            char buf[4096];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) {
                std::lock_guard<std::mutex> g(lock_);
                buffer_.append(buf, static_cast<int>(n));
                lastByteUs_ = nowUs();
                takeMessages(lastByteUs_, false);
            }
        }
        std::lock_guard<std::mutex> g(lock_);
        const qint64 now = nowUs();
        // Twenty silent milliseconds mean that what is left in the buffer is a complete short
        // message.
        if (!buffer_.isEmpty() && now - lastByteUs_ >= kMessageGapMs * 1000)
            takeMessages(now, true);
        flushDue();
    }
}

void SimulatedBootLoader::takeMessages(qint64 nowUs, bool quiet)
{
    for (;;) {
        if (buffer_.isEmpty())
            return;
        if (phase_ == Phase::WaitReply) {
            // The reply is searched for anywhere in the buffer. Bytes in front of it are handed on
            // while the phase is still WaitReply, so they are not taken for a short block.
            const int at = buffer_.indexOf(kStartReply);
            if (at >= 0) {
                if (at > 0)
                    onShortMessage(buffer_.left(at), nowUs);
                buffer_.remove(0, at + kStartReply.size());
                onReply();
                Received r;
                r.kind = Kind::StartReply;
                r.timeUs = nowUs;
                r.bytes = kStartReply;
                record(r);
                // Go round again, since block data may already follow the reply in the buffer.
                continue;
            }
        } else if (phase_ == Phase::Blocks && buffer_.size() >= kBlockBytes) {
            // Only whole blocks are cut off: 2060 buffered bytes give two blocks and leave 10
            // waiting.
            const QByteArray block = buffer_.left(kBlockBytes);
            buffer_.remove(0, kBlockBytes);
            onBlock(block, nowUs);
            continue;
        }
        // An incomplete message stays in the buffer until more bytes or silence settle it.
        if (!quiet)
            return;
        const QByteArray bytes = buffer_;
        buffer_.clear();
        onShortMessage(bytes, nowUs);
        return;
    }
}

void SimulatedBootLoader::onReply()
{
    phase_ = Phase::Blocks;
    nextBlock_ = 0;
    image_.clear();
}

void SimulatedBootLoader::onShortMessage(const QByteArray& bytes, qint64 timeUs)
{
    Received r;
    r.timeUs = timeUs;
    r.bytes = bytes;
    // Tested before the block phase, where these four bytes would otherwise count as a block of
    // wrong length.
    if (bytes == kEndMarker) {
        r.kind = Kind::EndMarker;
        if (phase_ == Phase::Blocks)
            phase_ = Phase::Done;
        record(r);
        return;
    }
    if (bytes == kStartReply) {
        r.kind = Kind::StartReply; // unasked for
        record(r);
        return;
    }
    if (phase_ == Phase::Blocks) {
        r.kind = Kind::Block;
        r.blockIndex = nextBlock_;
        r.fault = QStringLiteral("length");
        record(r);
        if (manual_)
            heldIndex_ = log_.size() - 1;
        else if (!silent_)
            answer(log_.last());
        return;
    }
    r.kind = Kind::Stray;
    record(r);
}

void SimulatedBootLoader::onBlock(const QByteArray& block, qint64 timeUs)
{
    // Only the first full block after an acceptance closes a sample. A short block does not pass
    // here and leaves the measurement running.
    if (acceptanceWrittenNs_ >= 0) {
        turnarounds_.append(nowNs() - acceptanceWrittenNs_);
        acceptanceWrittenNs_ = -1;
    }
    Received r;
    r.kind = Kind::Block;
    r.timeUs = timeUs;
    r.bytes = block;
    r.blockIndex = nextBlock_;
    // The first failed check names the fault, so the content is compared only when the sum is
    // right.
    if (sumOf(block, kBlockDataBytes) != static_cast<quint8>(block.at(kBlockDataBytes))) {
        r.fault = QStringLiteral("check byte");
    } else if (!expected_.isEmpty()) {
        // With a 1500-byte image, block 1 has offset 1024 and 476 image bytes, and its other 548
        // must be padding. Block 2 has offset 2048, which gives -548 and lies beyond the image.
        const int offset = nextBlock_ * kBlockDataBytes;
        const int imageBytes = std::min(kBlockDataBytes, static_cast<int>(expected_.size()) - offset);
        if (imageBytes <= 0)
            r.fault = QStringLiteral("beyond image");
        else if (block.left(imageBytes) != expected_.mid(offset, imageBytes))
            r.fault = QStringLiteral("content");
        else if (block.mid(imageBytes, kBlockDataBytes - imageBytes) != QByteArray(kBlockDataBytes - imageBytes, char(0xFF)))
            r.fault = QStringLiteral("padding");
    }
    // Works once. The block is logged without an answer, and image_ keeps its data until the next
    // start reply clears it.
    if (restartAt_ == nextBlock_) {
        restartAt_ = -1;
        record(r);
        phase_ = Phase::WaitReply;
        nextBlock_ = 0;
            send(kStartRequest);
        return;
    }
    // record() stores a copy, so answer() is given the logged entry; otherwise the accepted flag
    // would be lost.
    record(r);
    if (manual_)
        heldIndex_ = log_.size() - 1;
    else if (!silent_)
        answer(log_.last());
}

void SimulatedBootLoader::answer(Received& r)
{
    bool accept = r.fault.isEmpty();
    auto planned = refusals_.find(r.blockIndex);
    // A planned refusal is used up only by an intact block; a faulty one is refused anyway and
    // leaves the count alone.
    if (accept && planned != refusals_.end() && planned->second > 0) {
        --planned->second;
        accept = false;
    }
    // The state may have moved on while a block was held: after an end marker the phase is Done,
    // and the held block is refused.
    if (accept && r.blockIndex == nextBlock_ && phase_ == Phase::Blocks) {
        // The check byte is left out, so image_ grows by exactly 1024 bytes per block.
        image_.append(r.bytes.left(kBlockDataBytes));
        ++nextBlock_;
        r.accepted = true;
        send(kAcceptance, true);
    } else {
        ++refusalsSent_;
        send(kRefusal);
    }
}

void SimulatedBootLoader::send(const QByteArray& bytes, bool isAcceptance)
{
    // Never earlier than the last queued output, so messages do not mix. With a gap of 5 ms, four
    // bytes fall due at 0, 5, 10 and 15 ms, and only the last carries the acceptance flag.
    qint64 due = nowUs();
    if (!out_.empty())
        due = std::max(due, out_.back().dueUs);
    if (splitGapMs_ <= 0) {
        out_.push_back(Output{due, bytes, isAcceptance});
        return;
    }
    for (int i = 0; i < bytes.size(); ++i)
        out_.push_back(Output{due + qint64(i) * splitGapMs_ * 1000, bytes.mid(i, 1), isAcceptance && i == bytes.size() - 1});
}

void SimulatedBootLoader::record(Received r)
{
    log_.append(r);
}

void SimulatedBootLoader::flushDue()
{
    const qint64 now = nowUs();
    while (!out_.empty() && out_.front().dueUs <= now) {
        line_.writeMaster(out_.front().bytes);
        // Stamped after the write, so the turnaround starts when the whole acceptance is on the
        // line.
        if (out_.front().acceptance)
            acceptanceWrittenNs_ = nowNs();
        out_.pop_front();
    }
}
