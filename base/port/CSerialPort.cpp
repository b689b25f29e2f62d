#include "CSerialPort.h"

#include "SerialDeviceGone.h"

#include <QMutexLocker>
#include <QStringList>

CSerialPort::CSerialPort(QObject* parent)
    : CComm_port_Base(parent)
{
}

CSerialPort::~CSerialPort()
{
    // The codec's part of the object is already destroyed here, so readData has no implementation
    // left; the signal is cut before the port goes.
    if (serialPort) {
        connected = false;
        disconnect(serialPort, &QSerialPort::readyRead, this, &CComm_port_Base::readData);
        serialPort->deleteLater();
    }
}

void CSerialPort::Connect(const QString& para)
{
    connecting = 1;
    const QStringList parts = para.split(QLatin1Char(','), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() != 2) {
        connecting = 0;
        return;
    }
    {
        QMutexLocker lock(&portNameLock_);
        portName = parts.at(0);
    }
    bool isNumber = false;
    const int rate = parts.at(1).toInt(&isNumber, 10);
    baudRate = isNumber ? rate : 0;

    if (serialPort) {
        disconnect(serialPort, &QSerialPort::readyRead, this, &CComm_port_Base::readData);
        if (serialPort->isOpen())
            serialPort->close();
    } else {
        serialPort = new QSerialPort(this);
        connect(serialPort, &QSerialPort::errorOccurred, this, &CSerialPort::handleError);
    }
    connected = false;
    resetReceiver();
    connect(serialPort, &QSerialPort::readyRead, this, &CComm_port_Base::readData);

    serialPort->setPortName(GetPortComName());
    if (!serialPort->open(QIODevice::ReadWrite)) {
        connected = false;
        connecting = 0;
        return;
    }
    serialPort->setBaudRate(baudRate, QSerialPort::AllDirections);
    serialPort->setDataBits(QSerialPort::Data8);
    serialPort->setFlowControl(QSerialPort::NoFlowControl);
    serialPort->setParity(QSerialPort::NoParity);
    serialPort->setStopBits(QSerialPort::OneStop);

    lastSerialError = static_cast<int>(serialPort->error());
    connected = true;
    connecting = 0;
}

void CSerialPort::Disconnect()
{
    if (!serialPort)
        return;
    if (serialPort->isOpen())
        serialPort->close();
    connected = false;
}

bool CSerialPort::isConnected()
{
    return serialPort && serialPort->isOpen();
}

void CSerialPort::writeData(QByteArray data)
{
    // A port marked connected from outside may still be closed: drop quietly.
    if (!connected || !serialPort || !serialPort->isOpen())
        return;
    serialPort->write(data);
    // The codecs read device and command as unsigned bytes, so -1 cannot come from a frame and
    // marks that none has been delivered since this write.
    frameDeviceAdd = -1;
    frameTypeCmd = -1;
    frameRegAdd = -1;
}

QString CSerialPort::GetPortComName()
{
    QMutexLocker lock(&portNameLock_);
    return portName;
}

void CSerialPort::handleError(QSerialPort::SerialPortError error)
{
    // Left open on a device that is gone, the port would retry its writes as fast as the
    // line refuses them. Other errors leave the line as it is, and so does an error of a
    // failed open.
    if (!serialPort || !serialDeviceGone(*serialPort, error))
        return;
    serialPort->close();
    connected = false;
    lastSerialError = static_cast<int>(QSerialPort::ResourceError);
}

void CSerialPort::resetReceiver()
{
    parseState = 0;
    expectedLength = 0;
    byteCount = 0;
    runningSum = 0;
    rxFrame.clear();
}

void CSerialPort::consumeBytes(const QByteArray& bytes)
{
    // Only finished frames are dropped; parseState and rxFrame stay, so a frame split over two
    // reads is completed by the second.
    completeFrames.clear();
    for (const char c : bytes)
        stepReader(static_cast<quint8>(c));
    processFrame();
}

void CSerialPort::stepReader(quint8 b)
{
    switch (parseState) {
    case 0:
        if (b == 0xAA)
            parseState = 1;
        break;
    case 1:
        if (b == 0x55)
            parseState = 2;
        else if (b != 0xAA)
            parseState = 0;
        break;
    case 2:
        runningSum = b;
        // The whole frame is two header bytes, the length byte, b + 1 payload bytes and the sum.
        // With b = 3 that is 8: payload at counts 3 to 6, sum at 7.
        expectedLength = b + 5;
        byteCount = 3;
        rxFrame.clear();
        parseState = 3;
        break;
    case 3:
        collectFrameByte(b);
        break;
    default:
        parseState = 0;
        break;
    }
}

void CSerialPort::collectFrameByte(quint8 b)
{
    if (byteCount == expectedLength - 1) {
        if (b == runningSum)
            completeFrames.append(rxFrame);
        parseState = 0;
    } else {
        rxFrame.append(static_cast<char>(b));
        runningSum = static_cast<quint8>(runningSum + b);
        ++byteCount;
    }
}

void CSerialPort::finishAndSendFrame(int sumFrom)
{
    quint8 sum = 0;
    // The codecs pass 2 to leave out the header bytes, matching the reader, whose sum also starts
    // after them; it wraps at 256.
    for (int i = sumFrom; i < txFrame.size(); ++i)
        sum = static_cast<quint8>(sum + static_cast<quint8>(txFrame.at(i)));
    txFrame.append(static_cast<char>(sum));
    writeData(txFrame);
}

qint64 CSerialPort::frameStamp(qint64 previous, qint64 now, int i, int k)
{
    const qint64 delta = now - previous;
    if (previous == 0 || delta < 0)
        return now;
    // With previous 1000, now 1040 and k = 4 the stamps are 1010, 1020, 1030 and 1040, so the last
    // frame gets now.
    return previous + (delta * (i + 1)) / k;
}
