/*
 * Adds only the frame layout to CSerialPort: writeFrame packs a command, processFrame unpacks what
 * the inherited reader has collected and emits receivedFrame for each frame long enough.
 */
#pragma once
// RV framing with a two-byte signed little-endian register address.

#include "CSerialPort.h"

class KST_LINK_EXPORT CSerial_KestroRobots_protocol1 : public CSerialPort
{
    Q_OBJECT
public:
    explicit CSerial_KestroRobots_protocol1(QObject* parent = nullptr);

signals:
    void receivedFrame(int device_add, int type_cmd, int reg_add, QByteArray dataSeg, qlonglong timestamp);

public slots:
    void writeFrame(int ID, int cmd_type, int address, QByteArray data) override;
    void readData() override;
    void processFrame() override;
};
