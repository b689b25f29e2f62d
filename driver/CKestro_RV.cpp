#include "CKestro_RV.h"

#include <QDateTime>
#include <QMetaType>

#include "EventProcessingWait.h"
#include "KestroRV_RegisterMap.h"

namespace {
constexpr int kBlockStepMs = 30;   // repeat and check period of a blocking operation
constexpr int kProbeStepMs = 50;   // period of the link-test probes
constexpr int kProbeBytes = 0x18;  // a probe reads 24 bytes from register 4
constexpr int kProbeRegister = 4;
constexpr int kBroadcastId = 0xFF;
constexpr int kSaveWindowMs = 100;
constexpr int kRegisterOpTimeoutMs = 200;
constexpr int kParameterBlockTimeoutMs = 80;
constexpr int kVerifyTimeoutMs = 100;
constexpr int kParaReadMaxMissed = 9;
constexpr int kMaxParaRows = 100;
constexpr int kMinDriveId = 1;
constexpr int kMaxDriveId = 254;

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
    return add >= 0 && add <= 255 && add + count <= KestroRV::REG_IMAGE_SIZE;
}
}

CKestro_RV::CKestro_RV(QObject* parent, CComm_port_Base* port)
    : CKestro_device_Base(parent, port)
{
    // The chart feed and the blocking calls cross threads by queued connections,
    // which copy their arguments: every argument type must be known by name.
    qRegisterMetaType<QList<double>>("QList<double>");
    qRegisterMetaType<bool*>("bool*");
    qRegisterMetaType<int*>("int*");
    qRegisterMetaType<quint8*>("quint8*");
    qRegisterMetaType<quint8**>("quint8**");
    qRegisterMetaType<qint16*>("qint16*");
}

CKestro_RV::~CKestro_RV() = default;

bool CKestro_RV::isConnected()
{
    return missedReplies <= maxMissedReplies;
}

bool CKestro_RV::isAllowedToOperate()
{
    return isConnected() && !busy;
}

void CKestro_RV::Sleep(int ms)
{
    EventProcessingWait::waitFor(ms);
}

void CKestro_RV::enterBusy()
{
    ++busyDepth;
    busy = true;
}

void CKestro_RV::leaveBusy()
{
    if (busyDepth > 0)
        --busyDepth;
    // An inner operation must not clear the flag while an outer one still runs.
    if (busyDepth == 0)
        busy = false;
}

bool CKestro_RV::linkUp() const
{
    return missedReplies <= maxMissedReplies && p_commPort->connected;
}

void CKestro_RV::clearLastFrame()
{
    // A frame from before the request (or a write the closed port dropped) must not
    // pass for the answer.
    p_commPort->frameDeviceAdd = -1;
    p_commPort->frameTypeCmd = -1;
    p_commPort->frameRegAdd = -1;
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
            nextTestExpect = TestExpect::None;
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
        nextTestExpect = TestExpect::None;
        return;
    }
    // A copy: nested requests during a wait refill sendData.
    const QByteArray data = sendData;
    emit sendFrame(deviceId, command, add, data);
    ++missedReplies;

    // Every request answers the command test's expectation anew.
    testExpect = nextTestExpect;
    testCode = nextTestCode;
    testReg = nextTestReg;
    nextTestExpect = TestExpect::None;

    if (type == REG_OP_CONTROL && num == OP_SAVE) {
        enterBusy();
        Sleep(kSaveWindowMs);
        leaveBusy();
    }
}

void CKestro_RV::operateRegister(int type, int add, int num)
{
    if (!p_commPort->connected || busy)
        return;
    sendCmd(type, add, num);
}

void CKestro_RV::operateRegister_block(int type, int add, int num, int timeout, bool* p_result)
{
    const int expected = expectedReply(type);
    enterBusy();
    bool ok = false;
    if (timeout > 0) {
        int elapsed = 0;
        for (;;) {
            elapsed += kBlockStepMs;
            clearLastFrame();
            sendCmd(type, add, num);
            Sleep(kBlockStepMs);
            const int from = p_commPort->frameDeviceAdd;
            if ((from == deviceId || from == pendingId)
                && p_commPort->frameTypeCmd == expected
                && p_commPort->frameRegAdd == add) {
                ok = true;
                break;
            }
            if (elapsed >= timeout)
                break;
        }
    }
    leaveBusy();
    if (p_result)
        *p_result = ok;
}

void CKestro_RV::probe(int id, int timeout, bool* p_result)
{
    const bool portOpen = p_commPort->connected;
    missedReplies = 2000;
    enterBusy();
    p_commPort->frameTypeCmd = 0;
    bool ok = false;
    if (timeout > 0) {
        int elapsed = 0;
        for (;;) {
            searching = true;
            testExpect = TestExpect::None;
            clearLastFrame();
            // Built afresh: nested requests during the wait reuse sendData.
            emit sendFrame(id == kBroadcastId ? kBroadcastId : int(deviceId), FRAME_CMD_READ, kProbeRegister,
                           QByteArray(1, static_cast<char>(kProbeBytes)));
            elapsed += kProbeStepMs;
            Sleep(kProbeStepMs);
            // With the port closed the test runs its full time and fails.
            if (portOpen && p_commPort->frameTypeCmd == FRAME_CMD_READ) {
                deviceId = static_cast<qint16>(p_commPort->frameDeviceAdd.load());
                ok = true;
                break;
            }
            if (elapsed >= timeout)
                break;
        }
    }
    leaveBusy();
    if (p_result)
        *p_result = ok;
}

void CKestro_RV::test_comm(int timeout, bool* p_result)
{
    probe(-1, timeout, p_result);
}

void CKestro_RV::test_comm_broadcast(int timeout, bool* p_result)
{
    probe(kBroadcastId, timeout, p_result);
}

bool CKestro_RV::SetSearchID(int para)
{
    missedReplies = 0;
    deviceId = static_cast<qint16>(para);
    return true;
}

bool CKestro_RV::SetID(int ID)
{
    // 0xFF is every drive's address; the drive accepts 1 to 254.
    if (ID < kMinDriveId || ID > kMaxDriveId)
        return false;
    const qint16 previous = deviceId;
    enterBusy();
    Sleep(50);
    pendingId = static_cast<qint16>(ID);
    registerImage[KestroRV::REG_ID] = static_cast<quint8>(ID);
    sendCmd(REG_OP_WRITE, KestroRV::REG_ID, 1);
    Sleep(50);
    deviceId = static_cast<qint16>(ID);
    bool ok = false;
    operateRegister_block(REG_OP_READ, KestroRV::REG_ID, 1, kRegisterOpTimeoutMs, &ok);
    if (!ok)
        deviceId = previous;
    leaveBusy();
    return ok;
}

void CKestro_RV::ReadRegister(short add, short length, int* p_result)
{
    Q_UNUSED(length); // the drive's registers are read two bytes at a time
    int result = REG_RESULT_NO_LINK;
    if (linkUp()) {
        bool ok = false;
        operateRegister_block(REG_OP_READ, add, 2, kRegisterOpTimeoutMs, &ok);
        result = ok ? REG_RESULT_OK : REG_RESULT_NO_REPLY;
    }
    if (p_result)
        *p_result = result;
}

void CKestro_RV::writeRegister(short add, quint8* data_pointer, short length, int* p_result)
{
    int result = REG_RESULT_NO_LINK;
    if (linkUp()) {
        result = REG_RESULT_NO_REPLY;
        if (add == KestroRV::REG_ID) {
            if (data_pointer && length >= 1)
                result = SetID(data_pointer[0]) ? REG_RESULT_OK : REG_RESULT_NO_REPLY;
        } else if (insideImage(add, qMax<int>(length, 0)) && (data_pointer || length <= 0)) {
            for (int i = 0; i < length; ++i)
                registerImage[add + i] = data_pointer[i];
            bool ok = false;
            operateRegister_block(REG_OP_WRITE, add, length, kRegisterOpTimeoutMs, &ok);
            result = ok ? REG_RESULT_OK : REG_RESULT_NO_REPLY;
        }
    }
    if (p_result)
        *p_result = result;
}

void CKestro_RV::GetRegisterValue(short add, quint8* data_pointer, short length)
{
    if (data_pointer) {
        for (int i = 0; i < length; ++i) {
            const int a = add + i;
            data_pointer[i] = (a >= 0 && a < KestroRV::REG_IMAGE_SIZE) ? registerImage[a] : 0;
        }
    }
    // Only clears a flag left standing: an operation still running keeps it.
    busy = busyDepth > 0;
}

void CKestro_RV::readAllPara(bool* p_result)
{
    enterBusy();
    Sleep(100);
    bool all = false;
    if (missedReplies <= kParaReadMaxMissed) {
        all = true;
        // Every block is read even after a silent one, so the image gets all that answer.
        for (const KestroRV::ParameterBlock& block : KestroRV::PARAMETER_BLOCKS) {
            bool ok = false;
            operateRegister_block(REG_OP_READ, block.reg, block.bytes, kParameterBlockTimeoutMs, &ok);
            all = all && ok;
        }
    }
    leaveBusy();
    if (p_result)
        *p_result = all;
}

void CKestro_RV::readParaRequest(short num, qint16* addressArray)
{
    const int rows = addressArray ? qBound(0, int(num), kMaxParaRows) : 0;
    outsideImageByte = 0;
    for (int i = 0; i < rows; ++i) {
        const int a = addressArray[i];
        if (a == KestroRV::REG_SN) {
            generate_string_from_SN();
            emit update_StringSN(snText);
        }
        paraPointers[i] = (a >= 0 && a < KestroRV::REG_IMAGE_SIZE) ? &registerImage[a] : &outsideImageByte;
    }
    emit paraTableUpdated(static_cast<short>(rows), paraPointers);
}

void CKestro_RV::VerifySlot(short add, int length, int beforeval)
{
    verifyExpected = beforeval;
    verifyLength = length;
    verifyAddress = add;
    verifyPending = true;
    bool ok = false;
    operateRegister_block(REG_OP_READ, add, length, kVerifyTimeoutMs, &ok);
}

void CKestro_RV::savePara()
{
    sendCmd(REG_OP_CONTROL, 0, OP_SAVE);
}

void CKestro_RV::UnlockPara(bool para)
{
    sendCmd(REG_OP_CONTROL, 0, para ? OP_LOCK : OP_UNLOCK);
}

void CKestro_RV::setPoint(int val)
{
    registerImage[KestroRV::REG_SETPOINT] = static_cast<quint8>(val & 0xFF);
    registerImage[KestroRV::REG_SETPOINT + 1] = static_cast<quint8>((val >> 8) & 0xFF);
}

void CKestro_RV::armTest(TestExpect kind, qint16 code, int reg)
{
    nextTestExpect = kind;
    nextTestCode = code;
    nextTestReg = reg;
}

void CKestro_RV::ControlDrv_V0_Slot(int CMD_type_0Bit_1Pos_2Servo_3PWM, int val)
{
    switch (CMD_type_0Bit_1Pos_2Servo_3PWM) {
    case CMD_STATUS:
        armTest(TestExpect::Status, TEST_STATUS_REPLY);
        sendCmd(REG_OP_CONTROL, 0, OP_STATUS);
        break;
    case CMD_POS:
        setPoint(val);
        armTest(TestExpect::Pos, TEST_POS_REPLY);
        sendCmd(REG_OP_POS, KestroRV::REG_SETPOINT, 2);
        break;
    case CMD_SERVO:
        setPoint(val);
        armTest(TestExpect::Servo, TEST_SERVO_REPLY);
        sendCmd(REG_OP_SERVO, KestroRV::REG_SETPOINT, 2);
        break;
    case CMD_PWM:
        setPoint(val);
        sendCmd(REG_OP_PWM, KestroRV::REG_SETPOINT, 2);
        break;
    case CMD_STOP:
        armTest(TestExpect::ControlOrStatus, TEST_STOP_REPLY);
        sendCmd(REG_OP_CONTROL, 0, OP_STOP);
        break;
    case CMD_CLEAR_FAULT:
        armTest(TestExpect::ControlOrStatus, TEST_CLEAR_FAULT_REPLY);
        sendCmd(REG_OP_CONTROL, 0, OP_CLEAR_FAULT);
        break;
    case CMD_SAVE:
        armTest(TestExpect::Save, TEST_SAVE_REPLY);
        sendCmd(REG_OP_CONTROL, 0, OP_SAVE);
        break;
    case CMD_UNLOCK:
        sendCmd(REG_OP_CONTROL, 0, OP_UNLOCK);
        break;
    case CMD_LOCK:
        sendCmd(REG_OP_CONTROL, 0, OP_LOCK);
        break;
    case CMD_RESTORE:
        sendCmd(REG_OP_CONTROL, 0, OP_RESTORE);
        break;
    case CMD_FORCE_ZERO:
        registerImage[KestroRV::REG_FORCE_ZERO] = 1;
        registerImage[KestroRV::REG_FORCE_ZERO + 1] = 0;
        sendCmd(REG_OP_WRITE, KestroRV::REG_FORCE_ZERO, 2);
        break;
    case CMD_ESTOP:
        armTest(TestExpect::ControlOrStatus, TEST_ESTOP_REPLY);
        sendCmd(REG_OP_CONTROL, 0, OP_ESTOP);
        break;
    case CMD_ESTOP_CANCEL:
        armTest(TestExpect::ControlOrStatus, TEST_ESTOP_CANCEL_REPLY);
        sendCmd(REG_OP_CONTROL, 0, OP_ESTOP_CANCEL);
        break;
    default:
        break;
    }
}

void CKestro_RV::Register_Operate_Slot(int type, int add, int num)
{
    if (!p_commPort->connected || busy)
        return;
    if (type == REG_OP_READ)
        armTest(TestExpect::Read, TEST_READ_REPLY, add);
    sendCmd(type, add, num);
}

void CKestro_RV::Generate_CodeString_Slot()
{
}

bool CKestro_RV::isStatusReply(int cmd, int reg)
{
    if (cmd == FRAME_CMD_STATUS || cmd == FRAME_CMD_POS || cmd == FRAME_CMD_PWM)
        return true;
    return cmd == FRAME_CMD_CONTROL && reg != SAVE_REPLY_OK && reg != SAVE_REPLY_FAIL;
}

void CKestro_RV::settleTest(int id, int cmd, int reg)
{
    if (testExpect == TestExpect::None || id != deviceId)
        return;
    bool match = false;
    switch (testExpect) {
    case TestExpect::Read: match = cmd == FRAME_CMD_READ && reg == testReg; break;
    case TestExpect::Pos: match = cmd == FRAME_CMD_POS; break;
    case TestExpect::Servo: match = cmd == FRAME_CMD_SERVO; break;
    case TestExpect::Status: match = isStatusReply(cmd, reg); break;
    case TestExpect::Save: match = cmd == FRAME_CMD_CONTROL && reg == SAVE_REPLY_OK; break;
    case TestExpect::ControlOrStatus: match = cmd == FRAME_CMD_CONTROL || isStatusReply(cmd, reg); break;
    case TestExpect::None: break;
    }
    if (!match)
        return;
    testExpect = TestExpect::None;
    emit sig_test_result(testCode);
}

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
    settleTest(ID_rcv, type_cmd_rcv, address_rcv);
}

void CKestro_RV::decodeReadReply(int address, const QByteArray& data)
{
    if (insideImage(address, data.size())) {
        for (int i = 0; i < data.size(); ++i)
            registerImage[address + i] = static_cast<quint8>(data.at(i));
    }
    // Only the reply at the armed register settles the comparison.
    if (!verifyPending || address != verifyAddress)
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

void CKestro_RV::decodeStatus(const QByteArray& d, qint64 frameTime)
{
    auto byteAt = [&d](int i) -> int { return i < d.size() ? static_cast<quint8>(d.at(i)) : 0; };
    auto word = [&byteAt](int lo, int hi) -> qint16 {
        return static_cast<qint16>(static_cast<quint16>(byteAt(lo) | (byteAt(hi) << 8)));
    };
    targetRaw = word(1, 2);
    targetPos = targetRaw;
    actualRaw = word(3, 4);
    actualPos = actualRaw;
    temperature = byteAt(5);
    currentMa = word(6, 7);
    forceGram = word(8, 10);
    faultBits = static_cast<quint16>(byteAt(9));
    sensorRaw = word(11, 12);
    statusExtra = word(13, 14);

    // Newton cut toward zero to 0.1 N, in single precision as the drive's tools do.
    const float tenths = static_cast<float>(forceGram) * 0.0098f * 10.0f;
    forceN = static_cast<qint16>(static_cast<int>(tenths)) * 0.1;

    emit showDataOnChart(QDateTime::currentMSecsSinceEpoch(),
                         QList<double>{targetPos, actualPos, currentMa, sensorRaw, forceN});
    measureSpeed(frameTime);
}

void CKestro_RV::measureSpeed(qint64 ts)
{
    const qint16 prev = prevActualRaw;
    const qint16 cur = actualRaw;
    const qint16 target = targetRaw;
    const double k = strokeMm / KestroRV::POSITION_FULL_SCALE;
    constexpr int low = 200;
    constexpr int high = 1800;
    constexpr int full = KestroRV::POSITION_FULL_SCALE;

    bool sample = true;
    if (prev < low && cur > low && target == full) {
        extending = 1;
        retracting = 0;
        extendStartPos = cur;
        extendStartTime = ts;
        currentSum = 0;
        currentCount = 0;
    }
    // End tests fire only while their own measurement runs.
    if (extending == 1 && prev < high && cur > high && target == full) {
        extendEndPos = cur;
        extending = 0;
        retracting = 0;
        extendEndTime = ts;
        if (currentCount > 0)
            extendCurrent = currentSum / currentCount;
        const qint64 dt = ts - extendStartTime;
        if (dt > 0)
            extendSpeed = (cur - extendStartPos) * 1000.0 * k / dt;
    }
    auto endRetraction = [&] {
        retractEndPos = cur;
        extending = 0;
        retracting = 0;
        retractEndTime = ts;
        if (currentCount > 0)
            retractCurrent = currentSum / currentCount;
        const qint64 dt = ts - retractStartTime;
        if (dt > 0)
            retractSpeed = (retractStartPos - cur) * 1000.0 * k / dt;
    };
    if (prev > high && cur < high && target == 0) {
        retractStartPos = cur;
        extending = 0;
        retracting = 1;
        retractStartTime = ts;
        currentSum = 0;
        currentCount = 0;
        if (cur < low) {
            endRetraction();
            sample = false;
        }
    } else if (retracting == 1 && prev > low && cur < low && target == 0) {
        endRetraction();
        sample = false;
    }
    if (sample && (extending == 1 || retracting == 1)) {
        currentSum += currentMa;
        currentCount += 1;
    }
    prevActualRaw = cur;
}

void CKestro_RV::generate_string_from_SN()
{
    const quint16 w6 = static_cast<quint16>(registerImage[6] | (registerImage[7] << 8));
    const quint16 w8 = static_cast<quint16>(registerImage[8] | (registerImage[9] << 8));
    const quint16 w10 = static_cast<quint16>(registerImage[10] | (registerImage[11] << 8));

    static const char* const models[] = {"RV", "RVS", "RVSF", "RVF"};
    static const char* const sizes[] = {"10", "16", "30", "50"};
    static const char* const variants[] = {"02", "03", "06", "07", "08", "09", "10"};
    const int model = w6 >> 12;
    const int size = (w6 >> 8) & 15;
    const int variant = w6 & 15;

    QString text;
    text += QLatin1String(model < 4 ? models[model] : "***");
    text += QLatin1String(size < 4 ? sizes[size] : "**");
    text += QLatin1String(variant < 7 ? variants[variant] : "**");
    text += QStringLiteral("-%1.%2.%3").arg(((w8 >> 9) & 15) + 2018).arg((w8 >> 5) & 15).arg(w8 & 31);
    text += QStringLiteral("-%1").arg(w10);
    snText = text;
}
