#pragma once
// Whether an error a serial port reports means that the device behind it is gone (a USB
// adapter pulled out, the far end of the line hung up). Such a port, left open, reports
// the error again on every notification of the line and keeps its thread busy.

#include <QSerialPort>

#include "kestro_global.h"

// True for a resource error of an open port. A line that hung up reads as end of file,
// which QSerialPort reports as a read error without a cause: the line's settings are then
// applied again, which a device that is gone refuses with the resource error. A device
// that is there takes its own settings unchanged, and the port's error stays as reported.
BASECLASS_KESTRO_EXPORT bool serialDeviceGone(QSerialPort& port, QSerialPort::SerialPortError error);
