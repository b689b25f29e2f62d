/*
 * Packs commands with a one-byte register address and unpacks the replies. writeFrame refuses
 * oversized data silently, then lets finishAndSendFrame close the frame; incoming bytes pass
 * through the inherited reader, and processFrame emits receivedFrame for each usable payload.
 */
#include "CSerial_KestroRobots_protocol_RV.h"

namespace {
// Largest data field whose length byte (n + 2) still fits in 8 bits.
constexpr int kMaxDataBytes = 253;
}

CSerial_KestroRobots_protocol_RV::CSerial_KestroRobots_protocol_RV(QObject* parent)
    : CSerialPort(parent)
{
}

void CSerial_KestroRobots_protocol_RV::writeFrame(int ID, int cmd_type, int address, QByteArray data)
{
    if (data.size() > kMaxDataBytes)
        return;
    txFrame.clear();
    txFrame.append(char(0x55));
    txFrame.append(char(0xAA));
    // One less than the bytes between length and sum: ID 1, command 2, register 0x10 and data 07
    // give 55 AA 03 01 02 10 07 1D.
    txFrame.append(static_cast<char>(data.size() + 2));
    txFrame.append(static_cast<char>(ID));
    txFrame.append(static_cast<char>(cmd_type));
    // Only the low 8 bits are sent, so 0x0105 goes out as 05.
    txFrame.append(static_cast<char>(address));
    txFrame.append(data);
    finishAndSendFrame(2);
}

void CSerial_KestroRobots_protocol_RV::readData()
{
    consumeBytes(serialPort ? serialPort->readAll() : QByteArray());
}

void CSerial_KestroRobots_protocol_RV::processFrame()
{
    deliverCompleteFrames(
        [](const QByteArray& p, int& device, int& cmd, int& reg, QByteArray& data) {
            // Three bytes are enough: device, command and register with empty data.
            if (p.size() <= 2)
                return false;
            device = static_cast<quint8>(p.at(0));
            cmd = static_cast<quint8>(p.at(1));
            reg = static_cast<quint8>(p.at(2));
            data = p.mid(3);
            return true;
        },
        [this](int device, int cmd, int reg, const QByteArray& data, qint64 stamp) {
            emit receivedFrame(device, cmd, reg, data, stamp);
        });
}
