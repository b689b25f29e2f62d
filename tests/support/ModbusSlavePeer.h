#pragma once
// An independent Modbus RTU slave (libmodbus) on the far end of a serial line. The code
// under test opens linePath() (the slave side of one pty pair); libmodbus opens the
// slave side of a second pair with its own RTU back end; a relay thread copies bytes
// between the two masters and records them. The slave runs in its own thread with a
// bounded life; stop() or the destructor ends both threads.

#ifdef KST_HAVE_LIBMODBUS

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QVector>

#include <atomic>
#include <memory>
#include <thread>

#include "PtyPair.h"

struct _modbus;
struct _modbus_mapping_t;

class ModbusSlavePeer
{
public:
    // Holding registers firstRegister .. firstRegister + values.size() - 1, nothing else.
    ModbusSlavePeer(int slaveId, int firstRegister, const QVector<quint16>& values);
    ~ModbusSlavePeer();
    ModbusSlavePeer(const ModbusSlavePeer&) = delete;
    ModbusSlavePeer& operator=(const ModbusSlavePeer&) = delete;

    // Opens the line and starts the slave; false (with error() set) when that fails.
    bool start(int baud = 115200);
    void stop();
    QString error() const { return error_; }

    QString linePath() const { return toCodec_.slavePath(); }

    // Snapshot of the slave's holding registers.
    QVector<quint16> registers() const;
    // Everything the relay carried towards libmodbus and back.
    QByteArray bytesToSlave() const;
    QByteArray bytesFromSlave() const;

    // The slave gives up on its own after this long, whatever the test does.
    static constexpr int kMaxLifeMs = 30000;

private:
    void relayLoop();
    void slaveLoop();

    int slaveId_;
    int firstRegister_;
    QVector<quint16> initial_;
    QString error_;

    PtyPair toCodec_;
    PtyPair toSlave_;
    _modbus* ctx_ = nullptr;
    _modbus_mapping_t* mapping_ = nullptr;

    mutable QMutex lock_;
    QByteArray towardsSlave_;
    QByteArray fromSlave_;

    std::atomic<bool> stopping_{false};
    std::thread relay_;
    std::thread slave_;
};

#endif
