/*
 * Asks Qt for the ports anew at each call and keeps just their names.
 */
#include "SerialPortNames.h"

#include <QSerialPortInfo>

QStringList SerialPortNames::available()
{
    QStringList names;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& port : ports)
        names << port.portName();
    return names;
}
