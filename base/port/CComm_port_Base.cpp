/*
 * Passes the QObject parent on; the contract itself is abstract.
 */
#include "CComm_port_Base.h"

CComm_port_Base::CComm_port_Base(QObject* parent)
    : QObject(parent)
{
}

CComm_port_Base::~CComm_port_Base() = default;
