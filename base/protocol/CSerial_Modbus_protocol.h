#pragma once
// Modbus RTU master codec: requests with function codes 3, 6 and 16 and their replies.

#include "CSerialPort.h"

class KST_LINK_EXPORT CSerial_Modbus_protocol : public CSerialPort
{
    Q_OBJECT
public:
    explicit CSerial_Modbus_protocol(QObject* parent = nullptr);

    // CRC-16/MODBUS of the bytes with its two bytes swapped: the high byte of the
    // result is the CRC's low byte, which goes first on the line. 0xFFFF for no bytes.
    static quint16 ModBusCRC(QByteArray data);

    // Reader pass that delivers each good reply, stamped when its last byte was decoded.
    void consumeBytes(const QByteArray& bytes) override;

signals:
    void receivedFrame(int device_add, int type_cmd, int reg_add, QByteArray dataSeg, qlonglong timestamp);

public slots:
    void writeFrame(int ID, int cmd_type, int address, QByteArray data) override;
    void readData() override;
    // Replies are delivered by the reader itself.
    void processFrame() override;

protected:
    // The collected reply lives in rxFrame (CRC bytes excluded); good replies go to
    // completeFrames with their CRC already checked.
    void stepReader(quint8 b) override;
};
