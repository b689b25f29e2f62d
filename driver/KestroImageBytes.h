#pragma once
// Range checks and copies on a drive object's register image seen as bytes.

#include <QtGlobal>

namespace KestroImageBytes {

// True when count items from add on lie inside an image of size items.
inline bool inside(qint64 add, qint64 count, qint64 size)
{
    return add >= 0 && add < size && count >= 0 && add + count <= size;
}

// Copies length bytes from byte `from` on; bytes outside the image read as 0.
inline void copyOut(const quint8* image, int size, qint64 from, quint8* out, int length)
{
    for (int i = 0; i < length; ++i) {
        const qint64 a = from + i;
        out[i] = (a >= 0 && a < size) ? image[a] : 0;
    }
}

} // namespace KestroImageBytes
