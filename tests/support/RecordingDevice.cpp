/*
 * Turns each delivered frame into one line of text and notes the port's last-frame fields beside
 * it, so equal positions in both lists belong together.
 */
#include "RecordingDevice.h"

#include "FrameText.h"

RecordingDevice::RecordingDevice(CComm_port_Base* port)
    : CKestro_device_Base(nullptr, port)
{
}

void RecordingDevice::handle_dataSeg(int ID, int type_cmd, int address, QByteArray dataSeg, qlonglong timestamp)
{
    received << frameText({ID, type_cmd, address, dataSeg, timestamp});
    fieldsSeen << QStringLiteral("%1,%2,%3")
                      .arg(p_commPort->frameDeviceAdd.load())
                      .arg(p_commPort->frameTypeCmd.load())
                      .arg(p_commPort->frameRegAdd.load());
}
