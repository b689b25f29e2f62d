#pragma once
// Recognises the boot loader's messages in the bytes it sends: the start request AA AA
// and the block replies AA 55 01 AA (accepted) and AA 55 FF AA (refused). A four-state
// machine saves the bytes of the message being recognised in a four-byte record; after
// each read the record's contents say which message, if any, arrived. A byte that breaks
// a message is dropped, not taken as the start of a new one, and a read that carries
// more than one message acts once, on what the record holds at its end.
//
// The reader works on a state and a record its owner keeps, so that the owner decides
// when they start afresh.

#include <QByteArray>
#include <QtGlobal>

class BootLoaderReplyReader
{
public:
    // The bytes of the protocol, both directions.
    static constexpr quint8 kHead = 0xAA;
    static constexpr quint8 kSecond = 0x55;
    static constexpr quint8 kAccepted = 0x01;
    static constexpr quint8 kRefused = 0xFF;
    static constexpr int kRecordBytes = 4;

    enum class Message { None, StartRequest, Refusal, Acceptance };

    // `state` (0 to 3) and `record` outlive the reader's calls; they are not reset here.
    BootLoaderReplyReader(int& state, quint8 (&record)[kRecordBytes]);

    // Feeds the bytes of one read in order, then looks at the record: a start request, a
    // refusal or an acceptance clears it and returns to state 0; anything else leaves the
    // record and state for the next read.
    Message read(const QByteArray& bytes);

    // Forgets whatever was half received: state 0 and an empty record.
    void reset();

private:
    void feed(quint8 byte);
    void clearRecord();
    Message recordedMessage() const;

    int& state_;
    quint8 (&record_)[kRecordBytes];
};
