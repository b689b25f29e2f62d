#pragma once
// Port over one QSerialPort (8N1, no flow control); frame format left to the codecs.

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QSerialPort>

#include "CComm_port_Base.h"

class KST_LINK_EXPORT CSerialPort : public CComm_port_Base
{
    Q_OBJECT
public:
    explicit CSerialPort(QObject* parent = nullptr);
    ~CSerialPort() override;

    // Replaced under portNameLock_; other threads read it through GetPortComName().
    QString portName{QStringLiteral("com1")};
    std::atomic<int> baudRate{115200};
    int dataBits = 8;
    int parity = 0;
    int stopBits = 1;
    int flowControl = 0;
    int parseState = 0;
    int expectedLength = 0;
    int byteCount = 0;
    qint64 lastBatchTime = 0;
    quint8 runningSum = 0;
    QByteArray txFrame;
    QByteArray rxFrame;
    QList<QByteArray> completeFrames;
    QByteArray frameData;
    QSerialPort* serialPort = nullptr;

    // Runs one reader pass over bytes as if they had just been read from the line,
    // then delivers what it completed (readData feeds it from the serial port).
    virtual void consumeBytes(const QByteArray& bytes);

public slots:
    void Connect(const QString& para) override;
    void Disconnect() override;
    bool isConnected() override;
    void writeData(QByteArray data) override;
    virtual void writeFrame(int ID, int cmd_type, int address, QByteArray data) = 0;
    virtual void processFrame() = 0;

    QString GetPortComName();
    void handleError(QSerialPort::SerialPortError error);

protected:
    // A frame cut off on the old line must never be completed from the new one.
    void resetReceiver();

    // One byte through the receive state machine of the length-first replies
    // (AA 55 L payload SUM); completed payloads go to completeFrames.
    virtual void stepReader(quint8 b);

    // A payload byte, or the sum byte once byteCount reaches expectedLength - 1: a frame
    // whose sum matches goes to completeFrames and the reader starts hunting again.
    void collectFrameByte(quint8 b);

    // Appends the 8-bit sum of txFrame[sumFrom..] and hands the frame to writeData.
    void finishAndSendFrame(int sumFrom);

    // Time stamp of frame i of the k frames of a run: spread over the time since the
    // previous run, or now on the first run and when the clock went backwards.
    static qint64 frameStamp(qint64 previous, qint64 now, int i, int k);

    // One processFrame run. decode(payload, device, cmd, reg, data) returns false for
    // frames too short to carry a register; the last-frame fields are set before
    // deliver(device, cmd, reg, data, stamp) runs.
    template <typename Decode, typename Deliver>
    void deliverCompleteFrames(Decode decode, Deliver deliver)
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const qint64 previous = lastBatchTime;
        // A copy, so that a slot feeding the reader itself (consumeBytes) cannot change
        // the list under this loop. The line cannot: QSerialPort does not emit readyRead
        // again while a slot connected to it runs, so bytes that arrive while a slot of a
        // frame waits stay in the port's buffer, unread until more bytes come after it.
        const QList<QByteArray> frames = completeFrames;
        const int k = frames.size();
        for (int i = 0; i < k; ++i) {
            int device = 0;
            int cmd = 0;
            int reg = 0;
            if (!decode(frames.at(i), device, cmd, reg, frameData))
                continue;
            frameDeviceAdd = device;
            frameTypeCmd = cmd;
            frameRegAdd = reg;
            deliver(device, cmd, reg, frameData, frameStamp(previous, now, i, k));
        }
        lastBatchTime = now;
    }

private:
    QMutex portNameLock_;
};
