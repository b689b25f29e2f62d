#pragma once
// The bytes libmodbus itself sends as an RTU master for one request, read from the
// far end of a pseudo-terminal; the request gets no answer and times out quickly.

#ifdef KST_HAVE_LIBMODBUS

#include <QByteArray>
#include <QVector>

namespace ModbusMasterProbe {

QByteArray readRegisters(int slaveId, int address, int count);
QByteArray writeRegister(int slaveId, int address, quint16 value);
QByteArray writeRegisters(int slaveId, int address, const QVector<quint16>& values);

} // namespace ModbusMasterProbe

#endif
