/*
 * Handles frames whose ID comes before the length, which the inherited reader cannot follow past
 * the header. stepReader therefore takes over after AA 55 and uses one more state, then shares
 * collectFrameByte for payload and sum. ID and length are kept in the payload, so processFrame
 * finds the command at index 2.
 */
#include "CSerial_KestroRobots_protocol2.h"

namespace {
// Largest data field whose length byte (n + 5) still fits in 8 bits.
constexpr int kMaxDataBytes = 250;
}

CSerial_KestroRobots_protocol2::CSerial_KestroRobots_protocol2(QObject* parent)
    : CSerialPort(parent)
{
}

void CSerial_KestroRobots_protocol2::writeFrame(int ID, int cmd_type, int address, QByteArray data)
{
    if (data.size() > kMaxDataBytes)
        return;
    txFrame.clear();
    txFrame.append(char(0x55));
    txFrame.append(char(0xAA));
    txFrame.append(static_cast<char>(ID));
    // This length counts ID, itself, command, two address bytes and data: two data bytes give 7.
    txFrame.append(static_cast<char>(data.size() + 5));
    txFrame.append(static_cast<char>(cmd_type));
    txFrame.append(static_cast<char>(address & 0xFF));
    txFrame.append(static_cast<char>((address >> 8) & 0xFF));
    txFrame.append(data);
    finishAndSendFrame(2);
}

void CSerial_KestroRobots_protocol2::readData()
{
    consumeBytes(serialPort ? serialPort->readAll() : QByteArray());
}

void CSerial_KestroRobots_protocol2::stepReader(quint8 b)
{
    switch (parseState) {
    case 0:
    case 1:
        // The base only hunts for the header here; its state 2 would take the ID for the length,
        // so that state must stay overridden.
        CSerialPort::stepReader(b);
        break;
    case 2:
        runningSum = b;
        rxFrame.clear();
        rxFrame.append(static_cast<char>(b));
        parseState = 3;
        break;
    case 3:
        if (b < 2) {
            // Such a length can never reach its sum byte.
            parseState = 0;
            break;
        }
        runningSum = static_cast<quint8>(runningSum + b);
        byteCount = 4;
        // Header, b counted bytes and the sum make b + 3. With b = 7 the frame has 10 bytes: four
        // are already in, five are collected and the last is the sum.
        expectedLength = b + 3;
        rxFrame.append(static_cast<char>(b));
        parseState = 4;
        break;
    case 4:
        collectFrameByte(b);
        break;
    default:
        parseState = 0;
        break;
    }
}

void CSerial_KestroRobots_protocol2::processFrame()
{
    deliverCompleteFrames(
        [](const QByteArray& p, int& device, int& cmd, int& reg, QByteArray& data) {
            if (p.size() < 5)
                return false;
            device = static_cast<quint8>(p.at(0));
            cmd = static_cast<quint8>(p.at(2));
            // Both bytes are unsigned, so FE FF gives 65534 here, not a negative register.
            reg = static_cast<quint8>(p.at(3)) + 256 * static_cast<quint8>(p.at(4));
            data = p.mid(5);
            return true;
        },
        [this](int device, int cmd, int reg, const QByteArray& data, qint64 stamp) {
            emit receivedFrame(device, cmd, reg, data, stamp);
        });
}
