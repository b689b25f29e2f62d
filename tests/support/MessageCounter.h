#pragma once
// Counts the Qt messages (debug, warnings and worse) logged while it lives, from any
// thread, so a suite can check that something ran without a single warning.

#include <QtGlobal>

class MessageCounter
{
public:
    MessageCounter();
    ~MessageCounter();
    MessageCounter(const MessageCounter&) = delete;
    MessageCounter& operator=(const MessageCounter&) = delete;

    int count() const;

private:
    QtMessageHandler previous_;
};
