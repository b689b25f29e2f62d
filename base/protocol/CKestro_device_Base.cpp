#include "CKestro_device_Base.h"

CKestro_device_Base::CKestro_device_Base(QObject* parent, CComm_port_Base* port)
    : QObject(parent)
    , p_commPort(port)
{
    // By signature text: receivedFrame is declared by each codec, not by the port base.
    connect(p_commPort, SIGNAL(receivedFrame(int,int,int,QByteArray,qint64)),
            this, SLOT(handle_dataSeg(int,int,int,QByteArray,qint64)));
    connect(this, SIGNAL(sendFrame(int,int,int,QByteArray)),
            p_commPort, SLOT(writeFrame(int,int,int,QByteArray)));
}

CKestro_device_Base::~CKestro_device_Base() = default;
