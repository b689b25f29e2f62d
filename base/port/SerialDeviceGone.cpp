#include "SerialDeviceGone.h"

#include <QSignalBlocker>

bool serialDeviceGone(QSerialPort& port, QSerialPort::SerialPortError error)
{
    if (!port.isOpen())
        return false;
    if (error == QSerialPort::ResourceError)
        return true;
    if (error != QSerialPort::ReadError)
        return false;
    // Quietly: the refusal must not come back as a second report while this one is handled.
    const QSignalBlocker quiet(&port);
    if (port.setBaudRate(port.baudRate()))
        return false;
    return port.error() == QSerialPort::ResourceError;
}
