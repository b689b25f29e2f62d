/*
 * Ties a drive object to a port in both directions: sendFrame runs the port's writeFrame, and
 * decoded frames arrive in handle_dataSeg. The constructor makes both links, so the port must
 * already exist and be a codec that declares receivedFrame.
 */
#pragma once
// Contract of a drive object bound to one frame codec.

#include <QByteArray>
#include <QObject>

#include "CComm_port_Base.h"

class KST_LINK_EXPORT CKestro_device_Base : public QObject
{
    Q_OBJECT
public:
    CKestro_device_Base(QObject* parent, CComm_port_Base* port);
    ~CKestro_device_Base() override;

    CComm_port_Base* p_commPort = nullptr;
    QByteArray sendData;

    virtual bool isConnected() = 0;
    virtual bool isAllowedToOperate() = 0;

signals:
    void sendFrame(int ID, int cmd_type, int address, QByteArray data);

public slots:
    virtual void test_comm(int timeout, bool* p_result) = 0;
    virtual void test_comm_broadcast(int timeout, bool* p_result) = 0;
    virtual void operateRegister(int type, int add, int num) = 0;
    virtual void operateRegister_block(int type, int add, int num, int timeout, bool* p_result) = 0;
    // Linked by signature text, so a changed parameter list still compiles but fails to connect at
    // run time.
    virtual void handle_dataSeg(int ID, int type_cmd, int address, QByteArray dataSeg, qlonglong timestamp) = 0;
};
