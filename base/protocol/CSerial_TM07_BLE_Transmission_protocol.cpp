/*
 * A CSerialPort codec that neither frames nor parses: write requests and bytes handed in are
 * ignored, and no signal is emitted.
 */
#include "CSerial_TM07_BLE_Transmission_protocol.h"

CSerial_TM07_BLE_Transmission_protocol::CSerial_TM07_BLE_Transmission_protocol(QObject* parent)
    : CSerialPort(parent)
{
}

void CSerial_TM07_BLE_Transmission_protocol::writeFrame(int ID, int cmd_type, int address, QByteArray data)
{
    Q_UNUSED(ID);
    Q_UNUSED(cmd_type);
    Q_UNUSED(address);
    Q_UNUSED(data);
}

// Takes nothing from the port, so no bytes reach consumeBytes from here.
void CSerial_TM07_BLE_Transmission_protocol::readData()
{
}

void CSerial_TM07_BLE_Transmission_protocol::processFrame()
{
}

void CSerial_TM07_BLE_Transmission_protocol::consumeBytes(const QByteArray& bytes)
{
    Q_UNUSED(bytes);
}
