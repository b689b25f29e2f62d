#pragma once
// Values of a drive's status reply: bytes that may be missing, signed 16-bit words and
// the force in newton.

#include <QByteArray>

namespace KestroReplyValues {

// A byte beyond the end of the reply counts as 0.
inline int byteAt(const QByteArray& d, int i)
{
    return i >= 0 && i < d.size() ? static_cast<quint8>(d.at(i)) : 0;
}

// Signed 16-bit value of a low and a high byte.
inline qint16 word(const QByteArray& d, int lo, int hi)
{
    return static_cast<qint16>(static_cast<quint16>(byteAt(d, lo) | (byteAt(d, hi) << 8)));
}

// Newton cut toward zero to 0.1 N, in single precision as the drive's tools do.
inline double forceNewton(double gram)
{
    const float tenths = static_cast<float>(gram) * 0.0098f * 10.0f;
    return static_cast<qint16>(static_cast<int>(tenths)) * 0.1;
}

} // namespace KestroReplyValues
