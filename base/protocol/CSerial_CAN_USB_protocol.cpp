/*
 * Fills the port's pure virtual slots with empty bodies so that the class can be instantiated.
 */
#include "CSerial_CAN_USB_protocol.h"

CSerial_CAN_USB_protocol::CSerial_CAN_USB_protocol(QObject* parent)
    : CSerialPort(parent)
{
}

void CSerial_CAN_USB_protocol::writeFrame(int ID, int cmd_type, int address, QByteArray data)
{
    Q_UNUSED(ID);
    Q_UNUSED(cmd_type);
    Q_UNUSED(address);
    Q_UNUSED(data);
}

void CSerial_CAN_USB_protocol::readData()
{
}

void CSerial_CAN_USB_protocol::processFrame()
{
}

// Overridden so that the inherited reader neither changes its state nor calls processFrame.
void CSerial_CAN_USB_protocol::consumeBytes(const QByteArray& bytes)
{
    Q_UNUSED(bytes);
}
