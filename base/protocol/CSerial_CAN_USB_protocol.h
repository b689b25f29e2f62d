/*
 * Stands in where a codec is expected, while opening and closing the port still work as inherited
 * from CSerialPort.
 */
#pragma once
// Placeholder codec for a CAN-USB adapter: sends and receives nothing.

#include "CSerialPort.h"

class KST_LINK_EXPORT CSerial_CAN_USB_protocol : public CSerialPort
{
    Q_OBJECT
public:
    explicit CSerial_CAN_USB_protocol(QObject* parent = nullptr);

    void consumeBytes(const QByteArray& bytes) override;

signals:
    // Needed although nothing emits it: CKestro_device_Base connects to it by name.
    void receivedFrame(int device_add, int type_cmd, int reg_add, QByteArray dataSeg, qlonglong timestamp);

public slots:
    void writeFrame(int ID, int cmd_type, int address, QByteArray data) override;
    void readData() override;
    void processFrame() override;
};
