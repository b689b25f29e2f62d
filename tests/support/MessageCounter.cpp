#include "MessageCounter.h"

#include <atomic>

namespace {
std::atomic<int> g_count{0};

void countMessage(QtMsgType, const QMessageLogContext&, const QString&)
{
    ++g_count;
}
}

MessageCounter::MessageCounter()
{
    g_count = 0;
    previous_ = qInstallMessageHandler(countMessage);
}

MessageCounter::~MessageCounter()
{
    qInstallMessageHandler(previous_);
}

int MessageCounter::count() const
{
    return g_count.load();
}
