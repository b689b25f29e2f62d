#pragma once
// The parameter table's rows: pointers into a drive object's register image, with the
// serial-number text sent first when a row asks for it (members as in KestroDriveFields.h).

#include <algorithm>
#include <cstddef>

#include <QtGlobal>

#include "KestroImageBytes.h"

namespace KestroParameterRows {

// Widest value the table reads through one row pointer (an int32 row).
constexpr int kRowBytes = 4;

// The pointer of a row at byte `offset` of the image: into the image while all
// kRowBytes lie inside it, so the table sees the image as it is when its slot runs;
// otherwise the row's own buffer, holding a copy of the image's bytes as far as the
// image goes and zeros after them, or only zeros for a row outside the image. A row
// never shows a neighbouring field.
inline quint8* rowPointer(quint8* image, int imageBytes, qint64 offset, quint8 (&own)[kRowBytes])
{
    if (KestroImageBytes::inside(offset, kRowBytes, imageBytes))
        return image + offset;
    std::fill(own, own + kRowBytes, quint8(0));
    if (offset >= 0 && offset < imageBytes)
        KestroImageBytes::copyOut(image, imageBytes, offset, own, kRowBytes);
    return own;
}

// Register `a` of the address list starts at byte a * registerBytes of the image.
// At most as many rows as paraPointers holds; none without an address list.
template <class Drive, std::size_t Rows>
void publish(Drive& d, short num, const qint16* addressArray, int snRegister, quint8* image, int imageBytes,
             int registerBytes, quint8 (&rowBuffers)[Rows][kRowBytes])
{
    constexpr std::size_t kCapacity = sizeof(d.paraPointers) / sizeof(d.paraPointers[0]);
    static_assert(Rows == kCapacity, "one buffer per row pointer");
    const int rows = addressArray ? qBound(0, int(num), int(kCapacity)) : 0;
    for (int i = 0; i < rows; ++i) {
        const int a = addressArray[i];
        if (a == snRegister) {
            d.generate_string_from_SN();
            emit d.update_StringSN(d.snText);
        }
        d.paraPointers[i] = rowPointer(image, imageBytes, qint64(a) * registerBytes, rowBuffers[i]);
    }
    emit d.paraTableUpdated(static_cast<short>(rows), d.paraPointers);
}

} // namespace KestroParameterRows
