#pragma once
// A minimal drive object bound to a codec: records each frame that reaches it and the
// port's last-frame fields at that moment.

#include <QStringList>

#include "CKestro_device_Base.h"

class RecordingDevice : public CKestro_device_Base
{
    Q_OBJECT
public:
    explicit RecordingDevice(CComm_port_Base* port);

    bool isConnected() override { return true; }
    bool isAllowedToOperate() override { return true; }

    QStringList received;   // "device,command,register,DATAHEX"
    QStringList fieldsSeen; // "frameDeviceAdd,frameTypeCmd,frameRegAdd"

public slots:
    void test_comm(int, bool*) override {}
    void test_comm_broadcast(int, bool*) override {}
    void operateRegister(int, int, int) override {}
    void operateRegister_block(int, int, int, int, bool*) override {}
    void handle_dataSeg(int ID, int type_cmd, int address, QByteArray dataSeg, qlonglong timestamp) override;
};
