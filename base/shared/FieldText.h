#pragma once
// Text of a fixed-size UTF-8 field of a configuration record: up to its terminating zero,
// or the whole field when the caller left it unterminated.

#include <QString>
#include <QtGlobal>

#include <cstddef>

template <std::size_t N>
QString fieldText(const char (&field)[N])
{
    return QString::fromUtf8(field, int(qstrnlen(field, uint(N))));
}
