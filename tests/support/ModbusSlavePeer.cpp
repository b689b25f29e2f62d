/*
 * start() prepares the libmodbus context and the registers, then launches one thread that relays
 * bytes and one that answers requests. While they run, lock_ guards the registers and both byte
 * logs. stop() joins the threads before it frees what they use; the logs survive it but the
 * registers do not, so registers() has to be read first.
 */
#include "ModbusSlavePeer.h"

#ifdef KST_HAVE_LIBMODBUS

#include <QElapsedTimer>
#include <QMutexLocker>

#include <modbus/modbus.h>

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace {
// Copies all bytes to a non-blocking descriptor, giving up after a second.
void writeAll(int fd, const char* data, ssize_t size)
{
    QElapsedTimer clock;
    clock.start();
    ssize_t done = 0;
    // A partial write advances done and the next pass sends the rest; a full buffer is retried
    // after a short sleep.
    while (done < size && clock.elapsed() < 1000) {
        const ssize_t n = ::write(fd, data + done, static_cast<size_t>(size - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
        else
            ::usleep(500);
    }
}
}

ModbusSlavePeer::ModbusSlavePeer(int slaveId, int firstRegister, const QVector<quint16>& values)
    : slaveId_(slaveId)
    , firstRegister_(firstRegister)
    , initial_(values)
{
}

ModbusSlavePeer::~ModbusSlavePeer()
{
    stop();
}

bool ModbusSlavePeer::start(int baud)
{
    // Both pty pairs were opened when this object was constructed, so only their outcome is
    // checked here.
    if (!toCodec_.isValid() || !toSlave_.isValid()) {
        error_ = QStringLiteral("no pseudo-terminal");
        return false;
    }
    ctx_ = modbus_new_rtu(toSlave_.slavePath().toLocal8Bit().constData(), baud, 'N', 8, 1);
    if (!ctx_) {
        error_ = QStringLiteral("modbus_new_rtu: %1").arg(QString::fromLocal8Bit(modbus_strerror(errno)));
        return false;
    }
    modbus_set_slave(ctx_, slaveId_);
    // From here on a failure releases what was already acquired and nulls ctx_, so that stop()
    // does not free it again.
    if (modbus_connect(ctx_) != 0) {
        error_ = QStringLiteral("modbus_connect: %1").arg(QString::fromLocal8Bit(modbus_strerror(errno)));
        modbus_free(ctx_);
        ctx_ = nullptr;
        return false;
    }
    // Short waits keep the slave loop responsive to stop().
    modbus_set_indication_timeout(ctx_, 0, 50000);
    modbus_set_byte_timeout(ctx_, 0, 200000);
    // Addresses start at firstRegister_: 100 with three values covers 100 to 102, and a request
    // outside that range gets an exception reply.
    mapping_ = modbus_mapping_new_start_address(0, 0, 0, 0, static_cast<unsigned int>(firstRegister_),
                                                static_cast<unsigned int>(initial_.size()), 0, 0);
    if (!mapping_) {
        error_ = QStringLiteral("modbus_mapping_new_start_address failed");
        modbus_close(ctx_);
        modbus_free(ctx_);
        ctx_ = nullptr;
        return false;
    }
    // tab_registers is indexed from 0, so with a first register of 100, index 0 holds register
    // 100.
    for (int i = 0; i < initial_.size(); ++i)
        mapping_->tab_registers[i] = initial_.at(i);

    // Cleared before the threads start; left true by an earlier stop(), it would end both loops at
    // once.
    stopping_ = false;
    relay_ = std::thread([this] { relayLoop(); });
    slave_ = std::thread([this] { slaveLoop(); });
    return true;
}

void ModbusSlavePeer::stop()
{
    // Each loop sees the flag when its current wait ends. Both joins come before the cleanup
    // because slaveLoop uses ctx_ and mapping_ until it returns.
    stopping_ = true;
    if (slave_.joinable())
        slave_.join();
    if (relay_.joinable())
        relay_.join();
    if (ctx_) {
        modbus_close(ctx_);
        modbus_free(ctx_);
        ctx_ = nullptr;
    }
    if (mapping_) {
        modbus_mapping_free(mapping_);
        mapping_ = nullptr;
    }
}

QVector<quint16> ModbusSlavePeer::registers() const
{
    QMutexLocker guard(&lock_);
    QVector<quint16> out;
    if (!mapping_)
        return out;
    for (int i = 0; i < mapping_->nb_registers; ++i)
        out.append(mapping_->tab_registers[i]);
    return out;
}

QByteArray ModbusSlavePeer::bytesToSlave() const
{
    QMutexLocker guard(&lock_);
    return towardsSlave_;
}

QByteArray ModbusSlavePeer::bytesFromSlave() const
{
    QMutexLocker guard(&lock_);
    return fromSlave_;
}

void ModbusSlavePeer::relayLoop()
{
    QElapsedTimer life;
    life.start();
    const int codecSide = toCodec_.masterFd();
    const int slaveSide = toSlave_.masterFd();
    char buf[512];
    while (!stopping_ && life.elapsed() < kMaxLifeMs) {
        // The 10 ms wait bounds how long an idle relay takes to notice stopping_.
        pollfd fds[2] = {{codecSide, POLLIN, 0}, {slaveSide, POLLIN, 0}};
        if (::poll(fds, 2, 10) <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(codecSide, buf, sizeof buf);
            if (n > 0) {
                {
                    // The lock covers only the append, so a slow writeAll does not hold up readers
                    // of the log. Logging first means the bytes are on record before the slave can
                    // react to them.
                    QMutexLocker guard(&lock_);
                    towardsSlave_.append(buf, static_cast<int>(n));
                }
                writeAll(slaveSide, buf, n);
            }
        }
        if (fds[1].revents & POLLIN) {
            const ssize_t n = ::read(slaveSide, buf, sizeof buf);
            if (n > 0) {
                {
                    QMutexLocker guard(&lock_);
                    fromSlave_.append(buf, static_cast<int>(n));
                }
                writeAll(codecSide, buf, n);
            }
        }
        // A side whose slave is not open reports a hang-up; do not spin on it.
        if ((fds[0].revents | fds[1].revents) & (POLLHUP | POLLERR))
            ::usleep(2000);
    }
}

void ModbusSlavePeer::slaveLoop()
{
    QElapsedTimer life;
    life.start();
    uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
    while (!stopping_ && life.elapsed() < kMaxLifeMs) {
        const int rc = modbus_receive(ctx_, query);
        if (rc <= 0)
            continue; // time-out, a request for another slave, or a damaged frame
        // Taken after the receive, so that waiting for a request does not block registers(). Held
        // during the reply, it keeps a snapshot from showing a multi-register write half done.
        QMutexLocker guard(&lock_);
        modbus_reply(ctx_, query, rc, mapping_);
    }
}

#endif
