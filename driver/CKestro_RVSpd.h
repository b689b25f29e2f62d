#pragma once
// An RV drive with 16-bit register words and its own read, write and status command
// bytes: register image, requests, reply decoding, link state and blocking operations.
//
// Blocking operations (operateRegister_block, the link tests, ReadRegister,
// writeRegister, readAllPara and SetID) hear replies through the port's readyRead.
// showDataOnChart is emitted inside that readyRead, which QSerialPort does not emit again
// until it returns: never start a blocking operation from a slot connected directly to
// it, it would hear no reply. Connect such a slot queued.

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>
#include <atomic>

#include "CKestro_device_Base.h"
#include "KestroBusyNesting.h"
#include "RegisterResult.h"
#include "kestrorv_global.h"

class KESTRORV_EXPORT CKestro_RVSpd : public CKestro_device_Base
{
    Q_OBJECT
public:
    // Request types of sendCmd, operateRegister and operateRegister_block.
    static constexpr int REG_OP_READ = 1;
    static constexpr int REG_OP_WRITE = 2;
    static constexpr int REG_OP_STATUS = 3;

    // Frame command bytes.
    static constexpr int FRAME_CMD_STATUS16 = 0x30;
    static constexpr int FRAME_CMD_READ16 = 0x31;
    static constexpr int FRAME_CMD_WRITE16 = 0x32;

    // Register words the class uses itself.
    static constexpr int kRegSn = 3;       // words 3 to 5: type, date, number
    static constexpr int kRegId = 0x16;
    static constexpr int kRegSave = 0x1C;  // 1 stores the parameters
    static constexpr int kRegLock = 0x1D;  // 0 locks, the unlock key unlocks
    static constexpr int kRegCount = 256;

    // Value the drives take in the lock register to unlock their parameters.
    static constexpr quint16 kDefaultUnlockKey = 0x5AA5;

    CKestro_RVSpd(QObject* parent, CComm_port_Base* port);
    ~CKestro_RVSpd() override;

    // Public state; the fields other threads touch are atomic.
    bool searching = false;
    quint16 registerImage[kRegCount] = {};
    std::atomic<int> missedReplies{1000};
    std::atomic<bool> busy{false};
    std::atomic<qint16> deviceId{1};
    qint16 pendingId = 1;
    std::atomic<quint16> faultBits{0};
    std::atomic<double> temperature{0};
    quint8* paraPointers[100] = {};
    double targetPos = 0;
    double actualPos = 0;
    double currentMa = 0;
    double forceGram = 0;
    double forceN = 0;
    double sensorRaw = 0;
    std::atomic<double> strokeMm{50.0};
    qint16 targetRaw = 0;
    qint16 actualRaw = 0;
    qint16 prevActualRaw = 0;
    qint16 extendStartPos = 0;
    qint16 extendEndPos = 0;
    qint16 retractEndPos = 0;
    qint16 retractStartPos = 0;
    qint64 extendStartTime = 0;
    qint64 extendEndTime = 0;
    qint64 retractEndTime = 0;
    qint64 retractStartTime = 0;
    std::atomic<double> extendSpeed{0};
    std::atomic<double> retractSpeed{0};
    int extending = 0;
    int retracting = 0;
    std::atomic<double> extendCurrent{0};
    std::atomic<double> retractCurrent{0};
    double currentSum = 0;
    double currentCount = 0;
    QString snText;
    int maxMissedReplies = 50;

    bool isConnected() override;
    bool isAllowedToOperate() override;

    void sendCmd(int type, int add, int num);
    void Sleep(int ms);

    // The key UnlockPara(false) writes to the lock register.
    void setUnlockKey(quint16 key);
    quint16 unlockKey() const;

signals:
    void paraTableUpdated(short num, quint8** data_pointer);
    void showDataOnChart(qlonglong timestamp, QList<double>);
    void sig_setAxisYArrangeChart();
    void showDataOnChart(QList<QPointF> listSet, QList<QPointF> listAct);
    void update_StringSN(QString str_SN);

public slots:
    void modifyMap(int add, QList<qint16> list);
    void test_comm(int timeout, bool* p_result) override;
    void test_comm_broadcast(int timeout, bool* p_result) override;
    void operateRegister(int type, int add, int num) override;
    void operateRegister_block(int type, int add, int num, int timeout, bool* p_result) override;
    void handle_dataSeg(int ID_rcv, int type_cmd_rcv, int address_rcv, QByteArray dataSeg, qlonglong timestamp) override;
    void readParaRequest(short num, qint16* addressArray);
    void readAllPara(bool* p_result);
    void savePara();
    void writeRegister(short add, quint8* data_pointer, short length, int* p_result);
    void ReadRegister(short add, short length, int* p_result);
    void GetRegisterValue(short add, quint8* data_pointer, short length);
    void UnlockPara(bool para);
    bool SetID(int ID);
    bool SetSearchID(int para);
    void generate_string_from_SN();

private:
    // The image as 512 bytes, each word low byte first.
    quint8* imageBytes();
    void probe(int id, int timeout, bool* p_result);
    void decodeStatus(const QByteArray& data, qint64 frameTime);

    // Blocking operations nest; busy stays set until the outermost ends.
    KestroBusyNesting busyNesting_{busy};
    std::atomic<quint16> unlockKey_{kDefaultUnlockKey};
    // Parameter-table rows that do not lie wholly inside the image read these, one per
    // row pointer and as wide as the widest value the table reads.
    quint8 rowBuffers_[100][4] = {};
};
