// Feeds arbitrary byte streams, cut at arbitrary points and now and then restarted by a
// new request, through the Modbus reply reader. Every delivered reply must stand in the
// bytes received since the last request with a correct CRC, the last-frame fields must
// match it at the emit, and a good reply after any garbage must still come through.

#include <QByteArray>
#include <QObject>

#include <cstdint>

#include "CSerial_Modbus_protocol.h"
#include "FuzzInput.h"

namespace {
// Written out here again so the check does not trust the code under test.
quint16 crc16(const QByteArray& bytes)
{
    quint16 crc = 0xFFFF;
    for (const char c : bytes) {
        crc ^= static_cast<quint8>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<quint16>((crc >> 1) ^ 0xA001) : static_cast<quint16>(crc >> 1);
    }
    return crc;
}

QByteArray withCrc(QByteArray frame)
{
    const quint16 crc = crc16(frame);
    frame.append(static_cast<char>(crc & 0xFF));
    frame.append(static_cast<char>(crc >> 8));
    return frame;
}

using FuzzInput::check;

// True when the segment holds an 8-byte reply of this function and register with a good CRC.
bool holdsFixedReply(const QByteArray& segment, int device, int function, int reg)
{
    QByteArray head;
    head.append(static_cast<char>(device));
    head.append(static_cast<char>(function));
    head.append(static_cast<char>(reg >> 8));
    head.append(static_cast<char>(reg & 0xFF));
    for (int at = segment.indexOf(head); at >= 0 && at + 8 <= segment.size(); at = segment.indexOf(head, at + 1)) {
        if (withCrc(segment.mid(at, 6)) == segment.mid(at, 8))
            return true;
    }
    return false;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    CSerial_Modbus_protocol codec(nullptr);
    QByteArray segment; // bytes given to the reader since the last request
    int delivered = 0;
    QObject::connect(&codec, &CSerial_Modbus_protocol::receivedFrame,
                     [&](int device, int function, int reg, QByteArray payload, qlonglong stamp) {
                         ++delivered;
                         check(device >= 1 && device <= 254, "slave address out of range");
                         check(stamp > 0, "no time stamp");
                         check(codec.frameDeviceAdd == device && codec.frameTypeCmd == function
                                   && codec.frameRegAdd == reg,
                               "last-frame fields differ from the emitted reply");
                         if (function == 3) {
                             check(reg == 0 && payload.size() <= 255, "read reply fields");
                             QByteArray reply;
                             reply.append(static_cast<char>(device));
                             reply.append(char(3));
                             reply.append(static_cast<char>(payload.size()));
                             reply.append(payload);
                             check(segment.contains(withCrc(reply)), "read reply not in the stream with a good CRC");
                         } else {
                             check(function == 6 || function == 16, "unknown function delivered");
                             check(payload.isEmpty() && reg >= 0 && reg <= 65535, "write reply fields");
                             check(holdsFixedReply(segment, device, function, reg),
                                   "write reply not in the stream with a good CRC");
                         }
                     });

    // The generator that cuts the stream also picks the restarts.
    const QByteArray stream = FuzzInput::cutStream(data, size, [&](const QByteArray& chunk, uint32_t draw) {
        if (((draw >> 8) & 0x0F) == 0) {
            codec.writeFrame(1, 3, 0, QByteArray::fromHex("0200")); // no port: only restarts the reader
            segment.clear();
        }
        segment.append(chunk);
        codec.consumeBytes(chunk);
    });

    // Enough bytes that no partial reply survives them, then one good reply.
    const QByteArray good = withCrc(QByteArray::fromHex("070304000A0102"));
    QByteArray flush(300, '\0');
    segment.append(flush);
    codec.consumeBytes(flush);
    delivered = 0;
    segment.append(good);
    codec.consumeBytes(good);
    check(delivered == 1, "good reply after garbage not delivered once");

    // And once more straight after a new request, cut in two.
    const QByteArray leftover = stream.left(40);
    segment.append(leftover);
    codec.consumeBytes(leftover);
    codec.writeFrame(7, 3, 0, QByteArray::fromHex("0200"));
    segment = good;
    delivered = 0;
    codec.consumeBytes(good.left(4));
    codec.consumeBytes(good.mid(4));
    check(delivered == 1, "good reply after a new request not delivered once");
    return 0;
}
