#pragma once
// The RV drive on the other end of the line: register image, command set, reply
// decoding, link state and the blocking register operations.
//
// Blocking operations (operateRegister_block, the link tests, ReadRegister,
// writeRegister, readAllPara, SetID, VerifySlot and the save window of sendCmd) hear
// replies through the port's readyRead. The decoding signals (showDataOnChart, the save
// and write results, sig_test_result) are emitted inside that readyRead, which
// QSerialPort does not emit again until it returns: never start a blocking operation
// from a slot connected directly to them, it would hear no reply. Connect such a slot
// queued.

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>
#include <atomic>

#include "CKestro_device_Base.h"
#include "KestroBusyNesting.h"
#include "RegisterResult.h"
#include "kestrorv_global.h"

class KESTRORV_EXPORT CKestro_RV : public CKestro_device_Base
{
    Q_OBJECT
public:
    // Request types of sendCmd, operateRegister and operateRegister_block.
    static constexpr int REG_OP_READ = 1;
    static constexpr int REG_OP_WRITE = 2;
    static constexpr int REG_OP_CONTROL = 4;
    static constexpr int REG_OP_SERVO = 5;
    static constexpr int REG_OP_POS = 6;
    static constexpr int REG_OP_PWM = 7;

    // Frame command bytes.
    static constexpr int FRAME_CMD_READ = 0x01;
    static constexpr int FRAME_CMD_WRITE = 0x02;
    static constexpr int FRAME_CMD_CONTROL = 0x04;
    static constexpr int FRAME_CMD_STATUS = 0x20;
    static constexpr int FRAME_CMD_POS = 0x21;
    static constexpr int FRAME_CMD_SERVO = 0x22;
    static constexpr int FRAME_CMD_PWM = 0x2F;

    // Control opcodes (data byte of a control frame).
    static constexpr int OP_ESTOP_CANCEL = 0x04;
    static constexpr int OP_STOP = 0x14;
    static constexpr int OP_CLEAR_FAULT = 0x1E;
    static constexpr int OP_SAVE = 0x20;
    static constexpr int OP_RESTORE = 0x21;
    static constexpr int OP_STATUS = 0x22;
    static constexpr int OP_ESTOP = 0x23;
    static constexpr int OP_UNLOCK = 0x28;
    static constexpr int OP_LOCK = 0x29;

    // Register byte of a save reply.
    static constexpr int SAVE_REPLY_OK = 0xAA;
    static constexpr int SAVE_REPLY_FAIL = 0x55;

    // Drive commands of ControlDrv_V0_Slot.
    static constexpr int CMD_STATUS = 0;
    static constexpr int CMD_POS = 1;
    static constexpr int CMD_SERVO = 2;
    static constexpr int CMD_PWM = 3;
    static constexpr int CMD_STOP = 4;
    static constexpr int CMD_CLEAR_FAULT = 5;
    static constexpr int CMD_SAVE = 6;
    static constexpr int CMD_UNLOCK = 7;
    static constexpr int CMD_LOCK = 8;
    static constexpr int CMD_RESTORE = 9;
    static constexpr int CMD_FORCE_ZERO = 10;
    static constexpr int CMD_ESTOP = 11;
    static constexpr int CMD_ESTOP_CANCEL = 12;

    // Codes of sig_test_result, one per kind of answer the command test waits for.
    static constexpr qint16 kTestReadReply = 0;
    static constexpr qint16 kTestPosReply = 1;
    static constexpr qint16 kTestServoReply = 2;
    static constexpr qint16 kTestStatusReply = 10;
    static constexpr qint16 kTestSaveReply = 11;
    static constexpr qint16 kTestStopReply = 12;
    static constexpr qint16 kTestEstopReply = 13;
    static constexpr qint16 kTestEstopCancelReply = 14;
    static constexpr qint16 kTestClearFaultReply = 15;

    CKestro_RV(QObject* parent, CComm_port_Base* port);
    ~CKestro_RV() override;

    // Public state; the fields other threads touch are atomic.
    bool searching = false;
    quint8 registerImage[256] = {};
    std::atomic<int> missedReplies{2000};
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
    double statusExtra = 0;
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
    bool verifyPending = false;
    int verifyLength = 0;
    int verifyExpected = 0;
    int maxMissedReplies = 50;

    bool isConnected() override;
    bool isAllowedToOperate() override;

    void sendCmd(int type, int add, int num);
    void Sleep(int ms);

signals:
    void paraTableUpdated(short num, quint8** data_pointer);
    void showDataOnChart(qlonglong timestamp, QList<double>);
    void sig_setAxisYArrangeChart();
    void showDataOnChart(QList<QPointF> listSet, QList<QPointF> listAct);
    void update_StringSN(QString str_SN);
    void saveParaSuccessSignal();
    void saveParaFailureSignal();
    void writeParaSuccessSignal();
    void writeParaFailureSignal();
    void sig_test_result(qint16 code);

public slots:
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
    void ControlDrv_V0_Slot(int CMD_type_0Bit_1Pos_2Servo_3PWM, int val);
    bool SetID(int ID);
    bool SetSearchID(int para);
    void UnlockPara(bool para);
    void generate_string_from_SN();
    void VerifySlot(short add, int length, int beforeval);
    void Register_Operate_Slot(int type, int add, int num);
    void Generate_CodeString_Slot();

private:
    // What the command test waits for after the last request sent. A control command
    // waits for a control reply: a status reply may answer the pacer's status requests.
    enum class TestExpect { None, Read, Pos, Servo, Status, Save, Control };
    bool testMatches(int cmd, int reg) const;

    void probe(int id, int timeout, bool* p_result);
    // The commands of ControlDrv_V0_Slot, one row each; null for a code without one.
    struct DriveCommand;
    static const DriveCommand* driveCommand(int code);
    void putWord(int reg, int value);
    void armTest(TestExpect kind, qint16 code, int reg = -1);
    void settleTest(int id, int cmd, int reg);
    static bool isStatusReply(int cmd, int reg);
    static bool isControlReply(int cmd, int reg);
    void decodeReadReply(int address, const QByteArray& data);
    void decodeStatus(const QByteArray& data, qint64 frameTime);

    // Blocking operations and save windows nest; busy stays set until the outermost ends.
    KestroBusyNesting busyNesting_{busy};
    // Register whose read reply settles the armed read-back comparison.
    int verifyAddress_ = -1;
    // Parameter-table rows that do not lie wholly inside the image read these, one per
    // row pointer and as wide as the widest value the table reads.
    quint8 rowBuffers_[100][4] = {};

    TestExpect nextTestExpect_ = TestExpect::None;
    qint16 nextTestCode_ = 0;
    int nextTestReg_ = -1;
    TestExpect testExpect_ = TestExpect::None;
    qint16 testCode_ = 0;
    int testReg_ = -1;
    // A status request's answer, armed beside the command's: the pacer's routine status
    // requests go out between a test command and its reply, which must still answer.
    bool statusExpected_ = false;
};
