#pragma once
// The parameter table's rows: pointers into a drive object's register image, with the
// serial-number text sent first when a row asks for it (members as in KestroDriveFields.h).

#include <iterator>

#include <QtGlobal>

namespace KestroParameterRows {

// `pointerOf(address)` gives the row's pointer, also for an address outside the image.
// At most as many rows as paraPointers holds; none without an address list.
template <class Drive, class PointerOf>
void publish(Drive& d, short num, const qint16* addressArray, int snRegister, PointerOf pointerOf)
{
    const int capacity = static_cast<int>(std::size(d.paraPointers));
    const int rows = addressArray ? qBound(0, int(num), capacity) : 0;
    for (int i = 0; i < rows; ++i) {
        const int a = addressArray[i];
        if (a == snRegister) {
            d.generate_string_from_SN();
            emit d.update_StringSN(d.snText);
        }
        d.paraPointers[i] = pointerOf(a);
    }
    emit d.paraTableUpdated(static_cast<short>(rows), d.paraPointers);
}

} // namespace KestroParameterRows
