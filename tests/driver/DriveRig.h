#pragma once
// A drive object bound to the RV codec on one end of a pty pair, with the simulated
// drive on the other. The codec and the drive live either in the test's thread or,
// as in the program, together in a worker thread reached by blocking queued calls.
// Any drive class the codec serves fits; the simulated drive speaks the protocol given.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <memory>

#include "CKestro_RV.h"
#include "CSerial_KestroRobots_protocol_RV.h"
#include "PtyPair.h"
#include "SimulatedDriveLine.h"

template <class Drive>
class BasicDriveRig
{
public:
    explicit BasicDriveRig(bool threaded, int simId = 1, std::shared_ptr<SimulatedDriveProtocol> protocol = nullptr)
        : threaded_(threaded)
    {
        sim = std::make_unique<SimulatedDriveLine>(pty, simId, std::move(protocol));
        codec = new CSerial_KestroRobots_protocol_RV(nullptr);
        drive = new Drive(nullptr, codec);
        if (threaded_) {
            worker = new QThread;
            codec->moveToThread(worker);
            drive->moveToThread(worker);
            worker->start();
        }
    }

    ~BasicDriveRig()
    {
        if (threaded_) {
            // A wait of the drive's own may still run in the worker (a save window): the
            // deletion would run inside it and pull the object from under its frame.
            QElapsedTimer idle;
            idle.start();
            while (drive->busy && idle.elapsed() < 5000)
                QThread::msleep(1);
            Drive* d = drive;
            CSerial_KestroRobots_protocol_RV* c = codec;
            QMetaObject::invokeMethod(codec, [d, c] { delete d; delete c; }, Qt::BlockingQueuedConnection);
            worker->quit();
            worker->wait();
            delete worker;
        } else {
            delete drive;
            delete codec;
        }
    }

    Qt::ConnectionType call() const { return threaded_ ? Qt::BlockingQueuedConnection : Qt::DirectConnection; }
    bool threaded() const { return threaded_; }

    // Opens the slave side the way the search dialogs do (in the codec's thread).
    bool open(int baud = 115200)
    {
        const QString para = pty.slavePath() + QLatin1Char(',') + QString::number(baud);
        QMetaObject::invokeMethod(codec, "Connect", call(), Q_ARG(QString, para));
        if (!codec->connected && codec->serialPort)
            qWarning("%s does not open: %s", qPrintable(pty.slavePath()), qPrintable(codec->serialPort->errorString()));
        return codec->connected;
    }

    // Runs f in the drive's thread and waits for it.
    template <typename F>
    void inDrive(F f)
    {
        if (threaded_)
            QMetaObject::invokeMethod(drive, f, Qt::BlockingQueuedConnection);
        else
            f();
    }

    // Lets queued writes out (same-thread case) until the simulated drive logged `count`.
    bool waitForRequests(int count, int timeoutMs = 2000)
    {
        QElapsedTimer clock;
        clock.start();
        while (sim->requestCount() < count && clock.elapsed() < timeoutMs) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        return sim->requestCount() >= count;
    }

    // Processes events for ms milliseconds (replies reach a same-thread drive).
    static void settle(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
    }

    PtyPair pty;
    std::unique_ptr<SimulatedDriveLine> sim;
    CSerial_KestroRobots_protocol_RV* codec = nullptr;
    Drive* drive = nullptr;
    QThread* worker = nullptr;

private:
    bool threaded_;
};

using DriveRig = BasicDriveRig<CKestro_RV>;

// Request frame as the drive must send it, from its hex text.
inline QByteArray hexFrame(const char* hex)
{
    return QByteArray::fromHex(hex);
}
