// Feeds arbitrary byte streams, cut into reads at arbitrary points and now and then
// restarted as a new opening of the port does, through the boot loader's message reader.
// After every read the record must hold nothing but the saved bytes of the message under
// way; a reported message's bytes must stand in what was read since the last report; and
// after any garbage and one byte that ends no message, a good message cut anywhere must
// be reported once, at the read that brings its last byte.

#include <QByteArray>

#include <cstdint>

#include "BootLoaderReplyReader.h"
#include "FuzzInput.h"

namespace {
using Message = BootLoaderReplyReader::Message;
using FuzzInput::check;

// Written out here again so the checks do not trust the code under test.
const QByteArray kStartRequest = QByteArray::fromHex("AAAA");
const QByteArray kRefusal = QByteArray::fromHex("AA55FFAA");
const QByteArray kAcceptance = QByteArray::fromHex("AA5501AA");

struct Owner
{
    int state = 0;
    quint8 record[BootLoaderReplyReader::kRecordBytes] = {};
};

// The record as state `state` leaves it: the bytes saved so far, zeros behind them.
bool recordFitsState(const Owner& o)
{
    const quint8 kind = o.record[2];
    switch (o.state) {
    case 0:
        return o.record[0] == 0 && o.record[1] == 0 && o.record[2] == 0 && o.record[3] == 0;
    case 1:
        return o.record[0] == 0xAA && o.record[1] == 0 && o.record[2] == 0 && o.record[3] == 0;
    case 2:
        return o.record[0] == 0xAA && o.record[1] == 0x55 && o.record[2] == 0 && o.record[3] == 0;
    case 3:
        return o.record[0] == 0xAA && o.record[1] == 0x55 && (kind == 0x01 || kind == 0xFF) && o.record[3] == 0;
    default:
        return false;
    }
}

// A read that carries several messages reports one, from the record's final contents: a
// reply's kind is that of the last head read, its last byte may be an earlier reply's.
bool standsIn(Message message, const QByteArray& segment)
{
    const bool someReply = segment.contains(kRefusal) || segment.contains(kAcceptance);
    switch (message) {
    case Message::StartRequest:
        return segment.contains(kStartRequest);
    case Message::Refusal:
        return someReply && segment.contains(kRefusal.left(3));
    case Message::Acceptance:
        return someReply && segment.contains(kAcceptance.left(3));
    case Message::None:
        break;
    }
    return true;
}

void checkAfterRead(Message message, const Owner& o)
{
    check(o.state >= 0 && o.state <= 3, "state out of range");
    check(recordFitsState(o), "record holds more than the message under way");
    if (message != Message::None)
        check(o.state == 0, "a reported message left the reader in a message");
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    Owner owner;
    BootLoaderReplyReader reader(owner.state, owner.record);
    QByteArray segment; // bytes read since the last report or restart

    // The generator that cuts the stream also picks the restarts.
    FuzzInput::cutStream(data, size, [&](const QByteArray& chunk, uint32_t draw) {
        if (((draw >> 8) & 0x0F) == 0) {
            reader.reset();
            segment.clear();
        }
        segment.append(chunk);
        const Message message = reader.read(chunk);
        checkAfterRead(message, owner);
        check(standsIn(message, segment), "reported message not in the bytes read");
        if (message != Message::None)
            segment.clear();
    });

    // From where the garbage left the reader, one byte that ends no message, then each good
    // message cut at every point.
    const Owner afterGarbage = owner;
    const Message messages[] = {Message::StartRequest, Message::Refusal, Message::Acceptance};
    const QByteArray bytes[] = {kStartRequest, kRefusal, kAcceptance};
    for (int m = 0; m < 3; ++m) {
        for (int cut = 1; cut < bytes[m].size(); ++cut) {
            owner = afterGarbage;
            Message got = reader.read(QByteArray(1, '\0'));
            checkAfterRead(got, owner);
            check(got == Message::None && owner.state == 0, "a byte that ends no message did not resynchronise");
            got = reader.read(bytes[m].left(cut));
            checkAfterRead(got, owner);
            check(got == Message::None, "message reported before its last byte");
            got = reader.read(bytes[m].mid(cut));
            checkAfterRead(got, owner);
            check(got == messages[m], "good message after garbage not reported");
        }
    }
    return 0;
}
