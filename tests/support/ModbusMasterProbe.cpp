/*
 * Runs libmodbus as master on the slave end of a fresh pty and collects what arrives at the other
 * end. capture() does the setup and cleanup, and the public methods supply the one request to
 * make, whose result is ignored since no reply comes. An empty array means that setup failed or no
 * bytes arrived.
 */
#include "ModbusMasterProbe.h"

#ifdef KST_HAVE_LIBMODBUS

#include <modbus/modbus.h>

#include <functional>

#include "PtyPair.h"

namespace {
QByteArray capture(int slaveId, const std::function<void(modbus_t*)>& request)
{
    PtyPair pty;
    if (!pty.isValid())
        return {};
    modbus_t* ctx = modbus_new_rtu(pty.slavePath().toLocal8Bit().constData(), 115200, 'N', 8, 1);
    if (!ctx)
        return {};
    QByteArray bytes;
    if (modbus_set_slave(ctx, slaveId) == 0 && modbus_connect(ctx) == 0) {
        // The request returns after 20 ms without a reply; its bytes wait in the pty until they
        // are read.
        modbus_set_response_timeout(ctx, 0, 20000);
        request(ctx);
        bytes = pty.readMasterUntilQuiet(50, 1000);
        modbus_close(ctx);
    }
    modbus_free(ctx);
    return bytes;
}
}

QByteArray ModbusMasterProbe::readRegisters(int slaveId, int address, int count)
{
    return capture(slaveId, [&](modbus_t* ctx) {
        // At least one element, so a count of 0 still passes a pointer to real storage.
        QVector<uint16_t> dest(qMax(count, 1));
        modbus_read_registers(ctx, address, count, dest.data());
    });
}

QByteArray ModbusMasterProbe::writeRegister(int slaveId, int address, quint16 value)
{
    return capture(slaveId, [&](modbus_t* ctx) { modbus_write_register(ctx, address, value); });
}

QByteArray ModbusMasterProbe::writeRegisters(int slaveId, int address, const QVector<quint16>& values)
{
    return capture(slaveId, [&](modbus_t* ctx) {
        QVector<uint16_t> src(values.begin(), values.end());
        modbus_write_registers(ctx, address, src.size(), src.data());
    });
}

#endif
