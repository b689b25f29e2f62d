#pragma once
// Frame codec of the RV drives: 55 AA L ID cmd reg data SUM out, AA 55 back.

#include "CSerialPort.h"

class KST_LINK_EXPORT CSerial_KestroRobots_protocol_RV : public CSerialPort
{
    Q_OBJECT
public:
    explicit CSerial_KestroRobots_protocol_RV(QObject* parent = nullptr);

signals:
    void receivedFrame(int device_add, int type_cmd, int reg_add, QByteArray dataSeg, qlonglong timestamp);

public slots:
    void writeFrame(int ID, int cmd_type, int address, QByteArray data) override;
    void readData() override;
    void processFrame() override;
};
