#pragma once
// The system names of the serial ports present now, in the order Qt lists them: what the
// search dialogs offer and what an automatic search tries.

#include <QStringList>

namespace SerialPortNames {

QStringList available();

} // namespace SerialPortNames
