// Feeds arbitrary byte streams, cut at arbitrary points, through one frame reader and
// checks that every delivered frame stands in the stream with a correct sum, and that a
// good frame after any garbage is still delivered once the reader has resynchronised.

#include <QByteArray>
#include <QObject>

#include <cstdint>

#include "CSerial_KestroRobots_protocol1.h"
#include "CSerial_KestroRobots_protocol2.h"
#include "CSerial_KestroRobots_protocol_RV.h"
#include "FuzzInput.h"

#ifndef KST_FUZZ_CODEC
#define KST_FUZZ_CODEC 0
#endif

namespace {
#if KST_FUZZ_CODEC == 1
using Codec = CSerial_KestroRobots_protocol1;
#elif KST_FUZZ_CODEC == 2
using Codec = CSerial_KestroRobots_protocol2;
#else
using Codec = CSerial_KestroRobots_protocol_RV;
#endif

struct Frame
{
    int device;
    int cmd;
    int reg;
    QByteArray data;
};

quint8 sum8(const QByteArray& bytes, int from)
{
    quint8 s = 0;
    for (int i = from; i < bytes.size(); ++i)
        s = static_cast<quint8>(s + static_cast<quint8>(bytes.at(i)));
    return s;
}

// The reply bytes that must have been on the line for this frame to be delivered.
QByteArray replyBytes(const Frame& f)
{
    QByteArray r;
    r.append(char(0xAA));
    r.append(char(0x55));
#if KST_FUZZ_CODEC == 2
    r.append(static_cast<char>(f.device));
    r.append(static_cast<char>(f.data.size() + 5));
    r.append(static_cast<char>(f.cmd));
    r.append(static_cast<char>(f.reg & 0xFF));
    r.append(static_cast<char>((f.reg >> 8) & 0xFF));
#elif KST_FUZZ_CODEC == 1
    r.append(static_cast<char>(f.data.size() + 3));
    r.append(static_cast<char>(f.device));
    r.append(static_cast<char>(f.cmd));
    r.append(static_cast<char>(f.reg & 0xFF));
    r.append(static_cast<char>((f.reg >> 8) & 0xFF));
#else
    r.append(static_cast<char>(f.data.size() + 2));
    r.append(static_cast<char>(f.device));
    r.append(static_cast<char>(f.cmd));
    r.append(static_cast<char>(f.reg));
#endif
    r.append(f.data);
    r.append(static_cast<char>(sum8(r, 2)));
    return r;
}

bool inRange(const Frame& f)
{
    if (f.device < 0 || f.device > 255 || f.cmd < 0 || f.cmd > 255)
        return false;
#if KST_FUZZ_CODEC == 1
    return f.reg >= -32768 && f.reg <= 32767;
#elif KST_FUZZ_CODEC == 2
    return f.reg >= 0 && f.reg <= 65535;
#else
    return f.reg >= 0 && f.reg <= 255;
#endif
}

using FuzzInput::check;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    Codec codec(nullptr);
    QList<Frame> frames;
    QObject::connect(&codec, &Codec::receivedFrame,
                     [&frames](int device, int cmd, int reg, QByteArray payload, qlonglong) {
                         frames.append(Frame{device, cmd, reg, payload});
                     });

    const QByteArray stream =
        FuzzInput::cutStream(data, size, [&codec](const QByteArray& chunk, uint32_t) { codec.consumeBytes(chunk); });
    for (const Frame& f : frames) {
        check(inRange(f), "field out of range");
        check(stream.contains(replyBytes(f)), "delivered frame not in the stream with a good sum");
    }

    // Enough bytes that no partial frame can survive them, then one good reply.
    frames.clear();
    codec.consumeBytes(QByteArray(300, '\0'));
    const Frame good{7, 0x20, 0x12, QByteArray::fromHex("0102AA55")};
    codec.consumeBytes(replyBytes(good));
    check(!frames.isEmpty(), "good frame after garbage not delivered");
    const Frame& last = frames.last();
    check(last.device == good.device && last.cmd == good.cmd && last.reg == good.reg && last.data == good.data,
          "good frame after garbage delivered wrongly");
    return 0;
}
