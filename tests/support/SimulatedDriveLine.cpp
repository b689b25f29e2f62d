/*
 * Plays the drives' end of a serial line: a worker thread reads request bytes from the pty master,
 * assembles them into frames, lets the addressed drives act and queues their replies with a due
 * time. Bytes go from run through feed to onFrame, and replies leave through schedule and
 * flushDue, the one place that writes to the pty. One non-recursive mutex guards the drives, the
 * fault settings, the log and the output queue, which test code reaches through the public
 * methods. The parser state is left outside it because the worker alone touches it. Drive motion
 * has no timer; a drive is moved on to the current time when it is looked at or addressed.
 */
#include "SimulatedDriveLine.h"

#include "SimulatedRvByteProtocol.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace {
constexpr int kBroadcastId = 0xFF;
// Upper limit of one poll, and so roughly how long a stop or freshly injected bytes can go
// unnoticed by the worker.
constexpr int kPollSliceMs = 2;
constexpr int kSplitGapMs = 2; // gap between single-byte writes, so each is its own chunk
}

// The line keeps a reference to the pty pair, which must outlive it. A null protocol selects the
// RV byte protocol.
SimulatedDriveLine::SimulatedDriveLine(PtyPair& line, int id, std::shared_ptr<SimulatedDriveProtocol> protocol)
    : line_(line)
    , start_(std::chrono::steady_clock::now())
    , protocol_(protocol ? std::move(protocol) : std::make_shared<SimulatedRvByteProtocol>())
{
    addDrive(id);
    // Started last, so the worker finds the first drive and the protocol in place.
    thread_ = std::thread([this] { run(); });
}

// The worker uses the members, so it has to end before they are destroyed. Replies still queued
// are discarded.
SimulatedDriveLine::~SimulatedDriveLine()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

// The steady clock keeps due times and motion unaffected by changes of the wall clock.
qint64 SimulatedDriveLine::nowMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
}

void SimulatedDriveLine::addDrive(int id)
{
    std::lock_guard<std::mutex> g(lock_);
    auto unit = std::make_unique<SimulatedDriveUnit>(protocol_->factoryRegisters());
    protocol_->setId(*unit, id);
    // The ID goes into the stored copy as well; otherwise a restart would bring back the factory
    // ID.
    unit->stored = unit->regs;
    // Has to come before the sort, which compares the ID taken from the registers.
    protocol_->applyRegisters(*unit);
    units_.push_back(std::move(unit));
    std::sort(units_.begin(), units_.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
}

QList<int> SimulatedDriveLine::driveIds() const
{
    std::lock_guard<std::mutex> g(lock_);
    QList<int> ids;
    for (const auto& u : units_)
        ids << u->id;
    return ids;
}

// The caller must hold lock_. Any negative ID selects the front of the sorted list, so with drives
// 5 and then 2 added, -1 means drive 2. An unknown ID gives null.
SimulatedDriveUnit* SimulatedDriveLine::find(int id)
{
    if (units_.empty())
        return nullptr;
    if (id < 0)
        return units_.front().get();
    for (const auto& u : units_)
        if (u->id == id)
            return u.get();
    return nullptr;
}

const SimulatedDriveUnit* SimulatedDriveLine::find(int id) const
{
    return const_cast<SimulatedDriveLine*>(this)->find(id);
}

QByteArray SimulatedDriveLine::registers(int id) const
{
    std::lock_guard<std::mutex> g(lock_);
    const SimulatedDriveUnit* u = find(id);
    return u ? u->regs : QByteArray();
}

QByteArray SimulatedDriveLine::storedRegisters(int id) const
{
    std::lock_guard<std::mutex> g(lock_);
    const SimulatedDriveUnit* u = find(id);
    return u ? u->stored : QByteArray();
}

// An unknown drive reads as 0, which can't be told from a register that holds 0.
quint16 SimulatedDriveLine::registerWord(int addr, int id) const
{
    std::lock_guard<std::mutex> g(lock_);
    const SimulatedDriveUnit* u = find(id);
    return u ? u->word(addr) : 0;
}

// Changes the live registers only, so a restart undoes it unless the drive saves first. Bytes that
// fall outside the file are skipped: three bytes at address -1 lose the first and fill addresses 0
// and 1.
void SimulatedDriveLine::setRegisters(int addr, const QByteArray& bytes, int id)
{
    std::lock_guard<std::mutex> g(lock_);
    SimulatedDriveUnit* u = find(id);
    if (!u)
        return;
    for (int i = 0; i < bytes.size() && addr + i < u->regs.size(); ++i)
        if (addr + i >= 0)
            u->regs[addr + i] = bytes.at(i);
    protocol_->applyRegisters(*u);
}

void SimulatedDriveLine::setBaudCode(int code, int id)
{
    std::lock_guard<std::mutex> g(lock_);
    if (SimulatedDriveUnit* u = find(id)) {
        protocol_->setBaudCode(*u, code);
        protocol_->applyRegisters(*u);
    }
}

void SimulatedDriveLine::restart(int id)
{
    std::lock_guard<std::mutex> g(lock_);
    if (SimulatedDriveUnit* u = find(id)) {
        // Reloads the stored registers; the ID and baud rate in use follow only with the
        // applyRegisters call after it.
        u->restart();
        protocol_->applyRegisters(*u);
    }
}

// f runs with lock_ held, so calling a locking method of this line from it would deadlock. An
// unknown ID means f is not run.
void SimulatedDriveLine::edit(const std::function<void(SimulatedDriveUnit&)>& f, int id)
{
    std::lock_guard<std::mutex> g(lock_);
    if (SimulatedDriveUnit* u = find(id)) {
        // Time already passed is settled under the old settings. If the speed goes from 100 to
        // 1000 units/s 50 ms after the last advance, those 50 ms still move the rod 5 units.
        u->advance(nowMs());
        f(*u);
    }
}

// Although const, this moves the line's own model on before copying it. An unknown ID gives a unit
// with an empty register file.
SimulatedDriveUnit SimulatedDriveLine::unit(int id) const
{
    std::lock_guard<std::mutex> g(lock_);
    SimulatedDriveUnit* u = const_cast<SimulatedDriveLine*>(this)->find(id);
    if (!u)
        return SimulatedDriveUnit(QByteArray());
    u->advance(nowMs());
    return *u;
}

// Gives the model's position rounded to a whole unit (41.5 becomes 42), without the grid of
// setReportGrid.
int SimulatedDriveLine::position(int id) const
{
    return static_cast<int>(unit(id).position + 0.5);
}

void SimulatedDriveLine::setPosition(int pos, int id)
{
    // The target moves too; otherwise a drive in follow mode would set off for its old target.
    edit([pos](SimulatedDriveUnit& u) { u.position = pos; u.target = pos; }, id);
}

void SimulatedDriveLine::setSpeed(double unitsPerSecond, int id)
{
    edit([unitsPerSecond](SimulatedDriveUnit& u) { u.speed = unitsPerSecond; }, id);
}

void SimulatedDriveLine::setReportGrid(int pitch, int phase, int id)
{
    edit([pitch, phase](SimulatedDriveUnit& u) {
        u.reportPitch = pitch;
        u.reportPhase = phase;
    }, id);
}

void SimulatedDriveLine::setTemperature(double celsius, int id)
{
    edit([celsius](SimulatedDriveUnit& u) { u.temperature = celsius; }, id);
}

void SimulatedDriveLine::setCurrent(int mA, int id)
{
    edit([mA](SimulatedDriveUnit& u) { u.currentOverrideMa = mA; }, id);
}

void SimulatedDriveLine::setForceGram(int gram, int id)
{
    edit([gram](SimulatedDriveUnit& u) { u.forceGram = gram; }, id);
}

void SimulatedDriveLine::setStall(bool on, int id)
{
    // Stopping puts the drive in hold, so switching the stall off doesn't resume the old move; it
    // takes a new command.
    edit([on](SimulatedDriveUnit& u) { u.stallDemand = on; if (on) u.stop(); }, id);
}

void SimulatedDriveLine::setFault(bool on, int id)
{
    edit([on](SimulatedDriveUnit& u) { u.faultDemand = on; if (on) u.stop(); }, id);
}

void SimulatedDriveLine::setSaveFails(bool on, int id)
{
    edit([on](SimulatedDriveUnit& u) { u.saveFails = on; }, id);
}

void SimulatedDriveLine::setDriveMuted(bool on, int id)
{
    edit([on](SimulatedDriveUnit& u) { u.muted = on; }, id);
}

quint8 SimulatedDriveLine::faultBits(int id) const
{
    return unit(id).faultByte();
}

// Takes the lock because the worker reads the same protocol object while it handles a request.
void SimulatedDriveLine::editRvProtocol(const std::function<void(SimulatedRvByteProtocol&)>& f)
{
    std::lock_guard<std::mutex> g(lock_);
    if (auto* rv = dynamic_cast<SimulatedRvByteProtocol*>(protocol_.get()))
        f(*rv);
}

void SimulatedDriveLine::setStatusCommand(int cmd)
{
    editRvProtocol([cmd](SimulatedRvByteProtocol& rv) { rv.setStatusCommand(cmd); });
}

void SimulatedDriveLine::setControlReplyCommand(int cmd)
{
    editRvProtocol([cmd](SimulatedRvByteProtocol& rv) { rv.setControlCommand(cmd); });
}

void SimulatedDriveLine::setMuted(bool on)
{
    std::lock_guard<std::mutex> g(lock_);
    muted_ = on;
}

// With 2, two more requests are served and the third sets muted_. From then on the line stays
// silent until setMuted(false).
void SimulatedDriveLine::muteAfter(int requests)
{
    std::lock_guard<std::mutex> g(lock_);
    muteAfter_ = requests;
}

// The count starts afresh here: with 3, the third, sixth and ninth requests from now get no
// answer. Requests that are muted or filtered out don't count.
void SimulatedDriveLine::dropEvery(int n)
{
    std::lock_guard<std::mutex> g(lock_);
    dropEvery_ = qMax(0, n);
    requestCounter_ = 0;
}

void SimulatedDriveLine::setReplyDelay(int ms)
{
    std::lock_guard<std::mutex> g(lock_);
    replyDelayMs_ = qMax(0, ms);
}

// The predicate is called on the worker with lock_ held, so it must not call back into the line.
// The same goes for the request filter.
void SimulatedDriveLine::setSlowReplies(const std::function<bool(const SimulatedRequest&)>& slow, int ms)
{
    std::lock_guard<std::mutex> g(lock_);
    slow_ = slow;
    slowMs_ = qMax(0, ms);
}

void SimulatedDriveLine::setBadSums(bool on)
{
    std::lock_guard<std::mutex> g(lock_);
    badSums_ = on;
}

void SimulatedDriveLine::setSplitReplies(bool on)
{
    std::lock_guard<std::mutex> g(lock_);
    splitReplies_ = on;
}

void SimulatedDriveLine::setPairReplies(bool on)
{
    std::lock_guard<std::mutex> g(lock_);
    pairReplies_ = on;
    // A reply held from an earlier pairing is thrown away, so it can't turn up in front of a later
    // one.
    heldReply_.clear();
}

void SimulatedDriveLine::setGarbagePrefix(const QByteArray& bytes)
{
    std::lock_guard<std::mutex> g(lock_);
    garbagePrefix_ = bytes;
}

void SimulatedDriveLine::setAnswerAsId(int id)
{
    std::lock_guard<std::mutex> g(lock_);
    answerAsId_ = id;
}

void SimulatedDriveLine::setRequestFilter(const std::function<bool(const SimulatedRequest&)>& filter)
{
    std::lock_guard<std::mutex> g(lock_);
    filter_ = filter;
}

// The bytes join the end of the output queue, behind replies still being delayed, and skip the
// fault settings applied to replies.
void SimulatedDriveLine::inject(const QByteArray& bytes)
{
    std::lock_guard<std::mutex> g(lock_);
    schedule(bytes, nowMs());
}

QList<SimulatedRequest> SimulatedDriveLine::requests() const
{
    std::lock_guard<std::mutex> g(lock_);
    // Copied here: a shared list would be read by the caller while the line's thread
    // appends to it.
    QList<SimulatedRequest> copy = log_;
    copy.detach();
    return copy;
}

int SimulatedDriveLine::requestCount() const
{
    std::lock_guard<std::mutex> g(lock_);
    return log_.size();
}

void SimulatedDriveLine::clearLog()
{
    std::lock_guard<std::mutex> g(lock_);
    log_.clear();
}

// Returns at once if enough requests are logged, and false on timeout. Muted and filtered requests
// count too. Because onFrame holds the lock from logging to its end, the drives have dealt with
// the counted requests by the time this returns true, though replies may still be queued.
bool SimulatedDriveLine::waitForRequests(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> g(lock_);
    return logChanged_.wait_for(g, std::chrono::milliseconds(timeoutMs), [&] { return log_.size() >= count; });
}

int SimulatedDriveLine::badFrames() const
{
    std::lock_guard<std::mutex> g(lock_);
    return badFrames_;
}

int SimulatedDriveLine::wrongBaudRequests() const
{
    std::lock_guard<std::mutex> g(lock_);
    return wrongBaud_;
}

// L is the payload size less one, and the sum covers L and the payload but not the header, modulo
// 256. Payload 01 04 22 gives L = 02 and sum 02+01+04+22 = 29 (hex), so the frame is AA 55 02 01
// 04 22 29.
QByteArray SimulatedDriveLine::encodeReply(const QByteArray& payload)
{
    QByteArray f;
    f.append(char(0xAA));
    f.append(char(0x55));
    const int length = payload.size() - 1;
    f.append(static_cast<char>(length));
    quint8 sum = static_cast<quint8>(length);
    for (const char c : payload)
        sum = static_cast<quint8>(sum + static_cast<quint8>(c));
    f.append(payload);
    f.append(static_cast<char>(sum));
    return f;
}

void SimulatedDriveLine::run()
{
    const int fd = line_.masterFd();
    while (!stop_) {
        qint64 wait = kPollSliceMs;
        {
            std::lock_guard<std::mutex> g(lock_);
            const qint64 due = nextDue();
            // An overdue reply would give a negative wait, which poll takes as no timeout at all,
            // hence the lower bound of 0. A reply due in 5 ms gives 2, and the loop comes round
            // again.
            if (due >= 0)
                wait = qBound<qint64>(0, due - nowMs(), kPollSliceMs);
        }
        pollfd p{fd, POLLIN, 0};
        // Taken before the call: if poll then times out, the line was certainly empty at this
        // moment.
        const qint64 beforePoll = nowMs();
        const int ready = ::poll(&p, 1, static_cast<int>(wait));
        if (ready > 0 && (p.revents & POLLIN)) {
            char buf[512];
            const qint64 beforeRead = nowMs();
            const ssize_t n = ::read(fd, buf, sizeof buf);
            // Runs without the lock, since onFrame takes it itself and a second lock on the same
            // thread would deadlock.
            for (ssize_t i = 0; i < n; ++i)
                feed(static_cast<quint8>(buf[i]));
            // A read that did not fill the buffer took everything there was: what comes
            // next arrived after it began.
            if (n >= 0 && n < static_cast<ssize_t>(sizeof buf))
                emptySinceMs_ = beforeRead;
        } else if (ready == 0) {
            emptySinceMs_ = beforePoll;
        }
        std::lock_guard<std::mutex> g(lock_);
        flushDue();
    }
}

// Takes one byte at a time, so a frame may arrive spread over several reads and one read may hold
// several frames. Bytes before a header are skipped.
void SimulatedDriveLine::feed(quint8 b)
{
    // 55 AA L (ID CMD REG DATA: L + 1 bytes) SUM
    switch (state_) {
    case 0:
        if (b == 0x55) {
            state_ = 1;
            // emptySinceMs_ is updated only after a whole chunk is fed, so this is a time before
            // the frame's first byte was read.
            frameEarliestMs_ = emptySinceMs_;
        }
        break;
    case 1:
        // A repeated 55 may itself be the start of the header, so 55 55 AA still synchronises.
        state_ = b == 0xAA ? 2 : (b == 0x55 ? 1 : 0);
        break;
    case 2:
        length_ = b;
        frame_ = QByteArray(1, static_cast<char>(b));
        state_ = 3;
        break;
    case 3:
        frame_.append(static_cast<char>(b));
        // With L = 2 the frame is complete at 5 bytes: L, ID, CMD, REG and sum.
        if (frame_.size() == length_ + 3) { // L, payload, sum
            state_ = 0;
            onFrame(frame_);
        }
        break;
    default:
        state_ = 0;
    }
}

// Checks and logs the frame first, then applies the line faults, then lets the drives act. The
// order matters: a muted or filtered request still appears in the log, while a frame with a bad
// sum appears only in badFrames_.
void SimulatedDriveLine::onFrame(const QByteArray& frame)
{
    std::lock_guard<std::mutex> g(lock_);
    quint8 sum = 0;
    for (int i = 0; i < frame.size() - 1; ++i)
        sum = static_cast<quint8>(sum + static_cast<quint8>(frame.at(i)));
    // Fewer than 5 bytes would leave no room for ID, CMD and REG, which are read below.
    if (sum != static_cast<quint8>(frame.back()) || frame.size() < 5) {
        ++badFrames_;
        return;
    }
    SimulatedRequest r;
    r.timeMs = nowMs();
    r.earliestMs = frameEarliestMs_;
    r.raw = QByteArray::fromHex("55AA") + frame;
    r.id = static_cast<quint8>(frame.at(1));
    r.cmd = static_cast<quint8>(frame.at(2));
    r.reg = static_cast<quint8>(frame.at(3));
    // With L = 4 the frame has 7 bytes, which leaves 2 of data between REG and the sum.
    r.data = frame.mid(4, frame.size() - 5);
    log_.append(r);
    logChanged_.notify_all();

    if (muted_ || (filter_ && !filter_(r)))
        return;
    if (muteAfter_ == 0) {
        muted_ = true;
        muteAfter_ = -1;
        return;
    }
    if (muteAfter_ > 0)
        --muteAfter_;
    ++requestCounter_;
    const bool drop = dropEvery_ > 0 && requestCounter_ % dropEvery_ == 0;

    const int lineBaud = line_.slaveBaudRate();
    // Counted from the arrival of the request: received at 100, with a delay of 20 and 300 more
    // for a slow one, the reply is due at 420.
    qint64 due = r.timeMs + replyDelayMs_ + (slow_ && slow_(r) ? slowMs_ : 0);
    // units_ is kept in ascending ID order: broadcast answers come in that order.
    for (const auto& u : units_) {
        if (u->muted || (r.id != u->id && r.id != kBroadcastId))
            continue;
        if (u->baudRate != lineBaud) {
            // Counted per drive, so a broadcast that two drives miss adds 2. Such a drive doesn't
            // act on the request either.
            ++wrongBaud_;
            continue;
        }
        u->advance(r.timeMs);
        // Called even when the answer is to be dropped, so the drive has acted and only the reply
        // is lost.
        const QList<QByteArray> replies = protocol_->handle(*u, r);
        for (QByteArray payload : replies) {
            if (drop)
                continue;
            if (answerAsId_ >= 0)
                payload[0] = static_cast<char>(answerAsId_);
            // The ID is replaced before this, so the sum matches the false ID; the garbage prefix
            // is added after it and isn't covered.
            QByteArray bytes = encodeReply(payload);
            // XOR with a non-zero value changes the sum in every case, for example 29 to 73 (hex).
            if (badSums_)
                bytes[bytes.size() - 1] = static_cast<char>(bytes.back() ^ 0x5A);
            bytes.prepend(garbagePrefix_);
            if (pairReplies_) {
                if (heldReply_.isEmpty()) {
                    // Held without a due time; it goes out at the time of the reply that completes
                    // the pair, which may come from another drive.
                    heldReply_ = bytes;
                    continue;
                }
                bytes.prepend(heldReply_);
                heldReply_.clear();
            }
            if (splitReplies_) {
                for (int i = 0; i < bytes.size(); ++i)
                    schedule(bytes.mid(i, 1), due + i * kSplitGapMs);
                // Moves the next drive's answer past this one: 7 bytes leave at offsets 0 to 12
                // ms, and the next reply starts at 14.
                due += bytes.size() * kSplitGapMs;
            } else {
                schedule(bytes, due);
            }
        }
        // ID and baud changes take effect once the acknowledgement is on its way.
        protocol_->applyRegisters(*u);
    }
    // A request may have changed an ID. Sorting waits until the loop is over, because reordering
    // units_ inside it could skip a drive or visit it twice.
    std::sort(units_.begin(), units_.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
    // Without a delay the reply is due already and leaves now, not after the next poll.
    flushDue();
}

// The caller holds lock_. Raising due to that of the last entry keeps the queue sorted, so nextDue
// and flushDue need only look at the front: behind an entry due at 500, one due at 120 also waits
// until 500.
void SimulatedDriveLine::schedule(const QByteArray& bytes, qint64 due)
{
    // First in, first out: a later reply never overtakes or splits an earlier one.
    if (!out_.empty())
        due = std::max(due, out_.back().due);
    out_.push_back(Output{due, bytes});
}

qint64 SimulatedDriveLine::nextDue() const
{
    return out_.empty() ? -1 : out_.front().due;
}

void SimulatedDriveLine::flushDue()
{
    const qint64 now = nowMs();
    while (!out_.empty() && out_.front().due <= now) {
        line_.writeMaster(out_.front().bytes);
        out_.pop_front();
    }
}
