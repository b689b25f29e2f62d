#pragma once
// RV headers with the drive ID before the length and an unsigned two-byte register.

#include "CSerialPort.h"

class KST_LINK_EXPORT CSerial_KestroRobots_protocol2 : public CSerialPort
{
    Q_OBJECT
public:
    explicit CSerial_KestroRobots_protocol2(QObject* parent = nullptr);

signals:
    void receivedFrame(int device_add, int type_cmd, int reg_add, QByteArray dataSeg, qlonglong timestamp);

public slots:
    void writeFrame(int ID, int cmd_type, int address, QByteArray data) override;
    void readData() override;
    void processFrame() override;

protected:
    void stepReader(quint8 b) override;
};
