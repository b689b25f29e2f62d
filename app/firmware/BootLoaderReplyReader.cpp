#include "BootLoaderReplyReader.h"

#include <algorithm>
#include <iterator>

BootLoaderReplyReader::BootLoaderReplyReader(int& state, quint8 (&record)[kRecordBytes])
    : m_state(state)
    , m_record(record)
{
}

void BootLoaderReplyReader::clearRecord()
{
    std::fill(std::begin(m_record), std::end(m_record), 0);
}

void BootLoaderReplyReader::reset()
{
    m_state = 0;
    clearRecord();
}

void BootLoaderReplyReader::feed(quint8 byte)
{
    switch (m_state) {
    case 0:
        if (byte == kHead) {
            m_record[0] = byte;
            m_state = 1;
        }
        break;
    case 1:
        if (byte == kSecond) {
            m_record[1] = byte;
            m_state = 2;
        } else if (byte == kHead) {
            m_record[1] = byte;
            m_state = 0;
        } else {
            reset();
        }
        break;
    case 2:
        if (byte == kAccepted || byte == kRefused) {
            m_record[2] = byte;
            m_state = 3;
        } else {
            reset();
        }
        break;
    default:
        if (byte == kHead) {
            m_record[3] = byte;
            m_state = 0;
        } else {
            reset();
        }
        break;
    }
}

BootLoaderReplyReader::Message BootLoaderReplyReader::recordedMessage() const
{
    if (m_record[0] != kHead)
        return Message::None;
    if (m_record[1] == kHead)
        return Message::StartRequest;
    if (m_record[1] != kSecond || m_record[3] != kHead)
        return Message::None;
    if (m_record[2] == kRefused)
        return Message::Refusal;
    if (m_record[2] == kAccepted)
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
