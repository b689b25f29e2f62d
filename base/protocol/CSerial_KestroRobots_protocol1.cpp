/*
 * Builds command frames with a 16-bit register address and decodes the replies. The inherited
 * state machine fits unchanged because the length byte is again one less than the payload size.
 * Decoded fields leave through receivedFrame.
 */
#include "CSerial_KestroRobots_protocol1.h"

namespace {
// Largest data field whose length byte (n + 3) still fits in 8 bits.
constexpr int kMaxDataBytes = 252;
}

CSerial_KestroRobots_protocol1::CSerial_KestroRobots_protocol1(QObject* parent)
    : CSerialPort(parent)
{
}

void CSerial_KestroRobots_protocol1::writeFrame(int ID, int cmd_type, int address, QByteArray data)
{
    if (data.size() > kMaxDataBytes)
        return;
    txFrame.clear();
    txFrame.append(char(0x55));
    txFrame.append(char(0xAA));
    // ID, command and two address bytes make n + 4 bytes with the data, and the length is one
    // less: two data bytes give 5.
    txFrame.append(static_cast<char>(data.size() + 3));
    txFrame.append(static_cast<char>(ID));
    txFrame.append(static_cast<char>(cmd_type));
    txFrame.append(static_cast<char>(address & 0xFF));
    txFrame.append(static_cast<char>((address >> 8) & 0xFF));
    txFrame.append(data);
    finishAndSendFrame(2);
}

void CSerial_KestroRobots_protocol1::readData()
{
    consumeBytes(serialPort ? serialPort->readAll() : QByteArray());
}

void CSerial_KestroRobots_protocol1::processFrame()
{
    deliverCompleteFrames(
        [](const QByteArray& p, int& device, int& cmd, int& reg, QByteArray& data) {
            if (p.size() < 4)
                return false;
            device = static_cast<quint8>(p.at(0));
            cmd = static_cast<quint8>(p.at(1));
            // The signed high byte allows negative registers: FE FF gives 254 - 256 = -2.
            reg = static_cast<quint8>(p.at(2)) + 256 * static_cast<qint8>(p.at(3));
            data = p.mid(4);
            return true;
        },
        [this](int device, int cmd, int reg, const QByteArray& data, qint64 stamp) {
            emit receivedFrame(device, cmd, reg, data, stamp);
        });
}
