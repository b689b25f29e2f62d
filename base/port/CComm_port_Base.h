#pragma once
// Port contract: open, close, query, raw write and read, plus the link fields other
// threads follow.

#include <QObject>
#include <QByteArray>
#include <QString>
#include <atomic>

#include "kestro_global.h"

// lastSerialError until the first successful open
constexpr int SERIAL_NOT_OPENED = 100;

class KST_LINK_EXPORT CComm_port_Base : public QObject
{
    Q_OBJECT
public:
    explicit CComm_port_Base(QObject* parent = nullptr);
    ~CComm_port_Base() override;

    // Read and written from several threads, hence atomic.
    std::atomic<bool> connected{false};
    std::atomic<int> lastSerialError{SERIAL_NOT_OPENED};
    std::atomic<int> frameDeviceAdd{-1};
    std::atomic<int> frameTypeCmd{-1};
    std::atomic<int> frameRegAdd{-1};
    std::atomic<int> connecting{0};

signals:
    void frameReceived();
    void ConnectIni();

public slots:
    virtual void Connect(const QString& para) = 0;
    virtual void Disconnect() = 0;
    virtual bool isConnected() = 0;
    virtual void writeData(QByteArray data) = 0;
    virtual void readData() = 0;
};
