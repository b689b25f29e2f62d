#include "CKestro_RV.h"

#include <QDateTime>

#include "EventProcessingWait.h"
#include "KestroBlockingOperations.h"
#include "KestroDriveFields.h"
#include "KestroDriveMetaTypes.h"
#include "KestroImageBytes.h"
#include "KestroLinkRules.h"
#include "KestroParameterRows.h"
#include "KestroRV_RegisterMap.h"
#include "KestroReplyValues.h"
#include "KestroSerialNumber.h"
#include "KestroSpeedMeasurement.h"
#include "RunningScope.h"

namespace {
constexpr int kBlockStepMs = 30;   // repeat and check period of a blocking operation
constexpr int kProbeStepMs = 50;   // period of the link-test probes
constexpr int kProbeBytes = 0x18;  // a probe reads 24 bytes from register 4
constexpr int kProbeRegister = 4;
// The same value missedReplies starts with in the header.
constexpr int kInitialMissed = 2000;
// How long busy stays set after a save request, so that operateRegister and Register_Operate_Slot
// send nothing into it.
constexpr int kSaveWindowMs = 100;
constexpr int kRegisterOpTimeoutMs = 200;
constexpr int kParameterBlockTimeoutMs = 80;
constexpr int kVerifyTimeoutMs = 100;

// Gives the command byte that answers a request type. Servo, position and PWM requests yield 0,
// which is none of the drive's command bytes.
int expectedReply(int type)
{
    switch (type) {
    case CKestro_RV::REG_OP_READ: return CKestro_RV::FRAME_CMD_READ;
    case CKestro_RV::REG_OP_WRITE: return CKestro_RV::FRAME_CMD_WRITE;
    case CKestro_RV::REG_OP_CONTROL: return CKestro_RV::FRAME_CMD_CONTROL;
    default: return 0;
    }
}

bool insideImage(int add, int count)
{
    return KestroImageBytes::inside(add, count, KestroRV::kRegImageSize);
}
}

CKestro_RV::CKestro_RV(QObject* parent, CComm_port_Base* port)
    : CKestro_device_Base(parent, port)
{
    KestroDriveMetaTypes::registerAll();
}

CKestro_RV::~CKestro_RV() = default;

// The shared helpers work on this object's public fields by name, so renaming or removing one of
// those has to fail here at compile time.
static_assert(KestroDriveFields::declaredBy<CKestro_RV>(), "the shared helpers' members");

bool CKestro_RV::isConnected()
{
    return KestroLinkRules::isConnected(*this);
}

bool CKestro_RV::isAllowedToOperate()
{
    return KestroLinkRules::isAllowedToOperate(*this);
}

void CKestro_RV::Sleep(int ms)
{
    EventProcessingWait::waitFor(ms);
}

void CKestro_RV::sendCmd(int type, int add, int num)
{
    sendData.clear();
    int command = 0;
    switch (type) {
    case REG_OP_READ:
    case REG_OP_CONTROL:
        sendData.append(static_cast<char>(num));
        command = type == REG_OP_READ ? FRAME_CMD_READ : FRAME_CMD_CONTROL;
        break;
    case REG_OP_WRITE:
    case REG_OP_SERVO:
    case REG_OP_POS:
    case REG_OP_PWM:
        if (!insideImage(add, qMax(num, 0))) {
            nextTestExpect_ = TestExpect::None;
            return;
        }
        for (int i = 0; i < num; ++i)
            sendData.append(static_cast<char>(registerImage[add + i]));
        command = type == REG_OP_WRITE ? FRAME_CMD_WRITE
                : type == REG_OP_SERVO ? FRAME_CMD_SERVO
                : type == REG_OP_POS   ? FRAME_CMD_POS
                                       : FRAME_CMD_PWM;
        break;
    default:
        nextTestExpect_ = TestExpect::None;
        return;
    }
    // A copy: nested requests during a wait refill sendData.
    const QByteArray data = sendData;
    emit sendFrame(deviceId, command, add, data);
    ++missedReplies;

    // Every request answers the command test's expectation anew, except that a status
    // request leaves a command's expectation armed for the command's own reply.
    if (nextTestExpect_ == TestExpect::Status) {
        statusExpected_ = true;
    } else {
        testExpect_ = nextTestExpect_;
        testCode_ = nextTestCode_;
        testReg_ = nextTestReg_;
        statusExpected_ = false;
    }
    nextTestExpect_ = TestExpect::None;

    if (type == REG_OP_CONTROL && num == OP_SAVE) {
        const RunningScope saveWindow(busyNesting_);
        Sleep(kSaveWindowMs);
    }
}

// Fire-and-forget request. While the port is closed or a blocking operation runs it is dropped,
// not queued, and the caller gets no notice.
void CKestro_RV::operateRegister(int type, int add, int num)
{
    if (!p_commPort->connected || busy)
        return;
    sendCmd(type, add, num);
}

void CKestro_RV::operateRegister_block(int type, int add, int num, int timeout, bool* p_result)
{
    const bool ok = KestroBlockingOperations::request(*this, busyNesting_, type, add, num, timeout, kBlockStepMs,
                                                      expectedReply(type));
    if (p_result)
        *p_result = ok;
}

void CKestro_RV::probe(int id, int timeout, bool* p_result)
{
    const KestroBlockingOperations::Probe frame{kProbeStepMs, kInitialMissed, FRAME_CMD_READ, kProbeRegister, kProbeBytes};
    const bool ok = KestroBlockingOperations::probe(*this, busyNesting_, id, timeout, frame,
                                                    [this] {
                                                        testExpect_ = TestExpect::None;
                                                        statusExpected_ = false;
                                                    });
    if (p_result)
        *p_result = ok;
}

void CKestro_RV::test_comm(int timeout, bool* p_result)
{
    probe(-1, timeout, p_result);
}

void CKestro_RV::test_comm_broadcast(int timeout, bool* p_result)
{
    probe(KestroLinkRules::kBroadcastId, timeout, p_result);
}

bool CKestro_RV::SetSearchID(int para)
{
    KestroLinkRules::adoptSearchId(*this, para);
    return true;
}

bool CKestro_RV::SetID(int ID)
{
    auto writeId = [&] {
        registerImage[KestroRV::kRegId] = static_cast<quint8>(ID);
        sendCmd(REG_OP_WRITE, KestroRV::kRegId, 1);
    };
    auto confirm = [&] {
        bool ok = false;
        operateRegister_block(REG_OP_READ, KestroRV::kRegId, 1, kRegisterOpTimeoutMs, &ok);
        return ok;
    };
    return KestroBlockingOperations::changeId(*this, busyNesting_, ID, writeId, confirm);
}

// The bytes read land in the image through decodeReadReply; p_result receives only the outcome,
// and GetRegisterValue fetches the value afterwards.
void CKestro_RV::ReadRegister(short add, short length, int* p_result)
{
    Q_UNUSED(length); // the drive's registers are read two bytes at a time
    const int result = KestroBlockingOperations::registerResult(*this, [&] {
        bool ok = false;
        operateRegister_block(REG_OP_READ, add, 2, kRegisterOpTimeoutMs, &ok);
        return ok;
    });
    if (p_result)
        *p_result = result;
}

void CKestro_RV::writeRegister(short add, quint8* data_pointer, short length, int* p_result)
{
    const int result = KestroBlockingOperations::registerResult(*this, [&] {
        if (add == KestroRV::kRegId)
            return data_pointer && length >= 1 && SetID(data_pointer[0]);
        // Nothing is sent for bytes that leave the image.
        if (!insideImage(add, qMax<int>(length, 0)) || (!data_pointer && length > 0))
            return false;
        for (int i = 0; i < length; ++i)
            registerImage[add + i] = data_pointer[i];
        bool ok = false;
        operateRegister_block(REG_OP_WRITE, add, length, kRegisterOpTimeoutMs, &ok);
        return ok;
    });
    if (p_result)
        *p_result = result;
}

void CKestro_RV::GetRegisterValue(short add, quint8* data_pointer, short length)
{
    if (data_pointer)
        KestroImageBytes::copyOut(registerImage, KestroRV::kRegImageSize, add, data_pointer, length);
    busyNesting_.clearBusyUnlessRunning();
}

void CKestro_RV::readAllPara(bool* p_result)
{
    const bool all = KestroBlockingOperations::readParameters(*this, busyNesting_, [this] {
        bool every = true;
        // Every block is read even after a silent one, so the image gets all that answer.
        for (const KestroRV::ParameterBlock& block : KestroRV::kParameterBlocks) {
            bool ok = false;
            operateRegister_block(REG_OP_READ, block.reg, block.bytes, kParameterBlockTimeoutMs, &ok);
            every = every && ok;
        }
        return every;
    });
    if (p_result)
        *p_result = all;
}

void CKestro_RV::readParaRequest(short num, qint16* addressArray)
{
    KestroParameterRows::publish(*this, num, addressArray, KestroRV::kRegSn, registerImage, KestroRV::kRegImageSize, 1,
                                 rowBuffers_);
}

void CKestro_RV::VerifySlot(short add, int length, int beforeval)
{
    verifyExpected = beforeval;
    verifyLength = length;
    verifyAddress_ = add;
    verifyPending = true;
    bool ok = false;
    operateRegister_block(REG_OP_READ, add, length, kVerifyTimeoutMs, &ok);
}

void CKestro_RV::savePara()
{
    sendCmd(REG_OP_CONTROL, 0, OP_SAVE);
}

// True sends the lock opcode and false the unlock opcode, so unlocking takes false.
void CKestro_RV::UnlockPara(bool para)
{
    sendCmd(REG_OP_CONTROL, 0, para ? OP_LOCK : OP_UNLOCK);
}

// A word, low byte first, at `reg` of the register image.
void CKestro_RV::putWord(int reg, int value)
{
    registerImage[reg] = static_cast<quint8>(value & 0xFF);
    registerImage[reg + 1] = static_cast<quint8>((value >> 8) & 0xFF);
}

void CKestro_RV::armTest(TestExpect kind, qint16 code, int reg)
{
    nextTestExpect_ = kind;
    nextTestCode_ = code;
    nextTestReg_ = reg;
}

// One drive command: the request it sends, the word it first puts at the request's
// register, and what the command test then waits for.
struct CKestro_RV::DriveCommand
{
    enum class Word { None, SlotValue, One };

    int code;          // CMD_...
    int requestType;   // REG_OP_...
    int reg;           // register of a write or set-point, 0 for a control request
    int num;           // control opcode, or bytes written from reg
    Word word;
    TestExpect test;   // None: the command arms nothing
    qint16 testCode;
};

const CKestro_RV::DriveCommand* CKestro_RV::driveCommand(int code)
{
    using Word = DriveCommand::Word;
    constexpr int kSetPoint = KestroRV::kRegSetpoint;
    constexpr int kForceZero = KestroRV::kRegForceZero;
    static constexpr DriveCommand kCommands[] = {
        {CMD_STATUS, REG_OP_CONTROL, 0, OP_STATUS, Word::None, TestExpect::Status, kTestStatusReply},
        {CMD_POS, REG_OP_POS, kSetPoint, 2, Word::SlotValue, TestExpect::Pos, kTestPosReply},
        {CMD_SERVO, REG_OP_SERVO, kSetPoint, 2, Word::SlotValue, TestExpect::Servo, kTestServoReply},
        {CMD_PWM, REG_OP_PWM, kSetPoint, 2, Word::SlotValue, TestExpect::None, 0},
        {CMD_STOP, REG_OP_CONTROL, 0, OP_STOP, Word::None, TestExpect::Control, kTestStopReply},
        {CMD_CLEAR_FAULT, REG_OP_CONTROL, 0, OP_CLEAR_FAULT, Word::None, TestExpect::Control, kTestClearFaultReply},
        {CMD_SAVE, REG_OP_CONTROL, 0, OP_SAVE, Word::None, TestExpect::Save, kTestSaveReply},
        {CMD_UNLOCK, REG_OP_CONTROL, 0, OP_UNLOCK, Word::None, TestExpect::None, 0},
        {CMD_LOCK, REG_OP_CONTROL, 0, OP_LOCK, Word::None, TestExpect::None, 0},
        {CMD_RESTORE, REG_OP_CONTROL, 0, OP_RESTORE, Word::None, TestExpect::None, 0},
        // The word 1 whatever the slot's value.
        {CMD_FORCE_ZERO, REG_OP_WRITE, kForceZero, 2, Word::One, TestExpect::None, 0},
        {CMD_ESTOP, REG_OP_CONTROL, 0, OP_ESTOP, Word::None, TestExpect::Control, kTestEstopReply},
        {CMD_ESTOP_CANCEL, REG_OP_CONTROL, 0, OP_ESTOP_CANCEL, Word::None, TestExpect::Control, kTestEstopCancelReply},
    };
    for (const DriveCommand& command : kCommands) {
        if (command.code == code)
            return &command;
    }
    return nullptr;
}

void CKestro_RV::ControlDrv_V0_Slot(int CMD_type_0Bit_1Pos_2Servo_3PWM, int val)
{
    const DriveCommand* command = driveCommand(CMD_type_0Bit_1Pos_2Servo_3PWM);
    if (!command)
        return;
    if (command->word == DriveCommand::Word::SlotValue)
        putWord(command->reg, val);
    else if (command->word == DriveCommand::Word::One)
        putWord(command->reg, 1);
    // A command the test waits for arms it; any other's request clears what it waited for.
    if (command->test != TestExpect::None)
        armTest(command->test, command->testCode);
    sendCmd(command->requestType, command->reg, command->num);
}

void CKestro_RV::Register_Operate_Slot(int type, int add, int num)
{
    if (!p_commPort->connected || busy)
        return;
    if (type == REG_OP_READ)
        armTest(TestExpect::Read, kTestReadReply, add);
    sendCmd(type, add, num);
}

void CKestro_RV::Generate_CodeString_Slot()
{
}

bool CKestro_RV::isStatusReply(int cmd, int reg)
{
    return cmd == FRAME_CMD_STATUS || cmd == FRAME_CMD_POS || cmd == FRAME_CMD_PWM || isControlReply(cmd, reg);
}

// A control reply other than a save's; it carries the drive's status.
bool CKestro_RV::isControlReply(int cmd, int reg)
{
    return cmd == FRAME_CMD_CONTROL && reg != SAVE_REPLY_OK && reg != SAVE_REPLY_FAIL;
}

bool CKestro_RV::testMatches(int cmd, int reg) const
{
    switch (testExpect_) {
    case TestExpect::Read: return cmd == FRAME_CMD_READ && reg == testReg_;
    case TestExpect::Pos: return cmd == FRAME_CMD_POS;
    case TestExpect::Servo: return cmd == FRAME_CMD_SERVO;
    case TestExpect::Save: return cmd == FRAME_CMD_CONTROL && reg == SAVE_REPLY_OK;
    case TestExpect::Control: return isControlReply(cmd, reg);
    case TestExpect::Status: // armed as statusExpected_, beside the command's expectation
    case TestExpect::None: break;
    }
    return false;
}

void CKestro_RV::settleTest(int id, int cmd, int reg)
{
    if (id != deviceId)
        return;
    if (testMatches(cmd, reg)) {
        testExpect_ = TestExpect::None;
        emit sig_test_result(testCode_);
    }
    if (statusExpected_ && isStatusReply(cmd, reg)) {
        statusExpected_ = false;
        emit sig_test_result(kTestStatusReply);
    }
}

// Entry point for received frames. Each one ends a search and resets the missed count, including
// kinds that nothing below decodes, such as write replies.
void CKestro_RV::handle_dataSeg(int ID_rcv, int type_cmd_rcv, int address_rcv, QByteArray dataSeg, qlonglong timestamp)
{
    searching = false;
    missedReplies = 0;

    if (type_cmd_rcv == FRAME_CMD_READ) {
        decodeReadReply(address_rcv, dataSeg);
    } else if (type_cmd_rcv == FRAME_CMD_CONTROL && address_rcv == SAVE_REPLY_OK) {
        emit saveParaSuccessSignal();
    } else if (type_cmd_rcv == FRAME_CMD_CONTROL && address_rcv == SAVE_REPLY_FAIL) {
        emit saveParaFailureSignal();
    } else if (isStatusReply(type_cmd_rcv, address_rcv)) {
        decodeStatus(dataSeg, timestamp);
    }
    // Settled last, so slots of sig_test_result already see the updated image and status fields.
    settleTest(ID_rcv, type_cmd_rcv, address_rcv);
}

void CKestro_RV::decodeReadReply(int address, const QByteArray& data)
{
    if (insideImage(address, data.size())) {
        for (int i = 0; i < data.size(); ++i)
            registerImage[address + i] = static_cast<quint8>(data.at(i));
    }
    // Only the reply at the armed register settles the comparison.
    if (!verifyPending || address != verifyAddress_)
        return;
    verifyPending = false;
    bool match = false;
    if (verifyLength == 1) {
        match = address >= 0 && address <= 255 && registerImage[address] == verifyExpected;
    } else if (address >= 0 && address + 1 <= 255) {
        match = registerImage[address] + 256 * registerImage[address + 1] == verifyExpected;
    }
    if (match)
        emit writeParaSuccessSignal();
    else
        emit writeParaFailureSignal();
}

// Byte 0 is not used; the words that follow are low byte first. With 00 D0 07 E8 03 23 2C 01 the
// target is 2000, the position 1000, the temperature 35 and the current 300.
void CKestro_RV::decodeStatus(const QByteArray& d, qint64 frameTime)
{
    namespace V = KestroReplyValues;
    targetRaw = V::word(d, 1, 2);
    targetPos = targetRaw;
    actualRaw = V::word(d, 3, 4);
    actualPos = actualRaw;
    temperature = V::byteAt(d, 5);
    currentMa = V::word(d, 6, 7);
    // The two force bytes are not adjacent: the fault byte sits between them at index 9. E8 01 03
    // from index 8 on gives force 0x03E8 = 1000 and fault bits 1.
    forceGram = V::word(d, 8, 10);
    faultBits = static_cast<quint16>(V::byteAt(d, 9));
    sensorRaw = V::word(d, 11, 12);
    statusExtra = V::word(d, 13, 14);
    forceN = V::forceNewton(forceGram);

    // Chart samples carry the wall clock at decoding, while the speed measurement below uses the
    // timestamp that came with the frame.
    emit showDataOnChart(QDateTime::currentMSecsSinceEpoch(),
                         QList<double>{targetPos, actualPos, currentMa, sensorRaw, forceN});
    KestroSpeedMeasurement::update(*this, frameTime);
}

void CKestro_RV::generate_string_from_SN()
{
    auto word = [this](int reg) { return static_cast<quint16>(registerImage[reg] | (registerImage[reg + 1] << 8)); };
    snText = KestroSerialNumber::text(word(KestroRV::kRegSn), word(KestroRV::kRegSn + 2), word(KestroRV::kRegSn + 4));
}
