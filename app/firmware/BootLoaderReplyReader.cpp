#include "BootLoaderReplyReader.h"

#include <algorithm>
#include <iterator>

BootLoaderReplyReader::BootLoaderReplyReader(int& state, quint8 (&record)[kRecordBytes])
    : state_(state)
    , record_(record)
{
}

void BootLoaderReplyReader::clearRecord()
{
    std::fill(std::begin(record_), std::end(record_), 0);
}

void BootLoaderReplyReader::reset()
{
    state_ = 0;
    clearRecord();
}

void BootLoaderReplyReader::feed(quint8 byte)
{
    switch (state_) {
    case 0:
        if (byte == kHead) {
            record_[0] = byte;
            state_ = 1;
        }
        break;
    case 1:
        if (byte == kSecond) {
            record_[1] = byte;
            state_ = 2;
        } else if (byte == kHead) {
            record_[1] = byte;
            state_ = 0;
        } else {
            reset();
        }
        break;
    case 2:
        if (byte == kAccepted || byte == kRefused) {
            record_[2] = byte;
            state_ = 3;
        } else {
            reset();
        }
        break;
    default:
        if (byte == kHead) {
            record_[3] = byte;
            state_ = 0;
        } else {
            reset();
        }
        break;
    }
}

BootLoaderReplyReader::Message BootLoaderReplyReader::recordedMessage() const
{
    if (record_[0] != kHead)
        return Message::None;
    if (record_[1] == kHead)
        return Message::StartRequest;
    if (record_[1] != kSecond || record_[3] != kHead)
        return Message::None;
    if (record_[2] == kRefused)
        return Message::Refusal;
    if (record_[2] == kAccepted)
        return Message::Acceptance;
    return Message::None;
}

BootLoaderReplyReader::Message BootLoaderReplyReader::read(const QByteArray& bytes)
{
    for (const char c : bytes)
        feed(static_cast<quint8>(c));
    const Message message = recordedMessage();
    if (message != Message::None)
        reset();
    return message;
}
