#pragma once
// Stand-in for the drive object on the parameter table's side: a 256-byte register
// image, the receiving slots the table's signals are connected to, configurable results
// and a record of every call. Runs in the caller's thread or in a worker thread of its
// own, reached through blocking queued connections like the real drive.

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVector>

#include "RegisterResult.h"

class QThread;

class FakeParaDrive : public QObject
{
    Q_OBJECT
public:
    // One call of a receiving slot.
    struct Call
    {
        QString slot;          // slot name, e.g. "writeRegister"
        int address = -1;
        int length = -1;
        QByteArray bytes;      // bytes received (writeRegister) or handed out
        bool flag = false;     // UnlockPara's argument
        QThread* thread = nullptr;
    };

    explicit FakeParaDrive(QObject* parent = nullptr);
    ~FakeParaDrive() override;

    // Moves the object into a worker thread of its own; stopWorker brings it back.
    void startWorker();
    void stopWorker();
    bool inWorker() const { return worker_ != nullptr; }

    // Makes the program's connections by signature text: blocking (direct in the same
    // thread, blocking queued across threads) for the five register operations, automatic
    // for the rest. Returns false when any connection fails.
    bool connectTable(QObject* table);

    // Results handed back; readAllResult false models a drive that cannot be read.
    bool readAllResult = true;
    int writeResult = REG_RESULT_OK;
    int readResult = REG_RESULT_OK;
    // Whether writeRegister stores the bytes in the image.
    bool writeStores = true;
    // When not empty, ReadRegister puts these bytes into the image at the address read,
    // as a drive that kept another value would.
    QByteArray readBackBytes;
    // Serial-number text sent before the pointers when a row reads register 6.
    QString snText = QStringLiteral("SN-TEST");
    // Number of rows reported back by readParaRequest; -1 reports what was asked.
    int reportedRows = -1;
    // When true, readParaRequest hands null pointers for every row.
    bool nullPointers = false;

    quint8 image[256] = {};
    quint8* pointers[100] = {};

    QVector<Call> calls() const;
    QStringList callNames() const;
    int countOf(const QString& slot) const;
    void clearCalls();

signals:
    void paraTableUpdated(short num, quint8** data_pointer);
    void update_StringSN(QString str_SN);

public slots:
    void readParaRequest(short num, qint16* addressArray);
    void readAllPara(bool* p_result);
    void savePara();
    void writeRegister(short add, quint8* data_pointer, short length, int* p_result);
    void ReadRegister(short add, short length, int* p_result);
    void GetRegisterValue(short add, quint8* data_pointer, short length);
    void UnlockPara(bool para);

private:
    void record(Call call);
    static bool inImage(int add, int length);

    mutable QMutex mutex_;
    QVector<Call> calls_;
    QThread* worker_ = nullptr;
};
