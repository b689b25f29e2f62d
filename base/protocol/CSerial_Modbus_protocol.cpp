#include "CSerial_Modbus_protocol.h"

#include <QDateTime>
#include <QVector>

namespace {
constexpr quint8 kReadHolding = 3;
constexpr quint8 kWriteSingle = 6;
constexpr quint8 kWriteMultiple = 16;

// A write-multiple request carries at most 123 registers.
constexpr int kMaxWriteBytes = 246;

// Reader states.
constexpr int kAwaitAddress = 0;
constexpr int kAwaitFunction = 1;
constexpr int kInReply = 2;

// Collected length of a 6 or 16 reply (address, function, register, value or quantity).
constexpr int kFixedReplyBytes = 6;

bool isSlaveAddress(quint8 b)
{
    return b >= 1 && b <= 254;
}

bool isKnownFunction(quint8 b)
{
    return b == kReadHolding || b == kWriteSingle || b == kWriteMultiple;
}

quint8 byteAt(const QByteArray& bytes, int i)
{
    return i < bytes.size() ? static_cast<quint8>(bytes.at(i)) : 0;
}
}

CSerial_Modbus_protocol::CSerial_Modbus_protocol(QObject* parent)
    : CSerialPort(parent)
{
}

quint16 CSerial_Modbus_protocol::ModBusCRC(QByteArray data)
{
    quint16 crc = 0xFFFF;
    for (const char c : data) {
        crc ^= static_cast<quint8>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<quint16>((crc >> 1) ^ 0xA001) : static_cast<quint16>(crc >> 1);
    }
    return static_cast<quint16>((crc << 8) | (crc >> 8));
}

void CSerial_Modbus_protocol::writeFrame(int ID, int cmd_type, int address, QByteArray data)
{
    txFrame.clear();
    txFrame.append(static_cast<char>(ID & 0xFF));
    if (cmd_type != kReadHolding && cmd_type != kWriteSingle && cmd_type != kWriteMultiple)
        return;
    const int n = data.size();
    // The byte count must be twice the quantity and fit a legal request.
    if (cmd_type == kWriteMultiple && (n == 0 || n % 2 != 0 || n > kMaxWriteBytes))
        return;

    txFrame.append(static_cast<char>(cmd_type));
    txFrame.append(static_cast<char>((address >> 8) & 0xFF));
    txFrame.append(static_cast<char>(address & 0xFF));
    if (cmd_type == kWriteMultiple) {
        const int quantity = n / 2;
        txFrame.append(static_cast<char>((quantity >> 8) & 0xFF));
        txFrame.append(static_cast<char>(quantity & 0xFF));
        txFrame.append(static_cast<char>(n));
        for (int i = 0; i < quantity; ++i) {
            txFrame.append(data.at(2 * i + 1));
            txFrame.append(data.at(2 * i));
        }
    } else {
        // Count or value, low byte first in data; a missing byte goes as 0.
        txFrame.append(static_cast<char>(byteAt(data, 1)));
        txFrame.append(static_cast<char>(byteAt(data, 0)));
    }
    const quint16 crc = ModBusCRC(txFrame);
    txFrame.append(static_cast<char>(crc >> 8));
    txFrame.append(static_cast<char>(crc & 0xFF));

    // Leftovers of an earlier exchange must not join the reply to this request.
    resetReceiver();
    writeData(txFrame);
}

void CSerial_Modbus_protocol::readData()
{
    consumeBytes(serialPort ? serialPort->readAll() : QByteArray());
}

void CSerial_Modbus_protocol::processFrame()
{
}

void CSerial_Modbus_protocol::consumeBytes(const QByteArray& bytes)
{
    completeFrames.clear();
    QVector<qint64> stamps;
    for (const char c : bytes) {
        stepReader(static_cast<quint8>(c));
        if (stamps.size() < completeFrames.size())
            stamps.append(QDateTime::currentMSecsSinceEpoch());
    }

    // Emitted after the pass, so a slot that sends the next request (and so restarts
    // the reader) or processes events cannot disturb the bytes still to be parsed.
    const QList<QByteArray> frames = completeFrames;
    for (int i = 0; i < frames.size(); ++i) {
        const QByteArray& reply = frames.at(i);
        const int device = static_cast<quint8>(reply.at(0));
        const int function = static_cast<quint8>(reply.at(1));
        int reg = 0;
        if (function == kReadHolding) {
            frameData = reply.mid(3);
        } else {
            reg = (static_cast<quint8>(reply.at(2)) << 8) | static_cast<quint8>(reply.at(3));
            frameData.clear();
        }
        frameDeviceAdd = device;
        frameTypeCmd = function;
        frameRegAdd = reg;
        emit receivedFrame(device, function, reg, frameData, stamps.at(i));
    }
}

void CSerial_Modbus_protocol::stepReader(quint8 b)
{
    switch (parseState) {
    case kAwaitAddress:
        if (isSlaveAddress(b)) {
            rxFrame.clear();
            rxFrame.append(static_cast<char>(b));
            parseState = kAwaitFunction;
        }
        break;
    case kAwaitFunction:
        if (isKnownFunction(b)) {
            rxFrame.append(static_cast<char>(b));
            byteCount = 2;
            expectedLength = (b == kReadHolding) ? 0 : kFixedReplyBytes + 1;
            parseState = kInReply;
        } else {
            // The rejected byte may itself be the address of a reply that starts here.
            parseState = kAwaitAddress;
            stepReader(b);
        }
        break;
    case kInReply: {
        if (rxFrame.size() < 2) { // state set from outside without a reply begun
            parseState = kAwaitAddress;
            break;
        }
        const bool readReply = static_cast<quint8>(rxFrame.at(1)) == kReadHolding;
        if (readReply && byteCount == 2) {
            rxFrame.append(static_cast<char>(b));
            byteCount = 3;
            expectedLength = b + 4;
        } else if (byteCount == expectedLength - 1) {
            // First CRC byte (the CRC's low byte); the high byte is kept until it comes.
            const quint16 crc = ModBusCRC(rxFrame);
            if (b == (crc >> 8)) {
                runningSum = static_cast<quint8>(crc & 0xFF);
                ++byteCount;
            } else {
                parseState = kAwaitAddress;
            }
        } else if (byteCount == expectedLength) {
            parseState = kAwaitAddress;
            if (b == runningSum)
                completeFrames.append(rxFrame);
        } else {
            rxFrame.append(static_cast<char>(b));
            ++byteCount;
        }
        break;
    }
    default:
        parseState = kAwaitAddress;
        break;
    }
}
