/*
 * Plays the drive's side of a parameter table: its slots log each call under a mutex and answer
 * from a 256-byte register image, through out-parameters, copied bytes or signals. Public settings
 * decide the results reported and whether writes reach the image. The object can live in a worker
 * thread, and connectTable picks its connection types from where both objects live at that moment,
 * so startWorker has to come before it.
 */
#include "FakeParaDrive.h"

#include <QStringList>
#include <QThread>

#include <cstring>

FakeParaDrive::FakeParaDrive(QObject* parent) : QObject(parent) {}

FakeParaDrive::~FakeParaDrive()
{
    stopWorker();
}

void FakeParaDrive::startWorker()
{
    if (worker_)
        return;
    worker_ = new QThread();
    worker_->setObjectName(QStringLiteral("fakeDriveThread"));
    worker_->start();
    // Qt refuses to move an object that has a parent, so a fake meant for the worker must be built
    // without one.
    moveToThread(worker_);
}

void FakeParaDrive::stopWorker()
{
    if (!worker_)
        return;
    QThread* home = QThread::currentThread();
    if (thread() == worker_ && home != worker_) {
        // An object can only be moved away by the thread it lives in, so the worker does the move
        // while the caller waits. This needs the worker's event loop, hence quit() comes
        // afterwards.
        QMetaObject::invokeMethod(this, [this, home] { moveToThread(home); },
                                  Qt::BlockingQueuedConnection);
    }
    worker_->quit();
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
}

bool FakeParaDrive::connectTable(QObject* table)
{
    // A blocking queued call within one thread would deadlock, so that case is direct. Either way
    // the emitter waits, which keeps its out-pointers valid and filled on return.
    const Qt::ConnectionType blocking = table->thread() == thread()
        ? Qt::DirectConnection : Qt::BlockingQueuedConnection;
    bool ok = true;
    // Signatures are matched as text at run time. A mismatch clears ok, but the remaining
    // connections are still tried.
    ok &= bool(connect(table, SIGNAL(readPara(bool*)), this, SLOT(readAllPara(bool*)), blocking));
    ok &= bool(connect(table, SIGNAL(readParaRequest_Signal(qint16,qint16*)),
                       this, SLOT(readParaRequest(qint16,qint16*)), blocking));
    // Not blocking: with a worker, the call may be logged only after the table's emit has
    // returned.
    ok &= bool(connect(table, SIGNAL(PIDPara_Lock(bool)), this, SLOT(UnlockPara(bool))));
    ok &= bool(connect(this, SIGNAL(paraTableUpdated(qint16,quint8**)),
                       table, SLOT(returnParaData_Slot(qint16,quint8**))));
    ok &= bool(connect(table, SIGNAL(WriteSingleRegister_Signal(qint16,quint8*,qint16,int*)),
                       this, SLOT(writeRegister(qint16,quint8*,qint16,int*)), blocking));
    ok &= bool(connect(table, SIGNAL(SavePara_Signal()), this, SLOT(savePara())));
    ok &= bool(connect(table, SIGNAL(ReadSingleRegister_Signal(qint16,qint16,int*)),
                       this, SLOT(ReadRegister(qint16,qint16,int*)), blocking));
    ok &= bool(connect(table, SIGNAL(GetRegisterValue_Signal(qint16,quint8*,qint16)),
                       this, SLOT(GetRegisterValue(qint16,quint8*,qint16)), blocking));
    ok &= bool(connect(this, SIGNAL(update_StringSN(QString)), table, SLOT(update_StringSN(QString))));
    return ok;
}

QVector<FakeParaDrive::Call> FakeParaDrive::calls() const
{
    QMutexLocker lock(&mutex_);
    return calls_;
}

QStringList FakeParaDrive::callNames() const
{
    QStringList names;
    for (const Call& c : calls())
        names << c.slot;
    return names;
}

int FakeParaDrive::countOf(const QString& slot) const
{
    return callNames().count(slot);
}

void FakeParaDrive::clearCalls()
{
    QMutexLocker lock(&mutex_);
    calls_.clear();
}

void FakeParaDrive::record(Call call)
{
    // Taken from the running thread, not from thread(), so it shows where the slot really ran.
    call.thread = QThread::currentThread();
    QMutexLocker lock(&mutex_);
    calls_.append(call);
}

bool FakeParaDrive::inImage(int add, int length)
{
    // Address 250 with length 6 fits, with length 7 it does not.
    return add >= 0 && length >= 0 && add + length <= 256;
}

void FakeParaDrive::readParaRequest(short num, qint16* addressArray)
{
    Call c;
    c.slot = QStringLiteral("readParaRequest");
    c.length = num;
    for (int i = 0; i < num && i < 100 && addressArray; ++i)
        c.bytes.append(char(addressArray[i]));
    record(c);

    // A negative num gives no rows, and 120 gives 100.
    const int rows = qBound(0, int(num), 100);
    for (int i = 0; i < rows; ++i) {
        const int add = addressArray ? addressArray[i] : 0;
        if (add == 6)
            emit update_StringSN(snText);
        // These point into the live image, so later writes show through them.
        pointers[i] = nullPointers || !inImage(add, 1) ? nullptr : image + add;
    }
    // A reportedRows of 0 or more replaces the count, so the reply can disagree with the request.
    emit paraTableUpdated(short(reportedRows >= 0 ? reportedRows : num), pointers);
}

void FakeParaDrive::readAllPara(bool* p_result)
{
    Call c;
    c.slot = QStringLiteral("readAllPara");
    record(c);
    *p_result = readAllResult;
}

void FakeParaDrive::savePara()
{
    Call c;
    c.slot = QStringLiteral("savePara");
    record(c);
}

void FakeParaDrive::writeRegister(short add, quint8* data_pointer, short length, int* p_result)
{
    Call c;
    c.slot = QStringLiteral("writeRegister");
    c.address = add;
    c.length = length;
    if (data_pointer && length > 0)
        c.bytes = QByteArray(reinterpret_cast<const char*>(data_pointer), length);
    record(c);
    // Storing depends on writeStores, not on success: any result other than REG_RESULT_NO_LINK can
    // still change the image.
    if (writeStores && writeResult != REG_RESULT_NO_LINK && inImage(add, length) && data_pointer)
        std::memcpy(image + add, data_pointer, size_t(length));
    *p_result = writeResult;
}

void FakeParaDrive::ReadRegister(short add, short length, int* p_result)
{
    Call c;
    c.slot = QStringLiteral("ReadRegister");
    c.address = add;
    c.length = length;
    record(c);
    // All of readBackBytes is stored at add, whatever length was asked for.
    if (!readBackBytes.isEmpty() && inImage(add, readBackBytes.size()))
        std::memcpy(image + add, readBackBytes.constData(), size_t(readBackBytes.size()));
    *p_result = readResult;
}

void FakeParaDrive::GetRegisterValue(short add, quint8* data_pointer, short length)
{
    Call c;
    c.slot = QStringLiteral("GetRegisterValue");
    c.address = add;
    c.length = length;
    // Outside the image the caller's buffer stays untouched and the logged bytes stay empty.
    if (inImage(add, length) && data_pointer && length > 0) {
        std::memcpy(data_pointer, image + add, size_t(length));
        c.bytes = QByteArray(reinterpret_cast<const char*>(image + add), length);
    }
    record(c);
}

void FakeParaDrive::UnlockPara(bool para)
{
    Call c;
    c.slot = QStringLiteral("UnlockPara");
    // The flag is only logged; writeRegister does not consult it.
    c.flag = para;
    record(c);
}
